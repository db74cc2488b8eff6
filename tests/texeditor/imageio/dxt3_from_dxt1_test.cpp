// DXT1 data with alpha carried into DXT3 block by block: hand-made blocks,
// decoded by libdxt and by a decoder of our own, must show the same visible
// pixels and the same alpha; only blocks whose pixels use the 3-colour
// midpoint are fitted again.

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "platform/dxt/dxt.h"
#include "tests/platform/dxt/pictures.h"
#include "tests/texeditor/imageio/dxt_reference.h"
#include "texeditor/imageio/dxt3_from_dxt1.h"

namespace {

using dxtref::dxt1Block;

// Every pixel of a width x height part of the two blocks decodes alike:
// the same alpha, and the same colour where it shows. `blackHidden` asks
// transparent pixels to decode black too.
void expectSameBlock(const std::uint8_t* dxt1, const std::uint8_t* dxt3, int width, int height, bool blackHidden) {
  const dxtref::Block before = dxtref::decodeDxt1(dxt1), after = dxtref::decodeDxt3(dxt3);
  for (int i = 0; i < 16; ++i) {
    if (i % 4 >= width || i / 4 >= height) continue;
    SCOPED_TRACE("pixel " + std::to_string(i));
    EXPECT_EQ(after[i][3], before[i][3]);
    for (int c = 0; c < 3; ++c) {
      if (before[i][3] != 0) {
        EXPECT_EQ(after[i][c], before[i][c]) << c;
      } else if (blackHidden) {
        EXPECT_EQ(after[i][c], 0) << c;
      }
    }
  }
  // Words every decoder reads in 4-colour mode.
  EXPECT_GT(dxt3[8] | dxt3[9] << 8, dxt3[10] | dxt3[11] << 8);
}

struct BlockCase {
  const char* label;
  std::uint16_t c0, c1;
  std::array<int, 16> index;
  bool blackHidden;  // the transparent pixels can be black as well
};

const BlockCase kExactBlocks[] = {
    {"four colours", 0xF800, 0x001F, {0, 1, 2, 3, 3, 2, 1, 0, 0, 0, 2, 2, 1, 1, 3, 3}, false},
    {"three colours, both endpoints and transparent", 0x001F, 0xF800, {0, 1, 3, 0, 1, 1, 3, 3, 0, 0, 0, 1, 3, 1, 0, 3},
     false},
    {"three colours, no transparent pixel", 0x0841, 0xFFDF, {0, 1, 1, 0, 1, 0, 0, 1, 1, 1, 0, 0, 0, 0, 1, 1}, false},
    {"one endpoint and transparent", 0x1234, 0xABCD, {1, 3, 1, 3, 3, 1, 3, 1, 1, 1, 3, 3, 1, 3, 1, 3}, true},
    {"the other endpoint and transparent", 0x1234, 0xABCD, {0, 3, 0, 3, 3, 0, 0, 0, 3, 3, 3, 3, 0, 0, 0, 3}, true},
    {"equal endpoints, every index", 0x7BEF, 0x7BEF, {0, 1, 2, 3, 3, 2, 1, 0, 0, 0, 3, 3, 2, 2, 1, 1}, true},
    {"equal white endpoints", 0xFFFF, 0xFFFF, {0, 3, 0, 3, 1, 1, 3, 3, 0, 0, 0, 0, 3, 3, 3, 3}, true},
    {"black endpoints", 0x0000, 0x0000, {0, 3, 1, 3, 2, 0, 3, 3, 0, 0, 0, 1, 3, 3, 3, 3}, true},
    {"all transparent", 0x1111, 0x2222, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}, true},
};

TEST(Dxt3FromDxt1, BlocksWithoutMidpointPixelsDecodeExactlyAsBefore) {
  for (const BlockCase& c : kExactBlocks) {
    SCOPED_TRACE(c.label);
    const auto in = dxt1Block(c.c0, c.c1, c.index);
    const std::vector<std::uint8_t> out = imageio::dxt3fromdxt1(in.data(), in.size(), 4, 4);
    ASSERT_EQ(out.size(), 16u);
    expectSameBlock(in.data(), out.data(), 4, 4, c.blackHidden);
    // libdxt, which the program decodes with, agrees.
    const auto shown = dxt::decompressPicture(in.data(), in.size(), 4, 4, 1, true);
    const auto now = dxt::decompressPicture(out.data(), out.size(), 4, 4, 3, true);
    for (std::size_t i = 0; i < shown.size(); i += 4) {
      EXPECT_EQ(now[i + 3], shown[i + 3]) << i / 4;
      if (shown[i + 3] != 0) {
        EXPECT_EQ(std::vector(now.begin() + i, now.begin() + i + 3), std::vector(shown.begin() + i, shown.begin() + i + 3))
            << i / 4;
      }
    }
  }
  // A 4-colour block is the colour half bit for bit, fully opaque.
  const auto in = dxt1Block(kExactBlocks[0].c0, kExactBlocks[0].c1, kExactBlocks[0].index);
  const std::vector<std::uint8_t> out = imageio::dxt3fromdxt1(in.data(), in.size(), 4, 4);
  EXPECT_EQ(std::vector(out.begin(), out.begin() + 8), std::vector<std::uint8_t>(8, 0xFF));
  EXPECT_EQ(std::vector(out.begin() + 8, out.end()), std::vector(in.begin(), in.end()));
}

TEST(Dxt3FromDxt1, AnyBlockWithoutMidpointPixelsDecodesExactlyAsBefore) {
  // Blocks of every mode, with words drawn from the whole range and from
  // the edges (equal, black, white, neighbours), and any indices but the
  // midpoint in 3-colour mode.
  std::mt19937 random(20240611);
  const std::uint16_t edges[] = {0x0000, 0x0001, 0x0020, 0x0800, 0xFFFE, 0xFFFF};
  for (int n = 0; n < 4000; ++n) {
    const auto word = [&] {
      return random() % 4 == 0 ? edges[random() % 6] : static_cast<std::uint16_t>(random());
    };
    const std::uint16_t c0 = word();
    const std::uint16_t c1 = random() % 5 == 0 ? c0 : random() % 5 == 0 ? static_cast<std::uint16_t>(c0 + 1) : word();
    std::array<int, 16> index{};
    for (int& i : index) {
      i = static_cast<int>(random() % 4);
      if (c0 <= c1 && c0 != c1 && i == 2) i = random() % 2 == 0 ? 3 : 0;
    }
    const auto in = dxt1Block(c0, c1, index);
    SCOPED_TRACE(std::to_string(c0) + " " + std::to_string(c1));
    const std::vector<std::uint8_t> out = imageio::dxt3fromdxt1(in.data(), in.size(), 4, 4);
    expectSameBlock(in.data(), out.data(), 4, 4, false);
    if (testing::Test::HasFailure()) break;
  }
}

TEST(Dxt3FromDxt1, PixelsOutsideASmallPictureDoNotCount) {
  // Midpoint indices only where the picture has no pixels: the blocks still
  // carry over exactly, as whole blocks of their own.
  struct Case {
    int width, height;
  };
  for (const Case& size : {Case{2, 2}, Case{1, 3}, Case{6, 2}}) {
    SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
    std::vector<std::uint8_t> in;
    const int blocks = (size.width + 3) / 4;
    for (int b = 0; b < blocks; ++b) {
      std::array<int, 16> index{};
      for (int i = 0; i < 16; ++i) index[i] = i % 4 < size.width - 4 * b && i / 4 < size.height ? (i + b) % 2 * 3 : 2;
      const auto block = dxt1Block(static_cast<std::uint16_t>(0x2104 + b), 0xC618, index);
      in.insert(in.end(), block.begin(), block.end());
    }
    const std::vector<std::uint8_t> out = imageio::dxt3fromdxt1(in.data(), in.size(), size.width, size.height);
    ASSERT_EQ(out.size(), dxt::storageSize(size.width, size.height, 3));
    for (int b = 0; b < blocks; ++b)
      expectSameBlock(in.data() + 8 * b, out.data() + 16 * b, std::min(4, size.width - 4 * b), size.height, false);
  }
}

// A 16 x 16 picture of 3-colour blocks whose visible pixels use the
// midpoint beside both endpoints, with transparent pixels between.
std::vector<std::uint8_t> midpointPicture() {
  std::vector<std::uint8_t> data;
  for (int b = 0; b < 16; ++b) {
    std::array<int, 16> index{};
    for (int i = 0; i < 16; ++i) index[i] = (i * 5 + b) % 7 == 0 ? 3 : (i + b * 3) % 3;
    const std::uint16_t c0 = static_cast<std::uint16_t>(0x0821 * (b + 1) + (b % 3) * 0x0020);
    const std::uint16_t c1 = static_cast<std::uint16_t>(c0 + 0x18E3 + b * 0x0801);
    const auto block = dxt1Block(c0, c1, index);
    data.insert(data.end(), block.begin(), block.end());
  }
  return data;
}

TEST(Dxt3FromDxt1, OnlyMidpointBlocksAreFittedAgainAndKeepTheirAlpha) {
  const std::vector<std::uint8_t> in = midpointPicture();
  const auto shown = dxt::decompressPicture(in.data(), in.size(), 16, 16, 1, true);
  const std::vector<std::uint8_t> out = imageio::dxt3fromdxt1(in.data(), in.size(), 16, 16);
  const auto now = dxt::decompressPicture(out.data(), out.size(), 16, 16, 3, true);
  // Compressing the decoded picture anew, as DXT3 with alpha.
  const auto anew = dxt::compressPicture(shown.data(), 16, 16, 3, true);
  const auto again = dxt::decompressPicture(anew.data(), anew.size(), 16, 16, 3, true);
  for (std::size_t i = 3; i < shown.size(); i += 4) EXPECT_EQ(now[i], shown[i]) << i / 4;
  const double carried = dxttest::visiblePsnr(shown, now), compressed = dxttest::visiblePsnr(shown, again);
  std::printf("DXT1 midpoint blocks made DXT3, PSNR of the visible pixels: compressed anew %.1f dB, "
              "carried over %.1f dB\n",
              compressed, carried);
  EXPECT_GE(carried, compressed);
  EXPECT_GT(carried, 40.0);
}

}  // namespace

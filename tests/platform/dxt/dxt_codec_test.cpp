#include <gtest/gtest.h>

#include <cstdio>

#include "platform/dxt/dxt.h"
#include "tests/platform/dxt/pictures.h"
#include "tests/platform/dxt/unweighted_fit.h"

namespace {

using dxttest::rmse;

// What the decoded picture should approach: the source with the alpha rule of
// the kind applied. DXT1's transparent pixels are black.
std::vector<std::uint8_t> expected(std::vector<std::uint8_t> p, int kind, bool alpha) {
  for (std::size_t i = 0; i < p.size(); i += 4) {
    if (!alpha) {
      p[i + 3] = 255;
    } else if (kind == 1) {
      if (p[i + 3] < 128) p[i] = p[i + 1] = p[i + 2] = p[i + 3] = 0;
      else p[i + 3] = 255;
    }
  }
  return p;
}

struct RoundTripCase {
  const char* picture;
  int width, height, kind;
  bool alpha;
  double colourBound, alphaBound;
};

class DxtRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(DxtRoundTrip, DecodedPictureIsCloseToTheSource) {
  const auto& c = GetParam();
  const auto src = std::string(c.picture) == "smooth" ? dxttest::smoothPicture(c.width, c.height)
                                                      : dxttest::decalPicture(c.width, c.height);
  const auto blocks = dxt::compressPicture(src.data(), c.width, c.height, c.kind, c.alpha);
  ASSERT_EQ(blocks.size(), dxt::storageSize(c.width, c.height, c.kind));
  const auto back = dxt::decompressPicture(blocks.data(), blocks.size(), c.width, c.height, c.kind, c.alpha);
  const auto r = rmse(expected(src, c.kind, c.alpha), back);
  std::printf("%s %dx%d DXT%d alpha %d: RMSE %s\n", c.picture, c.width, c.height, c.kind, c.alpha,
              r.text().c_str());
  EXPECT_LT(std::max({r.channel[0], r.channel[1], r.channel[2]}), c.colourBound) << r.text();
  EXPECT_LT(r.channel[3], c.alphaBound) << r.text();
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, DxtRoundTrip,
    testing::Values(RoundTripCase{"smooth", 128, 128, 1, false, 6, 0.01},
                    RoundTripCase{"smooth", 128, 128, 3, true, 6, 6},
                    RoundTripCase{"smooth", 30, 18, 3, false, 12, 0.01},
                    RoundTripCase{"decal", 64, 32, 1, true, 8, 0.01},
                    RoundTripCase{"decal", 64, 32, 3, true, 8, 0.01},
                    RoundTripCase{"smooth", 128, 128, 5, true, 6, 2},
                    RoundTripCase{"smooth", 30, 18, 5, false, 12, 0.01},
                    RoundTripCase{"decal", 64, 32, 5, true, 8, 0.01}));

TEST(DxtAlpha, Dxt1AlphaFlagDecidesBetweenOpaqueAndCutOut) {
  // Alphas around the threshold of 128, in one 4 x 4 block.
  std::vector<std::uint8_t> src(16 * 4);
  const std::uint8_t alphas[16] = {0, 10, 127, 128, 129, 255, 200, 50, 0, 0, 255, 255, 127, 128, 90, 160};
  for (int i = 0; i < 16; ++i) {
    src[i * 4 + 0] = 30;
    src[i * 4 + 1] = 140;
    src[i * 4 + 2] = 220;
    src[i * 4 + 3] = alphas[i];
  }
  for (bool alpha : {false, true}) {
    const auto blocks = dxt::compressPicture(src.data(), 4, 4, 1, alpha);
    const auto back = dxt::decompressPicture(blocks.data(), blocks.size(), 4, 4, 1, alpha);
    for (int i = 0; i < 16; ++i) {
      const std::uint8_t want = !alpha || alphas[i] >= 128 ? 255 : 0;
      EXPECT_EQ(back[i * 4 + 3], want) << "pixel " << i << " alpha flag " << alpha;
    }
  }
  // A block stored with transparent pixels reads as opaque without the flag.
  const auto cutOut = dxt::compressPicture(src.data(), 4, 4, 1, true);
  const auto opaque = dxt::decompressPicture(cutOut.data(), cutOut.size(), 4, 4, 1, false);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(opaque[i * 4 + 3], 255);
}

TEST(DxtAlpha, Dxt3AndDxt5FitTheColoursToThePixelsThatShow) {
  // A HUD icon with a white outline on transparent black: an unweighted fit
  // spends the block colours on the black and loses the outline's neighbours.
  const int w = 32, h = 32;
  const auto src = dxttest::hudPicture(w, h);
  for (int kind : {3, 5}) {
    SCOPED_TRACE("DXT" + std::to_string(kind));
    const auto blocks = dxt::compressPicture(src.data(), w, h, kind, true);
    const double weighted = dxttest::visiblePsnr(src, dxt::decompressPicture(blocks.data(), blocks.size(), w, h, kind, true));
    const double unweighted = dxttest::visiblePsnr(src, dxttest::unweightedRoundTrip(src, w, h, kind));
    std::printf("HUD icon DXT%d, PSNR of the visible pixels: unweighted %.1f dB, weighted %.1f dB\n", kind,
                unweighted, weighted);
    EXPECT_GT(weighted, 34.0);
    EXPECT_GT(weighted, unweighted + 3.0);
  }
}

TEST(DxtThreads, ThreadedCompressionGivesTheSameBlocksAsOneThread) {
  // 37 block rows do not divide evenly among the threads.
  const int w = 260, h = 148;
  const auto src = dxttest::smoothPicture(w, h);
  for (int kind : {1, 3, 5}) {
    std::vector<std::uint8_t> one(dxt::storageSize(w, h, kind)), many(one.size());
    dxt::compressImage(src.data(), w, h, kind, true, one.data(), 1);
    dxt::compressImage(src.data(), w, h, kind, true, many.data(), 7);
    EXPECT_EQ(one, many) << "DXT" << kind;
  }
}

TEST(DxtData, ShortDataDecodesTheMissingBlocksAsZeroBlocks) {
  const auto src = dxttest::smoothPicture(8, 8);
  const auto blocks = dxt::compressPicture(src.data(), 8, 8, 1, false);
  const auto full = dxt::decompressPicture(blocks.data(), blocks.size(), 8, 8, 1, false);
  // One and a half blocks of four: the first block decodes as before, the rest black.
  std::vector<std::uint8_t> part(blocks.begin(), blocks.begin() + 12);
  const auto back = dxt::decompressPicture(part.data(), part.size(), 8, 8, 1, false);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * 8 + x) * 4;
      if (x < 4 && y < 4) {
        EXPECT_EQ(std::vector<std::uint8_t>(back.begin() + i, back.begin() + i + 4),
                  std::vector<std::uint8_t>(full.begin() + i, full.begin() + i + 4));
      } else if (x >= 4 && y < 4) {
        // The half-stored block takes its colours but not its indices.
        EXPECT_EQ(back[i + 3], 255);
      } else {
        EXPECT_EQ(std::vector<std::uint8_t>(back.begin() + i, back.begin() + i + 4),
                  (std::vector<std::uint8_t>{0, 0, 0, 255}));
      }
    }
}

TEST(DxtAlpha, Dxt3AndDxt5KeepTheirStoredAlphaWhateverTheDecodeFlag) {
  // Blocks as another writer stores them: alpha first, then the colour block
  // (red 0xF800 and blue 0x001F, every index 0: red).
  struct BlockCase {
    int kind;
    std::vector<std::uint8_t> block;
    std::uint8_t alpha;
  };
  const BlockCase cases[] = {
      // DXT3: sixteen 4-bit alphas of 0x8 (136 after widening).
      {3, {0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0}, 0x88},
      // DXT5: end points 255 and 0, every 3-bit index 1: the second end point.
      {5, {0xFF, 0x00, 0x49, 0x92, 0x24, 0x49, 0x92, 0x24, 0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0}, 0},
      // DXT5: end points 40 and 200, index 0: 40.
      {5, {40, 200, 0, 0, 0, 0, 0, 0, 0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0}, 40},
  };
  for (const BlockCase& c : cases)
    for (bool flag : {false, true}) {
      SCOPED_TRACE("DXT" + std::to_string(c.kind) + " alpha " + std::to_string(c.alpha) + " flag " +
                   std::to_string(flag));
      const auto back = dxt::decompressPicture(c.block.data(), c.block.size(), 4, 4, c.kind, flag);
      for (int i = 0; i < 16; ++i)
        EXPECT_EQ(std::vector<std::uint8_t>(back.begin() + 4 * i, back.begin() + 4 * i + 4),
                  (std::vector<std::uint8_t>{0, 0, 255, c.alpha}));
    }
}

}  // namespace

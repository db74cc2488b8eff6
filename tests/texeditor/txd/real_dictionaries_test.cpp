// Texture natives as real game dictionaries hold them, built byte by byte as
// other writers store them: 4-bit palettes, DXT5 and the compression codes of
// each platform, the 16-bit layouts. Each case checks the pixels read and
// what is saved.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/bitmap/bmp.h"
#include "platform/texts/texts.h"
#include "tests/texeditor/txd/texture_fixtures.h"
#include "texeditor/imageio/flip_image.h"
#include "texeditor/imageio/image_import.h"
#include "texeditor/imaging/pixel_words.h"

namespace {

using namespace txdtest;
using bitmap::Color;

constexpr std::uint32_t SA = txd::kVersionSanAndreas, VC = txd::kVersionGTAVC, III = txd::kVersionGTA3,
                        XBOX = txd::kVersionVCXbox;
constexpr std::uint32_t kWordDxt1 = 0x31545844, kWordDxt3 = 0x33545844, kWordDxt5 = 0x35545844;

// A native header with the platform word and the raster format set.
std::vector<std::uint8_t> header(const RawHeader& h, std::uint32_t platform, std::uint32_t rasterFormat) {
  auto b = h.bytes();
  stream::storeU32(b.data() + 36, platform);
  stream::storeU32(b.data() + 108, rasterFormat);
  return b;
}

// A 2 x 2 32-bit texture that must be read whole behind the one under test.
std::vector<std::uint8_t> nextTexture() {
  RawHeader h;
  h.name = "next";
  h.width = h.height = 2;
  auto b = header(h, 8, 0x500);
  appendU32(b, 16);
  for (std::uint8_t i = 0; i < 16; ++i) b.push_back(i);
  return b;
}

void expectNextTexture(stream::MemoryStream& s) {
  txd::Ttxdimagepack next;
  txd::readtexturenative(next, s);
  EXPECT_EQ(next.texturename, "next");
  EXPECT_EQ(next.bitmap.rawPixel(1, 1), 0x0F0E0D0Cu);
  EXPECT_EQ(s.position(), s.size());
}

TEST(RealDictionaries, FourBitPaletteTexturesReadWithTheirOwnPaletteAndSaveAsEightBit) {
  struct Case {
    const char* what;
    std::uint8_t depth;
    std::uint32_t rasterFormat;
    std::uint32_t alphaUsed;
  };
  const Case cases[] = {{"depth 4, 8888 palette", 4, 0x4500, 1},
                        {"depth 8, 888 palette", 8, 0x4600, 0},
                        {"depth 4 with the mipmap flag", 4, 0xC300, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RawHeader h;
    h.name = "font";
    h.bits = c.depth;
    h.alphaUsed = c.alphaUsed;
    auto bytes = header(h, 8, c.rasterFormat);
    std::vector<std::uint8_t> palette(128);
    for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<std::uint8_t>(200 - i);
    append(bytes, palette);
    appendU32(bytes, 16);
    for (std::uint8_t i = 0; i < 16; ++i) bytes.push_back(static_cast<std::uint8_t>((i * 7) % 32));
    append(bytes, nextTexture());

    stream::MemoryStream s(bytes);
    txd::Ttxdimagepack t;
    t.palette.fill(0x77);  // a record that held another texture
    txd::readtexturenative(t, s);
    ASSERT_EQ(t.bitmap.pixelFormat(), PixelFormat::Bit8);
    EXPECT_EQ(t.bitmap.width(), 4);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(t.bitmap.rawPixel(i % 4, i / 4), std::uint32_t((i * 7) % 32));
    EXPECT_TRUE(std::equal(palette.begin(), palette.end(), t.palette.begin()));
    EXPECT_TRUE(std::all_of(t.palette.begin() + 128, t.palette.end(), [](std::uint8_t v) { return v == 0; }));
    EXPECT_EQ(t.dxt, 0);
    expectNextTexture(s);

    // Saved as an 8-bit palette texture, which every target reads.
    const auto saved = written(t, VC);
    EXPECT_EQ(saved[120], 8);
    EXPECT_EQ(u32(saved, 108), c.alphaUsed == 1 ? 0x2500u : 0x2600u);
    EXPECT_TRUE(std::equal(t.palette.begin(), t.palette.end(), saved.begin() + 124));
    EXPECT_EQ(u32(saved, 1148), 16u);
    EXPECT_TRUE(std::equal(bytes.begin() + 124 + 128 + 4, bytes.begin() + 124 + 128 + 4 + 16, saved.begin() + 1152));
  }
}

TEST(RealDictionaries, FourBitPaletteDataShorterThanItsPictureIsRefused) {
  RawHeader h;
  h.bits = 4;
  auto bytes = header(h, 8, 0x4500);
  bytes.resize(bytes.size() + 128, 0);
  appendU32(bytes, 8);  // two indices a byte: not how these textures are stored
  bytes.resize(bytes.size() + 8, 0);
  append(bytes, nextTexture());
  stream::MemoryStream s(bytes);
  txd::Ttxdimagepack t;
  try {
    txd::readtexturenative(t, s);
    ADD_FAILURE() << "read";
  } catch (const texts::Error& e) {
    EXPECT_NE(std::string(e.what()).find("its pixel data is shorter than its size 4 x 4 needs."), std::string::npos)
        << e.what();
  }
}

// One 4 x 4 block of each kind as other writers store it: pure red, with
// the alpha given.
const std::vector<std::uint8_t> kBlockDxt1 = {0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0};                   // alpha 255
const std::vector<std::uint8_t> kBlockDxt3 = {0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88,         // alpha 0x88
                                              0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0};
const std::vector<std::uint8_t> kBlockDxt5 = {0xFF, 0x00, 0x49, 0x92, 0x24, 0x49, 0x92, 0x24,         // alpha 0
                                              0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0};

struct CompressedCase {
  const char* what;
  std::uint32_t platform;
  std::uint32_t alphaUsed;
  std::uint8_t code;
  std::uint8_t mipmaps;   // stored
  bool levelsInside;      // Xbox: the further levels are inside the data
  // Expected.
  std::uint8_t kind;
  std::uint8_t alpha;     // of every pixel
  std::uint8_t mipmapcount;
};

const std::vector<std::uint8_t>& blockOf(std::uint8_t kind) {
  return kind == 1 ? kBlockDxt1 : kind == 3 ? kBlockDxt3 : kBlockDxt5;
}

// An 8 x 8 picture of four blocks; further levels of one block each.
std::vector<std::uint8_t> compressedNative(const CompressedCase& c) {
  RawHeader h;
  h.name = "paint";
  h.width = h.height = 8;
  h.bits = c.platform == 5 ? 32 : 16;
  h.alphaUsed = c.alphaUsed;
  h.compression = c.code;
  h.mipmaps = c.mipmaps;
  auto bytes = header(h, c.platform, 0x300);
  const auto& block = blockOf(c.kind);
  std::vector<std::uint8_t> data;
  const int blocks = c.levelsInside ? 4 + c.mipmaps - 1 : 4;
  for (int i = 0; i < blocks; ++i) append(data, block);
  appendU32(bytes, static_cast<std::uint32_t>(data.size()));
  append(bytes, data);
  if (!c.levelsInside)
    for (int level = 1; level < c.mipmaps; ++level) {
      appendU32(bytes, static_cast<std::uint32_t>(block.size()));
      append(bytes, block);
    }
  return bytes;
}

const CompressedCase kCompressed[] = {
    {"Direct3D 8 DXT1", 8, 0, 1, 1, false, 1, 255, 1},
    {"Direct3D 8 DXT3", 8, 1, 3, 2, false, 3, 0x88, 2},
    {"Direct3D 8 DXT4", 8, 1, 4, 1, false, 5, 0, 1},
    {"Direct3D 8 DXT5 with mip levels", 8, 1, 5, 4, false, 5, 0, 4},
    {"San Andreas DXT5", 9, kWordDxt5, 9, 3, false, 5, 0, 3},
    {"San Andreas DXT3 stored without alpha", 9, kWordDxt3, 8, 1, false, 3, 0x88, 1},
    {"Xbox 0x0C DXT1", 5, 0, 0x0C, 1, true, 1, 255, 0},
    {"Xbox 0x0E DXT3", 5, 1, 0x0E, 3, true, 3, 0x88, 0},
    {"Xbox 0x0F DXT5", 5, 1, 0x0F, 3, true, 5, 0, 0},
};

TEST(RealDictionaries, CompressionCodesAreReadAsTheirPlatformNamesThem) {
  for (const CompressedCase& c : kCompressed) {
    SCOPED_TRACE(c.what);
    auto bytes = compressedNative(c);
    const std::size_t dataSize = u32(bytes, 124);
    append(bytes, nextTexture());
    stream::MemoryStream s(bytes);
    txd::Ttxdimagepack t;
    txd::readtexturenative(t, s);
    EXPECT_EQ(t.dxt, c.kind);
    EXPECT_EQ(t.mipmapcount, c.mipmapcount);
    EXPECT_EQ(t.dxtdata.data(), std::vector<std::uint8_t>(bytes.begin() + 128, bytes.begin() + 128 + dataSize));
    ASSERT_EQ(t.bitmap.pixelFormat(), PixelFormat::Bit32);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) ASSERT_EQ(t.bitmap.pixel(x, y), (Color{255, 0, 0, c.alpha})) << x << "," << y;
    // The mip levels are passed over: the texture behind is read whole.
    expectNextTexture(s);
  }
}

TEST(RealDictionaries, CompressedDataIsSavedUnderTheKindItIsWithItsMipLevels) {
  struct Saved {
    std::uint32_t version;
    std::uint32_t word;  // alpha_used as written, for the San Andreas words
    std::uint8_t code[6];  // by kind 1, 3, 5
    std::uint32_t flags[6];
  };
  const Saved targets[] = {
      {III, 0, {0, 1, 0, 3, 0, 5}, {0, 0x100, 0, 0x300, 0, 0x300}},
      {VC, 0, {0, 1, 0, 3, 0, 5}, {0, 0x100, 0, 0x300, 0, 0x300}},
      {XBOX, 0, {0, 0x0C, 0, 0x0E, 0, 0x0F}, {0, 0x500, 0, 0x500, 0, 0x500}},
      {SA, 1, {0, 9, 0, 9, 0, 9}, {0, 0x100, 0, 0x300, 0, 0x300}},
  };
  for (const CompressedCase& c : kCompressed)
    for (const Saved& target : targets) {
      SCOPED_TRACE(std::string(c.what) + " saved for " + std::to_string(target.version));
      stream::MemoryStream s(compressedNative(c));
      txd::Ttxdimagepack t;
      txd::readtexturenative(t, s);
      t.hasalpha = 1;
      const auto saved = written(t, target.version);
      EXPECT_EQ(saved[123], target.code[c.kind]);
      EXPECT_EQ(u32(saved, 108), target.flags[c.kind]);
      if (target.word) {
        EXPECT_EQ(u32(saved, 112), c.kind == 1 ? kWordDxt1 : c.kind == 3 ? kWordDxt3 : kWordDxt5);
      }
      // The data as read, unchanged, with every mip level the file had:
      // the Xbox keeps them inside one block, the others behind the first
      // level, each with its size (one block each here).
      const auto& block = blockOf(c.kind);
      EXPECT_EQ(saved[121], c.mipmaps);
      if (target.version == XBOX) {
        ASSERT_EQ(u32(saved, 124), (4 + c.mipmaps - 1) * block.size());
        EXPECT_EQ(saved.size(), 128 + u32(saved, 124));
      } else {
        ASSERT_EQ(u32(saved, 124), 4 * block.size());
        EXPECT_EQ(saved.size(), 128 + 4 * block.size() + (c.mipmaps - 1) * (4 + block.size()));
        for (int level = 1; level < c.mipmaps; ++level)
          EXPECT_EQ(u32(saved, 128 + 4 * block.size() + (level - 1) * (4 + block.size())), block.size());
      }
      for (std::size_t i = 128; i < saved.size();) {
        if (target.version != XBOX && i > 128 + 4 * block.size() - 1 && (i - 128 - 4 * block.size()) % (4 + block.size()) == 0) {
          i += 4;  // a level's size word
          continue;
        }
        ASSERT_TRUE(std::equal(block.begin(), block.end(), saved.begin() + static_cast<std::ptrdiff_t>(i))) << i;
        i += block.size();
      }
      EXPECT_EQ(u32(saved, 28), saved.size() - 36);
      // And it reads back as the same kind and picture.
      stream::MemoryStream back(saved);
      txd::Ttxdimagepack again;
      txd::readtexturenative(again, back);
      EXPECT_EQ(again.dxt, c.kind);
      EXPECT_TRUE(again.bitmap == t.bitmap);
      EXPECT_EQ(back.position(), saved.size());
    }
}

TEST(RealDictionaries, SanAndreasCompressedTexturesAlwaysCarryTheCompressedBit) {
  for (std::uint8_t kind : {1, 3, 5})
    for (std::uint8_t hasalpha : {0, 1}) {
      const auto t = makeRecord(PixelFormat::Bit32, 4, 4, kind, hasalpha);
      const auto saved = written(*t, SA);
      EXPECT_EQ(saved[123], 8 + hasalpha) << "DXT" << int(kind) << " alpha " << int(hasalpha);
    }
}

TEST(RealDictionaries, ChangedDxt5PixelsAreCompressedAsDxt5Again) {
  stream::MemoryStream s(compressedNative(kCompressed[4]));
  txd::Ttxdimagepack t;
  txd::readtexturenative(t, s);
  // Give the top rows another alpha, so the flip changes the picture.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) t.bitmap.setPixel(x, y, Color{255, 0, 0, 255});
  imageio::flipimage(t);
  EXPECT_EQ(t.dxt, 5);
  ASSERT_EQ(t.dxtdata.size(), 64u);  // four 16-byte blocks
  const auto decoded = dxt::decompressPicture(t.dxtdata.data().data(), 64, 8, 8, 5, true);
  EXPECT_EQ(decoded[3], 0);                    // top left: the old bottom rows, alpha 0
  EXPECT_EQ(decoded[(7 * 8 + 7) * 4 + 3], 255);  // bottom right: the changed rows
  const auto saved = written(t, SA);
  EXPECT_EQ(u32(saved, 112), kWordDxt5);
}

TEST(RealDictionaries, SixteenBitTexturesKeepTheLayoutTheirRasterFormatNames) {
  struct Case {
    const char* what;
    std::uint32_t rasterFormat;
    std::uint32_t alphaUsed;
    txd::Layout16 layout;
    std::uint16_t words[2];
    Color colours[2];
  };
  const Case cases[] = {
      {"1555", 0x100, 1, txd::Layout16::A1R5G5B5, {0xFC00, 0x03E0}, {{255, 0, 0, 255}, {0, 255, 0, 0}}},
      {"565", 0x200, 0, txd::Layout16::R5G6B5, {0xF800, 0x07E0}, {{255, 0, 0, 255}, {0, 255, 0, 255}}},
      {"4444", 0x300, 1, txd::Layout16::A4R4G4B4, {0xF800, 0x80F0}, {{0x88, 0, 0, 255}, {0, 255, 0, 0x88}}},
      {"555", 0xA00, 0, txd::Layout16::X1R5G5B5, {0x7C00, 0x83E0}, {{255, 0, 0, 255}, {0, 255, 0, 255}}},
      // 555 stored with alpha: the words still have none.
      {"555 with alpha flag", 0xA00, 1, txd::Layout16::X1R5G5B5, {0x001F, 0x0000}, {{0, 0, 255, 255}, {0, 0, 0, 255}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RawHeader h;
    h.width = 2;
    h.height = 1;
    h.bits = 16;
    h.alphaUsed = c.alphaUsed;
    auto bytes = header(h, 8, c.rasterFormat);
    appendU32(bytes, 4);
    for (std::uint16_t w : c.words) {
      bytes.push_back(static_cast<std::uint8_t>(w));
      bytes.push_back(static_cast<std::uint8_t>(w >> 8));
    }
    append(bytes, nextTexture());
    stream::MemoryStream s(bytes);
    txd::Ttxdimagepack t;
    txd::readtexturenative(t, s);
    EXPECT_EQ(t.layout16, c.layout);
    for (int x = 0; x < 2; ++x) {
      EXPECT_EQ(t.bitmap.rawPixel(x, 0), c.words[x]);
      EXPECT_EQ(imaging::decodeword(c.words[x], txd::wordlayout(t)), c.colours[x]);
    }
    expectNextTexture(s);
    // Saved with the words as they are, labelled with their layout for
    // every target, whatever the alpha flag.
    for (std::uint32_t version : {III, SA, XBOX}) {
      t.hasalpha = static_cast<std::uint8_t>(1 - c.alphaUsed);
      const auto saved = written(t, version);
      EXPECT_EQ(u32(saved, 108), c.rasterFormat);
      EXPECT_TRUE(std::equal(bytes.begin() + 128, bytes.begin() + 132, saved.begin() + 128));
    }
  }
}

TEST(RealDictionaries, AlphaImportIntoAStoredLayoutKeepsTheColours) {
  // A 1555 texture takes a new alpha from a grey picture: its words are
  // brought into the layout the import writes, and labelled so.
  RawHeader h;
  h.width = 4;
  h.height = 4;
  h.bits = 16;
  h.alphaUsed = 1;
  auto bytes = header(h, 8, 0x100);
  appendU32(bytes, 32);
  for (int i = 0; i < 16; ++i) {
    bytes.push_back(0x00);
    bytes.push_back(0xFC);  // opaque red
  }
  stream::MemoryStream s(bytes);
  txd::Ttxdimagepack t;
  txd::readtexturenative(t, s);
  bitmap::Bitmap grey(4, 4, PixelFormat::Bit32);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) grey.setPixel(x, y, Color{0x80, 0x80, 0x80, 0});
  const std::string path = std::string(TEST_BINARY_DIR) + "/alpha_import.bmp";
  bitmap::saveBmpFile(grey, path);
  imageio::importbmp(t, path, 1);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      ASSERT_EQ(imaging::decodeword(t.bitmap.rawPixel(x, y), txd::wordlayout(t)), (Color{255, 0, 0, 0x88}));
  EXPECT_EQ(u32(written(t, VC), 108), static_cast<std::uint32_t>(txd::wordlayout(t)) << 8);
}

TEST(RealDictionaries, AlphaFlagsTheReaderWouldTakeForSanAndreasWordsAreStoredAsTheirAlpha) {
  // The low byte of an alpha word no rule maps can be 0x15 or 0x16.
  for (std::uint8_t flag : {0x15, 0x16}) {
    auto t = makeRecord(PixelFormat::Bit32, 4, 4, 3, flag);
    stream::MemoryStream s(written(*t, VC));
    txd::Ttxdimagepack back;
    txd::readtexturenative(back, s);
    EXPECT_EQ(back.dxt, 3);
    EXPECT_EQ(back.hasalpha, flag == 0x15 ? 1 : 0);
  }
}

TEST(RealDictionaries, CompressionsThatAreNoKindAreNotWritten) {
  auto t = makeRecord(PixelFormat::Bit32, 4, 4, 1, 0);
  t->dxt = 2;
  stream::MemoryStream s;
  EXPECT_THROW(txd::writetexturenative(*t, s, 0, VC), texts::Error);
  EXPECT_EQ(s.size(), 0u);
}

}  // namespace

// The bytes the writer produces: the header words of every target and pixel
// format, and the layouts the games rely on.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/texts/texts.h"
#include "tests/texeditor/txd/texture_fixtures.h"

namespace {

using namespace txdtest;

// The four targets differ in header words, alpha handling and compression codes.
constexpr std::uint32_t SA = txd::kVersionSanAndreas, VC = txd::kVersionGTAVC, III = txd::kVersionGTA3,
                        XBOX = txd::kVersionVCXbox;
// These are the values San Andreas compressed natives are expected to carry in the alpha-used
// word, per the cases below.
constexpr std::uint32_t kDxt1Word = 0x31545844, kDxt3Word = 0x33545844;

// Describes one input record (target, format, DXT kind and alpha flag) and the header values its
// native must carry.
struct HeaderCase {
  std::uint32_t version;
  PixelFormat format;
  std::uint8_t dxt, hasalpha;
  // Expected words.
  std::uint8_t bits;
  std::uint32_t txdVersion, special, imageFlags, alphaUsed;
  std::uint8_t compression;
};

// Each case writes an 8×4 record and checks the bit depth at byte 120, the words at 36, 40, 108
// and 112, and the compression byte at 123.
TEST(TextureLayout, HeaderWordsFollowTheTargetFormatAndAlpha) {
  const HeaderCase cases[] = {
      // Uncompressed, PC targets and VC Xbox alike.
      {III, PixelFormat::Bit8, 0, 1, 8, 8, 0x1102, 0x2500, 1, 0},
      {VC, PixelFormat::Bit8, 0, 0, 8, 8, 0x1102, 0x2600, 0, 0},
      {III, PixelFormat::Bit16, 0, 1, 16, 8, 0x1106, 0x300, 1, 0},
      {XBOX, PixelFormat::Bit16, 0, 0, 16, 8, 0x1106, 0x200, 0, 0},
      {III, PixelFormat::Bit32, 0, 1, 32, 8, 0, 0x500, 1, 0},
      {VC, PixelFormat::Bit32, 0, 0, 32, 8, 0, 0x600, 0, 0},
      // Uncompressed San Andreas.
      {SA, PixelFormat::Bit8, 0, 1, 8, 9, 0x1101, 0x2500, 0x15, 1},
      {SA, PixelFormat::Bit16, 0, 0, 16, 9, 0x1101, 0x200, 0x16, 0},
      {SA, PixelFormat::Bit32, 0, 1, 32, 9, 0x1101, 0x500, 0x15, 1},
      // Compressed.
      {III, PixelFormat::Bit32, 1, 1, 16, 8, 0x1102, 0x100, 1, 1},
      {VC, PixelFormat::Bit32, 3, 1, 16, 8, 0x1106, 0x300, 1, 3},
      {VC, PixelFormat::Bit32, 3, 0, 16, 8, 0x1106, 0, 0, 3},
      {XBOX, PixelFormat::Bit32, 1, 0, 32, 5, 0x1102, 0x600, 0, 0x0C},
      {XBOX, PixelFormat::Bit32, 3, 1, 32, 5, 0x1102, 0x500, 1, 0x0E},
      // DXT1 with alpha is labelled 1555, as the games' own files are.
      {SA, PixelFormat::Bit32, 1, 1, 16, 9, 0x1101, 0x100, kDxt1Word, 9},
      {SA, PixelFormat::Bit32, 1, 0, 16, 9, 0x1101, 0x200, kDxt1Word, 8},
      {SA, PixelFormat::Bit32, 3, 1, 16, 9, 0x1101, 0x300, kDxt3Word, 9},
      {SA, PixelFormat::Bit32, 3, 0, 16, 9, 0x1101, 0x300, kDxt3Word, 8},
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE("version " + std::to_string(c.version) + " bits " + std::to_string(bitmap::storageBits(c.format)) +
                 " dxt " + std::to_string(c.dxt) + " hasalpha " + std::to_string(c.hasalpha));
    const auto t = makeRecord(c.format, 8, 4, c.dxt, c.hasalpha);
    const auto b = written(*t, c.version);
    EXPECT_EQ(b[120], c.bits);
    EXPECT_EQ(u32(b, 36), c.txdVersion);
    EXPECT_EQ(u32(b, 40), c.special);
    EXPECT_EQ(u32(b, 108), c.imageFlags);
    EXPECT_EQ(u32(b, 112), c.alphaUsed);
    EXPECT_EQ(b[123], c.compression);
    // Fixed words: every texture is stored with one mip level.
    EXPECT_EQ(u32(b, 12), 0x15u);
    EXPECT_EQ(u32(b, 20), c.version);
    EXPECT_EQ(u32(b, 24), 1u);
    EXPECT_EQ(u32(b, 32), c.version);
    EXPECT_EQ(u16(b, 116), 8);
    EXPECT_EQ(u16(b, 118), 4);
    EXPECT_EQ(b[121], 1);
    EXPECT_EQ(b[122], 4);
    // Sizes agree with what follows.
    const std::size_t palette = c.dxt == 0 && c.format == PixelFormat::Bit8 ? 1024 : 0;
    const std::uint32_t dataSize = u32(b, 124 + palette);
    // The total is the 124-byte header, the 4-byte size word, the palette and the data. An
    // uncompressed 8×4 32-bit native has 128 data bytes, which gives 256 in total.
    EXPECT_EQ(b.size(), 128 + palette + dataSize);
    // The word at 16 counts everything after the first 12 bytes, and the word at 28 everything
    // after the first 36. For 128 data bytes without a palette these are 244 and 220.
    EXPECT_EQ(u32(b, 16), dataSize + 116 + palette);
    EXPECT_EQ(u32(b, 28), dataSize + 92 + palette);
  }
}

// A 6×3 8-bit picture has 18 data bytes, so the word at 16 is 18 + 1140 = 1158, which is the total
// 1170 minus 12.
TEST(TextureLayout, EightBitTextureStoresPaletteThenDataSizeThenRows) {
  const auto t = makeRecord(PixelFormat::Bit8, 6, 3, 0, 0);
  const auto b = written(*t, III);
  EXPECT_EQ(u32(b, 16), 6u * 3 + 1140);
  EXPECT_EQ(u32(b, 28), 6u * 3 + 1116);
  EXPECT_TRUE(std::equal(t->palette.begin(), t->palette.end(), b.begin() + 124));
  // The data size word follows the palette at 124 + 1024 = 1148, and the rows start at 1152.
  EXPECT_EQ(u32(b, 1148), 18u);
  ASSERT_EQ(b.size(), 1152u + 18);
  // Rows are stored back to back with no padding, 6 bytes each.
  for (int y = 0; y < 3; ++y) EXPECT_TRUE(std::equal(b.begin() + 1152 + y * 6, b.begin() + 1152 + y * 6 + 6, t->bitmap.scanLine(y)));
}

// Both name fields are 32 bytes wide. Longer names are cut to 32 bytes, and shorter ones are
// filled with zero bytes.
TEST(TextureLayout, NamesAreCutToThirtyTwoBytesAndPaddedWithNul) {
  auto t = makeRecord(PixelFormat::Bit32, 4, 4, 0, 0);
  t->texturename = std::string(40, 'n');
  t->alphaname = "m";
  const auto b = written(*t, VC);
  EXPECT_EQ(std::string(b.begin() + 44, b.begin() + 76), std::string(32, 'n'));
  EXPECT_EQ(std::string(b.begin() + 76, b.begin() + 108), "m" + std::string(31, '\0'));
}

// For San Andreas DXT with alpha, the alpha-name field holds sadxtalphafill, whose byte 6 must be
// 0xF0. Without alpha the field is all zeros.
TEST(TextureLayout, SanAndreasCompressedAlphaFieldIsTheFillerOrZeros) {
  const auto with = written(*makeRecord(PixelFormat::Bit32, 4, 4, 1, 1), SA);
  EXPECT_TRUE(std::equal(txd::sadxtalphafill.begin(), txd::sadxtalphafill.end(), with.begin() + 76));
  EXPECT_EQ(with[76 + 6], 0xF0);
  const auto without = written(*makeRecord(PixelFormat::Bit32, 4, 4, 3, 0), SA);
  EXPECT_TRUE(std::all_of(without.begin() + 76, without.begin() + 108, [](std::uint8_t v) { return v == 0; }));
}

// Count 5 written for Vice City ends the leading 12 bytes with that count. Count 0 gives the
// layout the other tests read from offset 12 onward.
TEST(TextureLayout, FirstTwelveBytesDependOnTheCount) {
  const auto t = makeRecord(PixelFormat::Bit16, 4, 4, 0, 0);
  stream::MemoryStream first;
  txd::writetexturenative(*t, first, 5, VC);
  EXPECT_EQ(std::vector<std::uint8_t>(first.data().begin(), first.data().begin() + 12),
            (std::vector<std::uint8_t>{4, 0, 0, 0, 0xFF, 0xFF, 0x03, 0x10, 5, 0, 0, 0}));
  const auto other = written(*t, SA);
  EXPECT_EQ(std::vector<std::uint8_t>(other.begin(), other.begin() + 12),
            (std::vector<std::uint8_t>{3, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0x03, 0x18}));
}

// With the version argument omitted, the writer uses the global rwversion. The global is restored
// before comparing, so later tests see it unchanged.
TEST(TextureLayout, TheGlobalVersionWordSelectsTheTarget) {
  const auto t = makeRecord(PixelFormat::Bit32, 4, 4, 1, 0);
  const auto saved = txd::rwversion;
  txd::rwversion = XBOX;
  stream::MemoryStream s;
  txd::writetexturenative(*t, s, 0);
  txd::rwversion = saved;
  EXPECT_EQ(s.data(), written(*t, XBOX));
}

// A 4100-pixel-wide picture and a 24-bit picture must both be refused with a texts::Error that
// names the texture.
TEST(TextureLayout, PicturesTheReaderWouldRefuseAreNotWritten) {
  auto wide = makeRecord(PixelFormat::Bit8, 4, 4, 0, 0);
  wide->bitmap = bitmap::Bitmap(4100, 1, PixelFormat::Bit8);
  auto odd = makeRecord(PixelFormat::Bit8, 4, 4, 0, 0);
  odd->bitmap = bitmap::Bitmap(4, 4, PixelFormat::Bit24);
  for (const auto* t : {wide.get(), odd.get()}) {
    stream::MemoryStream s;
    try {
      txd::writetexturenative(*t, s, 0, SA);
      ADD_FAILURE() << "written";
    } catch (const texts::Error& e) {
      EXPECT_NE(std::string(e.what()).find("\"brick_wall\" cannot be written"), std::string::npos) << e.what();
    }
    // A refused texture leaves nothing in the stream, so the check happens before any byte is
    // written.
    EXPECT_EQ(s.size(), 0u);
  }
}

}  // namespace

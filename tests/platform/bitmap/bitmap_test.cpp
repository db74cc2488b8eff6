/*
 * Exercises Bitmap, a picture whose rows are stored top first in one of several pixel formats. Raw
 * pixels are format words or palette indices, while pixel() and setPixel() work in Color; format
 * changes, size changes and drawing convert between the two. The checks pin exact results: row
 * padding, nibble and bit packing, bit-replicated widening, truncating narrowing, palette
 * matching, and the texts::Error thrown on bad rows and sizes.
 */
#include "platform/bitmap/bitmap.h"

#include <gtest/gtest.h>

#include "platform/texts/texts.h"

using bitmap::Bitmap;
using bitmap::Color;
using bitmap::PixelFormat;

namespace {

TEST(Bitmap, RowsAreTopFirstAndPadded) {
  Bitmap b(3, 2, PixelFormat::Bit24);
  EXPECT_EQ(b.rowBytes(), 9u);
  // Three pixels of 3 bytes make 9 bytes, and row 1 starts at byte 12, after 3 padding bytes.
  EXPECT_EQ(b.stride(), 12u);
  b.scanLine(1)[0] = 0x11;
  // The first byte of a row is the low byte of the raw value.
  EXPECT_EQ(b.rawPixel(0, 1), 0x11u);
  EXPECT_EQ(b.bits()[12], 0x11);
  // Rows outside 0 to height - 1 throw instead of giving a pointer.
  EXPECT_THROW(b.scanLine(2), texts::Error);
  EXPECT_THROW(b.scanLine(-1), texts::Error);
}

TEST(Bitmap, RefusesSizesBeyondTheLimitAndKeepsItsPicture) {
  Bitmap b(2, 2, PixelFormat::Bit32);
  b.setRawPixel(1, 1, 0xAABBCCDD);
  // A refused size leaves the bitmap as it was: width 2 and the pixel at (1, 1) stay.
  EXPECT_THROW(b.setSize(70000, 1), texts::Error);
  EXPECT_THROW(b.setSize(40000, 40000), texts::Error);  // 6 GB
  EXPECT_EQ(b.width(), 2);
  EXPECT_EQ(b.rawPixel(1, 1), 0xAABBCCDDu);
  EXPECT_THROW(Bitmap(65536, 65536, PixelFormat::Bit8), texts::Error);
}

struct WidenCase {
  PixelFormat format;
  std::uint32_t word;
  Color expected;
};

class SixteenBitWidening : public testing::TestWithParam<WidenCase> {};

// Narrow channels become 8 bits by repeating their bits, so that full
// intensity stays full and black stays black.
TEST_P(SixteenBitWidening, ToThirtyTwoBits) {
  const WidenCase& c = GetParam();
  Bitmap b(1, 1, c.format);
  b.setRawPixel(0, 0, c.word);
  EXPECT_EQ(b.pixel(0, 0), c.expected);
  // The Color read must not change, so converting to 32 bits widens channels the same way pixel()
  // does.
  b.setPixelFormat(PixelFormat::Bit32);
  EXPECT_EQ(b.pixel(0, 0), c.expected);
}

// Example: 0x8410 splits into red 16, green 32, blue 16; red widens to 16 << 3 | 16 >> 2 = 132 and
// green to 32 << 2 | 32 >> 4 = 130. In Bit15 the top bit holds no colour, so 0x8000 is black.
INSTANTIATE_TEST_SUITE_P(
    Words, SixteenBitWidening,
    testing::Values(WidenCase{PixelFormat::Bit16, 0xF800, {255, 0, 0, 0}},
                    WidenCase{PixelFormat::Bit16, 0x07E0, {0, 255, 0, 0}},
                    WidenCase{PixelFormat::Bit16, 0x001F, {0, 0, 255, 0}},
                    WidenCase{PixelFormat::Bit16, 0x8410, {132, 130, 132, 0}},  // 10000 100000 10000
                    WidenCase{PixelFormat::Bit16, 0x0841, {8, 8, 8, 0}},        // 00001 000010 00001
                    WidenCase{PixelFormat::Bit15, 0x7FFF, {255, 255, 255, 0}},
                    WidenCase{PixelFormat::Bit15, 0x4210, {132, 132, 132, 0}},
                    WidenCase{PixelFormat::Bit15, 0x8000, {0, 0, 0, 0}}));

TEST(Bitmap, SixteenBitWordsSurviveATripThroughWiderFormats) {
  for (PixelFormat f : {PixelFormat::Bit15, PixelFormat::Bit16}) {
    for (PixelFormat via : {PixelFormat::Bit24, PixelFormat::Bit32}) {
      Bitmap b(256, 256, f);
      // Each of the 65,536 words is written once; Bit15 keeps only the low 15 bits, since the top
      // bit reads as no colour and would not come back.
      for (int i = 0; i < 65536; ++i) b.setRawPixel(i % 256, i / 256, f == PixelFormat::Bit15 ? i & 0x7FFF : i);
      Bitmap back = b;
      back.setPixelFormat(via);
      back.setPixelFormat(f);
      EXPECT_EQ(back.bits().size(), b.bits().size());
      // Equal bytes show that narrowing undoes widening exactly for every 15- and 16-bit word.
      EXPECT_TRUE(std::equal(b.bits().begin(), b.bits().end(), back.bits().begin()));
    }
  }
}

TEST(Bitmap, FormatChangesBetweenTrueColourFormats) {
  Bitmap b(2, 1, PixelFormat::Bit32);
  b.setRawPixel(0, 0, 0x80112233);  // A 0x80, R 0x11, G 0x22, B 0x33
  b.setRawPixel(1, 0, 0xFFFFFFFF);
  b.setPixelFormat(PixelFormat::Bit24);
  // Dropping to 24 bits loses the 0x80 fourth byte.
  EXPECT_EQ(b.rawPixel(0, 0), 0x112233u);
  b.setPixelFormat(PixelFormat::Bit32);
  EXPECT_EQ(b.rawPixel(0, 0), 0x00112233u);  // the fourth byte comes back 0
  b.setPixelFormat(PixelFormat::Bit16);
  // Narrowing keeps each channel's top bits: 0x11 >> 3 = 2, 0x22 >> 2 = 8, 0x33 >> 3 = 6, giving
  // 0x1106.
  EXPECT_EQ(b.rawPixel(0, 0), (0x11u >> 3) << 11 | (0x22u >> 2) << 5 | (0x33u >> 3));
  EXPECT_EQ(b.rawPixel(1, 0), 0xFFFFu);
  b.setPixelFormat(PixelFormat::Bit15);
  EXPECT_EQ(b.rawPixel(1, 0), 0x7FFFu);
}

TEST(Bitmap, IndexedFormats) {
  // Into 8 bits: the nearest entry of the default 3-3-2 palette.
  Bitmap b(3, 1, PixelFormat::Bit24);
  b.setPixel(0, 0, {255, 0, 0, 0});
  b.setPixel(1, 0, {0, 0, 255, 0});
  b.setPixel(2, 0, {250, 250, 250, 0});
  b.setPixelFormat(PixelFormat::Bit8);
  EXPECT_EQ(b.palette().size(), 256u);
  // The 3-3-2 index holds red in its top three bits and blue in its low two: pure red is 0xE0,
  // pure blue 0x03, and near-white 250 matches 0xFF.
  EXPECT_EQ(b.rawPixel(0, 0), 0xE0u);
  EXPECT_EQ(b.rawPixel(1, 0), 0x03u);
  EXPECT_EQ(b.rawPixel(2, 0), 0xFFu);

  // 1 and 4-bit pixels are packed from the high bits down; a wider indexed
  // format keeps every index and the palette.
  Bitmap four(3, 1, PixelFormat::Bit4);
  std::vector<Color> pal = {{1, 2, 3, 0}, {10, 20, 30, 0}, {7, 7, 7, 0}};
  four.setPalette(pal);
  four.setRawPixel(0, 0, 2);
  four.setRawPixel(1, 0, 1);
  // Pixel 0 sits in the high nibble, so indices 2 and 1 pack as 0x21.
  EXPECT_EQ(four.scanLine(0)[0], 0x21);
  EXPECT_EQ(four.pixel(1, 0), (Color{10, 20, 30, 0}));
  // Pixel 2 was never set, so index 0 gives the first palette entry.
  EXPECT_EQ(four.pixel(2, 0), (Color{1, 2, 3, 0}));
  four.setRawPixel(2, 0, 9);  // beyond the palette: black
  EXPECT_EQ(four.pixel(2, 0), Color{});
  four.setPixelFormat(PixelFormat::Bit8);
  EXPECT_EQ(four.palette(), pal);
  // Widening to Bit8 copies each index unchanged, the out-of-range 9 included.
  EXPECT_EQ(four.scanLine(0)[0], 2);
  EXPECT_EQ(four.scanLine(0)[2], 9);

  Bitmap one(10, 1, PixelFormat::Bit1);
  one.setRawPixel(0, 0, 1);
  one.setRawPixel(9, 0, 1);
  EXPECT_EQ(one.scanLine(0)[0], 0x80);
  // Pixel 9 is the second bit from the top of byte 1: 0x80 >> 1 = 0x40.
  EXPECT_EQ(one.scanLine(0)[1], 0x40);
  one.setPixelFormat(PixelFormat::Bit32);
  // With no palette set, index 1 becomes white and the fourth byte is 0.
  EXPECT_EQ(one.rawPixel(9, 0), 0x00FFFFFFu);
}

// A format change matches whole pictures against the palette; single pixels
// are matched one by one. Both must pick the same entries.
TEST(Bitmap, PictureAndPixelPaletteMatchingAgree) {
  Bitmap truecolour(64, 64, PixelFormat::Bit24);
  std::uint32_t s = 1;
  for (int i = 0; i < 64 * 64; ++i) {
    // A linear congruential sequence gives repeatable colours; s >> 8 keeps 24 bits for the Bit24
    // word.
    s = s * 1664525u + 1013904223u;
    truecolour.setRawPixel(i % 64, i / 64, s >> 8);
  }
  for (bool ownPalette : {false, true}) {
    Bitmap indexed = truecolour;
    std::vector<Color> pal;
    if (ownPalette) {
      // The uint8_t casts wrap i * 37 and i * 11 modulo 256.
      for (int i = 0; i < 256; ++i) pal.push_back({std::uint8_t(i * 37), std::uint8_t(i * 11), std::uint8_t(i), 0});
      indexed.setPalette(pal);
    }
    indexed.setPixelFormat(PixelFormat::Bit8);
    Bitmap single(64, 64, PixelFormat::Bit8);
    if (ownPalette) single.setPalette(pal);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) single.setPixel(x, y, truecolour.pixel(x, y));
    // Without an own palette, both bitmaps use the default one.
    EXPECT_EQ(indexed, single) << ownPalette;
  }
}

TEST(Bitmap, SizeChangeKeepsTheOverlap) {
  Bitmap b(3, 3, PixelFormat::Bit8);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) b.setRawPixel(x, y, 10 * y + x + 1);
  b.setSize(2, 4);
  EXPECT_EQ(b.width(), 2);
  EXPECT_EQ(b.height(), 4);
  // The 2 x 3 overlap keeps its values, so (1, 2) stays 22, while the new row 3 is zero.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 2; ++x) EXPECT_EQ(b.rawPixel(x, y), std::uint32_t(10 * y + x + 1));
  EXPECT_EQ(b.rawPixel(0, 3), 0u);
  b.setSize(4, 4);
  EXPECT_EQ(b.rawPixel(2, 0), 0u);  // the cut column does not come back

  // A partial byte keeps only the pixels inside the new width.
  Bitmap four(4, 1, PixelFormat::Bit4);
  for (int x = 0; x < 4; ++x) four.setRawPixel(x, 0, 0xF);
  four.setWidth(3);
  // Width 3 uses only the high nibble of byte 1, so pixel 3's low nibble is cleared: 0xFF becomes
  // 0xF0.
  EXPECT_EQ(four.scanLine(0)[1], 0xF0);
  four.setWidth(4);
  EXPECT_EQ(four.rawPixel(3, 0), 0u);

  b.setSize(-5, 2);
  // A negative width leaves an empty bitmap rather than throwing.
  EXPECT_TRUE(b.empty());
}

TEST(Bitmap, DrawingConvertsAndClips) {
  Bitmap src(2, 2, PixelFormat::Bit32);
  src.setRawPixel(0, 0, 0x7F102030);
  src.setRawPixel(1, 1, 0x01FFFFFF);
  Bitmap dst(3, 3, PixelFormat::Bit32);
  dst.draw(1, 1, src);  // all four bytes move between 32-bit bitmaps
  EXPECT_EQ(dst.rawPixel(1, 1), 0x7F102030u);
  EXPECT_EQ(dst.rawPixel(2, 2), 0x01FFFFFFu);
  EXPECT_EQ(dst.rawPixel(2, 1), 0u);  // the source's (1, 0)
  EXPECT_EQ(dst.rawPixel(0, 0), 0u);

  Bitmap words(1, 1, PixelFormat::Bit16);
  words.setRawPixel(0, 0, 0x001F);
  Bitmap wide(1, 1, PixelFormat::Bit32);
  wide.setRawPixel(0, 0, 0xFFFFFFFF);
  wide.draw(0, 0, words);
  // The 16-bit blue becomes 0x0000FF with the fourth byte 0, replacing all four bytes of
  // 0xFFFFFFFF.
  EXPECT_EQ(wide.rawPixel(0, 0), 0x000000FFu);

  Bitmap back(1, 1, PixelFormat::Bit16);
  back.draw(0, 0, wide);
  // Going back, 0xFF keeps its top five bits, 0x1F.
  EXPECT_EQ(back.rawPixel(0, 0), 0x001Fu);

  // 8-bit pixels go through their palette.
  Bitmap idx(1, 1, PixelFormat::Bit8);
  std::vector<Color> pal(256);
  pal[5] = {1, 2, 3, 4};
  idx.setPalette(pal);
  idx.setRawPixel(0, 0, 5);
  Bitmap rgb(2, 2, PixelFormat::Bit24);
  rgb.draw(-1, -1, idx);  // clipped away
  EXPECT_EQ(rgb.rawPixel(0, 0), 0u);
  rgb.draw(1, 0, idx);
  // Palette entry 5 gives 0x010203; its fourth byte 4 has no place in 24 bits.
  EXPECT_EQ(rgb.rawPixel(1, 0), 0x010203u);
}

TEST(Bitmap, StretchDrawingRepeatsAndDropsPixels) {
  Bitmap src(2, 2, PixelFormat::Bit8);
  src.setRawPixel(0, 0, 1);
  src.setRawPixel(1, 0, 2);
  src.setRawPixel(0, 1, 3);
  src.setRawPixel(1, 1, 4);
  Bitmap big(4, 4, PixelFormat::Bit8);
  big.stretchDraw(0, 0, 4, 4, src);
  // Each source pixel covers a 2 x 2 block of the 4 x 4 target.
  const std::uint32_t up[4][4] = {{1, 1, 2, 2}, {1, 1, 2, 2}, {3, 3, 4, 4}, {3, 3, 4, 4}};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(big.rawPixel(x, y), up[y][x]) << x << "," << y;

  Bitmap wide(3, 1, PixelFormat::Bit8);
  for (int x = 0; x < 3; ++x) wide.setRawPixel(x, 0, 7 + x);
  Bitmap small(2, 1, PixelFormat::Bit8);
  small.stretchDraw(0, 0, 2, 1, wide);
  EXPECT_EQ(small.rawPixel(0, 0), 7u);
  // Shrinking 3 columns to 2 keeps source columns 0 and 1 and drops column 2.
  EXPECT_EQ(small.rawPixel(1, 0), 8u);

  // Into another format, through the colours.
  Bitmap rgb(5, 3, PixelFormat::Bit32);
  rgb.stretchDraw(0, 0, 5, 3, src);
  // Target (4, 2) comes from source (1, 1); the two are compared as colours because their raw
  // values belong to different formats.
  EXPECT_EQ(rgb.pixel(4, 2), src.pixel(1, 1));
}

}  // namespace

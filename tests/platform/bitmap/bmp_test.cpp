#include "platform/bitmap/bmp.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/texts/texts.h"

using bitmap::Bitmap;
using bitmap::Color;
using bitmap::PixelFormat;
using bitmap::readBmp;
using bitmap::writeBmp;
using Bytes = std::vector<std::uint8_t>;

namespace {

void put16(Bytes& b, std::uint32_t v) {
  b.push_back(std::uint8_t(v));
  b.push_back(std::uint8_t(v >> 8));
}
void put32(Bytes& b, std::uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}
std::uint32_t at32(const Bytes& b, std::size_t i) {
  return b[i] | b[i + 1] << 8 | b[i + 2] << 16 | std::uint32_t(b[i + 3]) << 24;
}

// A BMP file with a Windows information header of `headerSize` bytes (40,
// 56, 108 or 124); `extra` follows the header (masks, colour table), then
// the pixel data.
struct BmpSpec {
  std::uint32_t headerSize = 40;
  std::int32_t width = 1;
  std::int32_t height = 1;
  std::uint16_t bits = 24;
  std::uint32_t compression = 0;
  std::uint32_t colorsUsed = 0;
  std::vector<std::uint32_t> headerMasks;  // inside headers of 56 bytes and more
  Bytes extra;
  Bytes pixels;
};

Bytes makeBmp(const BmpSpec& s) {
  Bytes b = {'B', 'M'};
  std::uint32_t off = 14 + s.headerSize + std::uint32_t(s.extra.size());
  put32(b, off + std::uint32_t(s.pixels.size()));
  put32(b, 0);
  put32(b, off);
  put32(b, s.headerSize);
  put32(b, std::uint32_t(s.width));
  put32(b, std::uint32_t(s.height));
  put16(b, 1);
  put16(b, s.bits);
  put32(b, s.compression);
  put32(b, std::uint32_t(s.pixels.size()));
  put32(b, 2835);
  put32(b, 2835);
  put32(b, s.colorsUsed);
  put32(b, 0);
  for (std::uint32_t m : s.headerMasks) put32(b, m);
  b.resize(14 + s.headerSize, 0);
  b.insert(b.end(), s.extra.begin(), s.extra.end());
  b.insert(b.end(), s.pixels.begin(), s.pixels.end());
  return b;
}

std::string errorOf(const Bytes& file) {
  try {
    readBmp(file);
  } catch (const texts::Error& e) {
    return e.what();
  }
  return "no error";
}

TEST(BmpWrite, TwentyFourBitLayoutIsExact) {
  Bitmap b(2, 2, PixelFormat::Bit24);
  b.setRawPixel(0, 0, 0x010203);  // top-left: R 1, G 2, B 3
  b.setRawPixel(1, 0, 0x040506);
  b.setRawPixel(0, 1, 0x070809);  // bottom-left
  b.setRawPixel(1, 1, 0x0A0B0C);
  Bytes expected = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  // file header
                    40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0,
                    16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                    9, 8, 7, 0x0C, 0x0B, 0x0A, 0, 0,  // bottom row first, padded to 8
                    3, 2, 1, 6, 5, 4, 0, 0};
  EXPECT_EQ(writeBmp(b), expected);
}

TEST(BmpWrite, EightBitHasTheWholeColourTableAndBottomUpRows) {
  Bitmap b(3, 2, PixelFormat::Bit8);
  std::vector<Color> pal(256);
  pal[0] = {0x10, 0x20, 0x30, 0x99};
  pal[255] = {0xFF, 0xFE, 0xFD, 0};
  b.setPalette(pal);
  b.setRawPixel(0, 0, 7);
  b.setRawPixel(2, 1, 255);
  Bytes f = writeBmp(b);
  ASSERT_EQ(f.size(), 54u + 1024 + 8);
  EXPECT_EQ(at32(f, 10), 1078u);          // pixel data offset
  EXPECT_EQ(f[28], 8);                    // bits per pixel
  EXPECT_EQ(at32(f, 30), 0u);             // no compression
  EXPECT_EQ(at32(f, 34), 8u);             // image size: 2 rows of 4 bytes
  EXPECT_EQ(Bytes(f.begin() + 54, f.begin() + 58), (Bytes{0x30, 0x20, 0x10, 0}));  // B, G, R, 0
  EXPECT_EQ(Bytes(f.begin() + 54 + 1020, f.begin() + 1078), (Bytes{0xFD, 0xFE, 0xFF, 0}));
  EXPECT_EQ(Bytes(f.begin() + 1078, f.end()), (Bytes{0, 0, 255, 0, 7, 0, 0, 0}));
}

TEST(BmpWrite, PixelDataOffsets) {
  struct Case {
    PixelFormat format;
    std::uint32_t offset, bits, compression;
  } cases[] = {{PixelFormat::Bit1, 62, 1, 0},   {PixelFormat::Bit4, 118, 4, 0},
               {PixelFormat::Bit15, 54, 16, 0}, {PixelFormat::Bit16, 66, 16, 3},
               {PixelFormat::Bit32, 54, 32, 0}, {PixelFormat::Device, 54, 32, 0}};
  for (const Case& c : cases) {
    Bitmap b(1, 1, c.format);
    Bytes f = writeBmp(b);
    EXPECT_EQ(at32(f, 10), c.offset) << int(c.format);
    EXPECT_EQ(f[28], c.bits) << int(c.format);
    EXPECT_EQ(at32(f, 30), c.compression) << int(c.format);
    EXPECT_EQ(f.size(), c.offset + 4) << int(c.format);
  }
  Bytes f = writeBmp(Bitmap(1, 1, PixelFormat::Bit16));
  EXPECT_EQ(at32(f, 54), 0xF800u);
  EXPECT_EQ(at32(f, 58), 0x07E0u);
  EXPECT_EQ(at32(f, 62), 0x001Fu);
}

// What the writer writes, the reader gives back in the same format.
TEST(BmpRead, ReadsBackEveryFormatItWrites) {
  for (PixelFormat f : {PixelFormat::Bit1, PixelFormat::Bit4, PixelFormat::Bit8, PixelFormat::Bit15,
                        PixelFormat::Bit16, PixelFormat::Bit24, PixelFormat::Bit32}) {
    Bitmap b(7, 3, f);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 7; ++x) b.setRawPixel(x, y, std::uint32_t(0x9E3779B9u * (x + 7 * y + 1)) >> 7);
    Bitmap back = readBmp(writeBmp(b));
    EXPECT_EQ(back, b) << int(f);
  }
}

TEST(BmpRead, PicturesWithoutPixels) {
  for (auto [w, h] : {std::pair{0, 3}, std::pair{5, 0}}) {
    Bitmap b(w, h, PixelFormat::Bit24);
    Bytes f = writeBmp(b);
    EXPECT_EQ(f.size(), 54u);
    EXPECT_EQ(readBmp(f), b);
  }
}

TEST(BmpRead, TopDownRows) {
  BmpSpec s;
  s.width = 1;
  s.height = -2;
  s.pixels = {1, 2, 3, 0, 4, 5, 6, 0};  // first stored row is the top one
  Bitmap b = readBmp(makeBmp(s));
  EXPECT_EQ(b.rawPixel(0, 0), 0x030201u);
  EXPECT_EQ(b.rawPixel(0, 1), 0x060504u);
}

Bytes grayTable(int n) {
  Bytes t;
  for (int i = 0; i < n; ++i) t.insert(t.end(), {std::uint8_t(i), std::uint8_t(i), std::uint8_t(i), 0});
  return t;
}

TEST(BmpRead, Rle8) {
  BmpSpec s;
  s.width = 6;
  s.height = 3;
  s.bits = 8;
  s.compression = 1;
  s.colorsUsed = 16;
  s.extra = grayTable(16);
  s.pixels = {3, 9,                 // bottom row: run of three 9s
              0, 3, 1, 2, 3, 0,     // three stored pixels, padded to even
              0, 0,                 // end of line
              0, 2, 2, 1,           // delta: right 2, up 1 (to the top row)
              2, 5,                 // run of 5s from x 2
              0, 1};                // end of bitmap
  Bitmap b = readBmp(makeBmp(s));
  ASSERT_EQ(b.pixelFormat(), PixelFormat::Bit8);
  EXPECT_EQ(b.palette().size(), 16u);
  EXPECT_EQ(b.palette()[9], (Color{9, 9, 9, 0}));
  auto row = [&](int y) {
    std::vector<std::uint32_t> r;
    for (int x = 0; x < 6; ++x) r.push_back(b.rawPixel(x, y));
    return r;
  };
  EXPECT_THAT(row(2), testing::ElementsAre(9, 9, 9, 1, 2, 3));
  EXPECT_THAT(row(1), testing::ElementsAre(0, 0, 0, 0, 0, 0));
  EXPECT_THAT(row(0), testing::ElementsAre(0, 0, 5, 5, 0, 0));
}

TEST(BmpRead, Rle4) {
  BmpSpec s;
  s.width = 5;
  s.height = 1;
  s.bits = 4;
  s.compression = 2;
  s.extra = grayTable(16);
  s.pixels = {3, 0x12,          // run of three alternating nibbles: 1 2 1
              0, 3, 0xAB, 0xC0, // three stored nibbles (C falls past the width)
              9, 0xCC,          // overruns the row: dropped past the width
              0, 1};
  Bitmap b = readBmp(makeBmp(s));
  ASSERT_EQ(b.pixelFormat(), PixelFormat::Bit4);
  std::vector<std::uint32_t> r;
  for (int x = 0; x < 5; ++x) r.push_back(b.rawPixel(x, 0));
  EXPECT_THAT(r, testing::ElementsAre(1, 2, 1, 0xA, 0xB));
}

TEST(BmpRead, BitFieldsAndOddDepths) {
  // 16-bit R5G6B5 in a version 5 header keeps its words.
  BmpSpec v5;
  v5.headerSize = 124;
  v5.bits = 16;
  v5.compression = 3;
  v5.headerMasks = {0xF800, 0x07E0, 0x001F, 0};
  v5.pixels = {0x1F, 0xF8, 0, 0};
  Bitmap b = readBmp(makeBmp(v5));
  EXPECT_EQ(b.pixelFormat(), PixelFormat::Bit16);
  EXPECT_EQ(b.rawPixel(0, 0), 0xF81Fu);

  // 16-bit A4R4G4B4 becomes 32-bit with its alpha.
  BmpSpec argb;
  argb.bits = 16;
  argb.compression = 6;  // alpha bit fields after a 40-byte header
  for (std::uint32_t m : {0x0F00u, 0x00F0u, 0x000Fu, 0xF000u}) put32(argb.extra, m);
  argb.pixels = {0x5A, 0xC3, 0, 0};  // A C, R 3, G 5, B A
  b = readBmp(makeBmp(argb));
  EXPECT_EQ(b.pixelFormat(), PixelFormat::Bit32);
  EXPECT_EQ(b.rawPixel(0, 0), 0xCC3355AAu);

  // 32-bit with 10-bit channels keeps the top 8 bits of each.
  BmpSpec deep;
  deep.headerSize = 56;
  deep.bits = 32;
  deep.compression = 3;
  deep.headerMasks = {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000};
  std::uint32_t px = 3u << 30 | 0x3FFu << 20 | 0x200u << 10 | 0x004u;
  put32(deep.pixels, px);
  b = readBmp(makeBmp(deep));
  EXPECT_EQ(b.rawPixel(0, 0), 0xFFFF8001u);

  // 32-bit standard masks keep the stored bytes, the fourth one included.
  BmpSpec std32;
  std32.bits = 32;
  std32.compression = 3;
  for (std::uint32_t m : {0x00FF0000u, 0x0000FF00u, 0x000000FFu}) put32(std32.extra, m);
  put32(std32.pixels, 0x12345678);
  b = readBmp(makeBmp(std32));
  EXPECT_EQ(b.rawPixel(0, 0), 0x12345678u);

  // 2-bit files become 4-bit with the same indices.
  BmpSpec two;
  two.width = 4;
  two.bits = 2;
  two.extra = grayTable(4);
  two.pixels = {0b00011011, 0, 0, 0};
  b = readBmp(makeBmp(two));
  EXPECT_EQ(b.pixelFormat(), PixelFormat::Bit4);
  EXPECT_EQ(b.scanLine(0)[0], 0x01);
  EXPECT_EQ(b.scanLine(0)[1], 0x23);
}

TEST(BmpRead, Os2CoreHeaderWithThreeByteColours) {
  Bytes f = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 32, 0, 0, 0,
             12, 0, 0, 0, 2, 0, 1, 0, 1, 0, 1, 0,  // 2 x 1, 1 bit
             0, 0, 0, 0x30, 0x20, 0x10,            // black, then R 0x10 G 0x20 B 0x30
             0x40, 0, 0, 0};                       // pixels 0, 1
  Bitmap b = readBmp(f);
  EXPECT_EQ(b.pixelFormat(), PixelFormat::Bit1);
  EXPECT_EQ(b.pixel(1, 0), (Color{0x10, 0x20, 0x30, 0}));
  EXPECT_EQ(b.pixel(0, 0), (Color{0, 0, 0, 0}));
}

TEST(BmpRead, RefusesBadFilesWithAClearMessage) {
  BmpSpec ok;
  ok.width = 3;  // rows of 9 bytes padded to 12
  ok.height = 4;
  ok.pixels.assign(48, 0);
  ASSERT_EQ(errorOf(makeBmp(ok)), "no error");

  Bytes cut = makeBmp(ok);
  cut.resize(cut.size() - 13);
  EXPECT_EQ(errorOf(cut), "Bitmap image is not valid: the file is cut short");
  // Only the padding of the last row may be missing.
  Bytes unpadded = makeBmp(ok);
  unpadded.resize(unpadded.size() - 3);
  EXPECT_EQ(errorOf(unpadded), "no error");

  EXPECT_EQ(errorOf(Bytes{'B', 'M', 0}), "Bitmap image is not valid");
  Bytes notBmp = makeBmp(ok);
  notBmp[0] = 'P';
  EXPECT_EQ(errorOf(notBmp), "Bitmap image is not valid");
  Bytes shortHeader = makeBmp(ok);
  shortHeader.resize(30);
  EXPECT_EQ(errorOf(shortHeader), "Bitmap image is not valid: the file is cut short");

  BmpSpec huge = ok;
  huge.width = 30000;
  huge.height = 30000;
  EXPECT_EQ(errorOf(makeBmp(huge)), "Image too large (30000 x 30000 pixels)");
  huge.width = 100000;
  huge.height = 1;
  EXPECT_EQ(errorOf(makeBmp(huge)), "Image too large (100000 x 1 pixels)");
  BmpSpec bigButShort = ok;
  bigButShort.width = 2000;
  bigButShort.height = 2000;
  EXPECT_EQ(errorOf(makeBmp(bigButShort)), "Bitmap image is not valid: the file is cut short");

  BmpSpec rle;
  rle.bits = 8;
  rle.compression = 1;
  rle.width = 20000;
  rle.height = 20000;
  rle.pixels = {0, 1};
  EXPECT_EQ(errorOf(makeBmp(rle)), "Image too large (20000 x 20000 pixels)");
  rle.width = rle.height = 4;
  rle.pixels = {0, 8, 1, 2};  // eight stored pixels announced, two present
  EXPECT_EQ(errorOf(makeBmp(rle)), "Bitmap image is not valid: the file is cut short");

  BmpSpec jpeg = ok;
  jpeg.compression = 4;
  EXPECT_EQ(errorOf(makeBmp(jpeg)), "Unsupported bitmap format (24 bits per pixel, compression 4)");
  BmpSpec rle8at24 = ok;
  rle8at24.compression = 1;
  EXPECT_EQ(errorOf(makeBmp(rle8at24)), "Unsupported bitmap format (24 bits per pixel, compression 1)");
}

TEST(BmpRead, IgnoresAWrongPixelOffsetInsideTheHeaders) {
  BmpSpec s;
  s.bits = 8;
  s.extra = grayTable(256);
  s.pixels = {42, 0, 0, 0};
  Bytes f = makeBmp(s);
  f[10] = 0;  // offset 0: the rows follow the colour table
  f[11] = 0;
  EXPECT_EQ(readBmp(f).rawPixel(0, 0), 42u);
}

}  // namespace

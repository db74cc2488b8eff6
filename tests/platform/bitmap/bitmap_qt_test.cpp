/*
 * Checks conversion between Bitmap and QImage both ways: 16-bit, indexed and 32-bit pictures show
 * as opaque Qt colours whatever their fourth byte, and ARGB32 images come back as 32-bit words
 * with alpha.
 */
#include "platform/bitmap/bitmap_qt.h"

#include <gtest/gtest.h>

using bitmap::Bitmap;
using bitmap::PixelFormat;

namespace {

TEST(BitmapQt, ShowsColoursAndIgnoresTheFourthByte) {
  Bitmap words(2, 1, PixelFormat::Bit16);
  words.setRawPixel(0, 0, 0xF800);
  words.setRawPixel(1, 0, 0x8410);
  QImage a = bitmap::toQImage(words);
  EXPECT_EQ(a.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(a.pixel(1, 0), qRgb(132, 130, 132));  // widened by bit replication

  Bitmap idx(1, 2, PixelFormat::Bit8);
  std::vector<bitmap::Color> pal(256);
  pal[3] = {10, 20, 30, 0};
  idx.setPalette(pal);
  idx.setRawPixel(0, 1, 3);
  QImage b = bitmap::toQImage(idx);
  EXPECT_EQ(b.pixel(0, 1), qRgb(10, 20, 30));  // row 0 is the top
  EXPECT_EQ(b.pixel(0, 0), qRgb(0, 0, 0));

  Bitmap rgba(1, 1, PixelFormat::Bit32);
  // The fourth byte is 0 here, yet the shown pixel has full alpha.
  rgba.setRawPixel(0, 0, 0x00112233);
  EXPECT_EQ(bitmap::toQImage(rgba).pixel(0, 0), qRgb(0x11, 0x22, 0x33));
}

TEST(BitmapQt, FromQImageKeepsAlpha) {
  QImage img(2, 1, QImage::Format_ARGB32);
  img.setPixel(0, 0, qRgba(1, 2, 3, 4));
  img.setPixel(1, 0, qRgba(255, 0, 0, 255));
  Bitmap b = bitmap::fromQImage(img);
  EXPECT_EQ(b.pixelFormat(), PixelFormat::Bit32);
  // qRgba(1, 2, 3, 4) packs as 0xAARRGGBB, so the raw word is 0x04010203.
  EXPECT_EQ(b.rawPixel(0, 0), 0x04010203u);
  EXPECT_EQ(b.rawPixel(1, 0), 0xFFFF0000u);
}

}  // namespace

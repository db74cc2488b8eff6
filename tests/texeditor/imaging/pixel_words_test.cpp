// 16-bit texture words in each of the four stored layouts: how the views
// show them, and converting between layouts.

#include <gtest/gtest.h>

#include "platform/bitmap/bitmap.h"
#include "texeditor/imaging/pixel_words.h"
#include "texeditor/imaging/render_view.h"
#include "texeditor/txd/txd_image_pack.h"

namespace {

using bitmap::Bitmap;
using bitmap::Color;
using bitmap::PixelFormat;
using txd::Layout16;

struct WordCase {
  const char* what;
  Layout16 layout;
  std::uint8_t hasalpha;
  unsigned word;
  Color colour;  // r, g, b, a as the word holds them
};

const WordCase kWords[] = {
    {"1555 opaque red", Layout16::A1R5G5B5, 1, 0xFC00, {255, 0, 0, 255}},
    {"1555 transparent", Layout16::A1R5G5B5, 1, 0x03E0, {0, 255, 0, 0}},
    {"1555 mid grey", Layout16::A1R5G5B5, 0, 0x8000 | (16 << 10) | (16 << 5) | 16, {132, 132, 132, 255}},
    {"565 blue", Layout16::R5G6B5, 0, 0x001F, {0, 0, 255, 255}},
    {"565 green 1", Layout16::R5G6B5, 1, 0x0020, {0, 4, 0, 255}},
    {"4444 full", Layout16::A4R4G4B4, 0, 0xF123, {0x11, 0x22, 0x33, 0xFF}},
    {"4444 half alpha", Layout16::A4R4G4B4, 1, 0x8F00, {0xFF, 0, 0, 0x88}},
    {"555 white", Layout16::X1R5G5B5, 1, 0x7FFF, {255, 255, 255, 255}},
    {"555 ignores the top bit", Layout16::X1R5G5B5, 0, 0x8000 | 0x001F, {0, 0, 255, 255}},
    // Without a stored layout the alpha flag picks 4444 or 565.
    {"no layout, alpha", Layout16::ByAlpha, 1, 0xF00F, {0, 0, 0xFF, 0xFF}},
    {"no layout, none", Layout16::ByAlpha, 0, 0xF800, {255, 0, 0, 255}},
};

TEST(PixelWords, ViewsShowTheWordAsItsLayoutHoldsIt) {
  for (const WordCase& c : kWords) {
    SCOPED_TRACE(c.what);
    txd::Ttxdimagepack t;
    t.layout16 = c.layout;
    t.hasalpha = c.hasalpha;
    EXPECT_EQ(imaging::decodeword(c.word, txd::wordlayout(t)), c.colour);
    t.bitmap = Bitmap(1, 1, PixelFormat::Bit16);
    t.bitmap.setRawPixel(0, 0, c.word);
    Bitmap image, alpha;
    imaging::renderview(t, image, imaging::ViewImage);
    imaging::renderview(t, alpha, imaging::ViewAlpha);
    // The image shows the colour (R5G6B5 as the bitmap's own 16-bit pixel),
    // the alpha view the alpha in grey.
    if (txd::wordlayout(t) == Layout16::R5G6B5) {
      EXPECT_EQ(image.pixelFormat(), PixelFormat::Bit16);
      EXPECT_EQ(image.rawPixel(0, 0), c.word);
    } else {
      ASSERT_EQ(image.pixelFormat(), PixelFormat::Bit32);
      EXPECT_EQ(image.pixel(0, 0), (Color{c.colour.r, c.colour.g, c.colour.b, 0}));
    }
    ASSERT_EQ(alpha.pixelFormat(), PixelFormat::Bit32);
    EXPECT_EQ(alpha.pixel(0, 0), (Color{c.colour.a, c.colour.a, c.colour.a, 0}));
  }
}

TEST(PixelWords, ConvertingBetweenLayoutsKeepsWhatBothHold) {
  const Layout16 layouts[] = {Layout16::A1R5G5B5, Layout16::R5G6B5, Layout16::A4R4G4B4, Layout16::X1R5G5B5};
  // Colours every layout holds exactly: channels 0 or 255, alpha 255.
  const Color colours[] = {{255, 0, 0, 255}, {0, 255, 255, 255}, {255, 255, 255, 255}, {0, 0, 0, 255}};
  for (Layout16 from : layouts)
    for (Layout16 to : layouts) {
      Bitmap words(4, 1, PixelFormat::Bit16);
      for (int x = 0; x < 4; ++x) words.setRawPixel(x, 0, imaging::encodeword(colours[x], from));
      imaging::convertwords(words, from, to);
      for (int x = 0; x < 4; ++x)
        EXPECT_EQ(imaging::decodeword(words.rawPixel(x, 0), to), colours[x])
            << int(from) << " -> " << int(to) << " pixel " << x;
    }
}

}  // namespace

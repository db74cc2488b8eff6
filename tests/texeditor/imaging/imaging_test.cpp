/*
 * Checks the imaging helpers: size checks that report a nearest valid size through nearestsize,
 * bit counts and names of formats, alpha scaling, renderview's conversion of stored pixels into a
 * view bitmap for each mode, clipped 8-bit rawpixelcopy and its messages, row readers and writers
 * that flip the picture, and gettempdir. Textures come from the Texture wrapper, and message boxes
 * are captured by InstalledOkDialogs so their texts can be compared.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/bitmap/bitmap.h"
#include "platform/stream/memory_stream.h"
#include "tests/support/scripted_dialogs.h"
#include "texeditor/imaging/pixel_formats.h"
#include "texeditor/imaging/pixel_rows.h"
#include "texeditor/imaging/render_view.h"
#include "texeditor/imaging/temp_dir.h"
#include "texeditor/imaging/texture_sizes.h"
#include "texeditor/txd/texture_rows.h"
#include "texeditor/txd/txd_image_pack.h"

using bitmap::Bitmap;
using bitmap::Color;
using bitmap::PixelFormat;
using namespace imaging;

namespace {


TEST(TextureSizes, ValidSizesAndTheNearestOne) {
  struct Case {
    int value;
    bool valid;
    int nearest;  // -1: left alone
  } cases[] = {{256, true, -1}, {4096, true, -1}, {4, true, -1},   {100, false, 128}, {129, false, 256},
               {255, false, 256}, {257, false, 512}, {2030, false, 2048}, {2049, false, 4096},
               {5000, false, 4096}, {3, false, 4}, {0, false, 4}};
  for (const Case& c : cases) {
    // Valid sizes leave nearestsize untouched, so it is reset to -1 before each case. Invalid
    // sizes set the smallest power of two at or above the value, held between 4 and 4096: 100
    // gives 128, 5000 gives 4096 and 0 gives 4.
    nearestsize = -1;
    EXPECT_EQ(isvalidsize(c.value), c.valid) << c.value;
    EXPECT_EQ(nearestsize, c.nearest) << c.value;
  }
}

TEST(PixelFormats, BitsOfEachFormat) {
  EXPECT_EQ(bitsperpixel(PixelFormat::Bit4), 8);
  EXPECT_EQ(bitsperpixel(PixelFormat::Bit15), 16);
  EXPECT_EQ(bitsperpixel(PixelFormat::Custom), 255);
  EXPECT_EQ(pixelformatname(PixelFormat::Bit8), "8pp");
}

TEST(ScaleByAlpha, RoundsDown) {
  struct Case {
    int c, a, expected;
  } cases[] = {{255, 255, 255}, {255, 128, 128}, {200, 100, 78}, {1, 254, 0}, {255, 0, 0}, {77, 0, 0}, {0, 255, 0}};
  // The expected values match c * a / 255 rounded down. For example, 200 * 100 = 20000, and 20000
  // / 255 = 78.4, which gives 78; 1 * 254 gives 0.
  for (const Case& k : cases)
    EXPECT_EQ(scalebyalpha(std::uint8_t(k.c), std::uint8_t(k.a)), k.expected) << k.c << "," << k.a;
}

// A texture with a picture of one format and size, all pixels zero.
struct Texture {
  explicit Texture(PixelFormat f, int w = 2, int h = 1, std::uint8_t alpha = 0) {
    t.bitmap = Bitmap(w, h, f);
    t.hasalpha = alpha;
  }
  txd::Ttxdimagepack t;
};

struct RenderCase {
  const char* what;
  PixelFormat format;
  std::uint8_t hasalpha;
  std::uint32_t stored;
  int mode;
  PixelFormat expectedFormat;
  std::uint32_t expected;  // the target's stored pixel
};

class RenderTrueColour : public testing::TestWithParam<RenderCase> {};

TEST_P(RenderTrueColour, Pixel) {
  const RenderCase& c = GetParam();
  Texture tex(c.format, 1, 1, c.hasalpha);
  tex.t.bitmap.setRawPixel(0, 0, c.stored);
  // The target starts as a 7 x 9 8-bit bitmap, so the checks show renderview replacing its format
  // and size.
  Bitmap target(7, 9, PixelFormat::Bit8);
  renderview(tex.t, target, c.mode);
  ASSERT_EQ(target.pixelFormat(), c.expectedFormat);
  ASSERT_EQ(target.width(), 1);
  ASSERT_EQ(target.height(), 1);
  EXPECT_EQ(target.rawPixel(0, 0), c.expected);
}

// 0x803264C8 is A 128, R 50, G 100, B 200. Mixed mode scales each colour by alpha and keeps A: 50
// becomes 25 (0x19), 100 becomes 50 (0x32) and 200 becomes 100 (0x64). 4444 pixels become 32-bit
// with a zero top byte. Without alpha, a 565 pixel is copied for image and mixed, while the alpha
// view gives opaque white.
INSTANTIATE_TEST_SUITE_P(
    Views, RenderTrueColour,
    testing::Values(
        // 32-bit pixel B 200, G 100, R 50, A 128.
        RenderCase{"mixed scales by alpha", PixelFormat::Bit32, 0, 0x803264C8, ViewMixed, PixelFormat::Bit32, 0x80193264},
        RenderCase{"image copies", PixelFormat::Bit32, 1, 0x803264C8, ViewImage, PixelFormat::Bit32, 0x803264C8},
        RenderCase{"alpha greys", PixelFormat::Bit32, 1, 0x803264C8, ViewAlpha, PixelFormat::Bit32, 0x80808080},
        RenderCase{"unknown mode is image", PixelFormat::Bit32, 1, 0x803264C8, 7, PixelFormat::Bit32, 0x803264C8},
        // 16-bit with alpha: alpha 15, red 0, green 0, blue 15; four bits
        // widen to eight by repeating them.
        RenderCase{"4444 image", PixelFormat::Bit16, 1, 0xF00F, ViewImage, PixelFormat::Bit32, 0x000000FF},
        RenderCase{"4444 alpha", PixelFormat::Bit16, 1, 0xF00F, ViewAlpha, PixelFormat::Bit32, 0x00FFFFFF},
        RenderCase{"4444 mixed is image", PixelFormat::Bit16, 1, 0xF00F, ViewMixed, PixelFormat::Bit32, 0x000000FF},
        RenderCase{"4444 channels", PixelFormat::Bit16, 1, 0xF123, ViewImage, PixelFormat::Bit32, 0x00112233},
        // 16-bit without alpha: pure red R5G6B5.
        RenderCase{"565 alpha is opaque", PixelFormat::Bit16, 0, 0xF800, ViewAlpha, PixelFormat::Bit32, 0x00FFFFFF},
        RenderCase{"565 image copies", PixelFormat::Bit16, 0, 0xF800, ViewImage, PixelFormat::Bit16, 0xF800},
        RenderCase{"565 mixed is image", PixelFormat::Bit16, 0, 0xF800, ViewMixed, PixelFormat::Bit16, 0xF800},
        // Any hasalpha other than 1 counts as without alpha.
        RenderCase{"hasalpha 2 is 565", PixelFormat::Bit16, 2, 0xF00F, ViewImage, PixelFormat::Bit16, 0xF00F}),
    [](const testing::TestParamInfo<RenderCase>& info) {
      // Test names may hold only letters, digits and underscores, so every other character becomes
      // '_'; for example, "4444 image" becomes 4444_image.
      std::string name = info.param.what;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST(RenderView, EightBitKeepsIndicesAndTakesTheTexturePalette) {
  Texture tex(PixelFormat::Bit8, 3, 2);
  for (int i = 0; i < 256; ++i) {
    tex.t.palette[4 * i] = std::uint8_t(i);
    tex.t.palette[4 * i + 1] = std::uint8_t(255 - i);
    tex.t.palette[4 * i + 2] = 7;
    tex.t.palette[4 * i + 3] = std::uint8_t(i / 2);
  }
  // The bitmap's own palette plays no part.
  std::vector<Color> own(256, Color{1, 1, 1, 1});
  // Filling the bitmap's own palette with ones shows that the result's palette comes from
  // t.palette instead.
  tex.t.bitmap.setPalette(own);
  tex.t.bitmap.setRawPixel(0, 0, 200);
  tex.t.bitmap.setRawPixel(2, 1, 9);

  Bitmap image, alpha, mixed;
  renderview(tex.t, image, ViewImage);
  renderview(tex.t, alpha, ViewAlpha);
  renderview(tex.t, mixed, ViewMixed);
  for (const Bitmap* b : {&image, &alpha, &mixed}) {
    ASSERT_EQ(b->pixelFormat(), PixelFormat::Bit8);
    EXPECT_EQ(b->rawPixel(0, 0), 200u);
    EXPECT_EQ(b->rawPixel(2, 1), 9u);
    EXPECT_EQ(b->rawPixel(1, 0), 0u);
    ASSERT_EQ(b->palette().size(), 256u);
  }
  // Image entries take palette bytes 0 to 2 with a zero fourth byte. Alpha entries repeat byte 3,
  // here 200 / 2 = 100, in all three colour places.
  EXPECT_EQ(image.palette()[200], (Color{200, 55, 7, 0}));
  EXPECT_EQ(alpha.palette()[200], (Color{100, 100, 100, 0}));
  EXPECT_EQ(mixed, image);
}

TEST(RenderView, SixteenBitMixedEqualsImage) {
  for (std::uint8_t hasalpha : {0, 1}) {
    Texture tex(PixelFormat::Bit16, 2, 2, hasalpha);
    // 0x1357 * (i + 1) gives four distinct 16-bit values, the largest being 0x4D5C.
    for (int i = 0; i < 4; ++i) tex.t.bitmap.setRawPixel(i % 2, i / 2, 0x1357u * (i + 1));
    Bitmap image, mixed;
    renderview(tex.t, image, ViewImage);
    renderview(tex.t, mixed, ViewMixed);
    EXPECT_EQ(mixed, image);
  }
}

TEST(RawPixelCopy, ReportsFormatsThenCopiesAllTheSame) {
  dialogs::InstalledOkDialogs dialogs;
  Bitmap source(3, 2, PixelFormat::Bit8);
  for (int i = 0; i < 6; ++i) source.setRawPixel(i % 3, i / 3, 10 + i);
  Bitmap wide(2, 2, PixelFormat::Bit32);
  // A 32-bit target triggers the 'to' message, but the copy still happens byte by byte. Each
  // source row's three index bytes land at the start of the target row, so row 0 reads 0x000C0B0A
  // and its fourth byte stays zero.
  rawpixelcopy(source, wide, 0, 0);
  EXPECT_EQ(dialogs.messageTexts(), (std::vector<std::string>{"rawpixelcopy to error, not 8 bit image!"}));
  EXPECT_EQ(wide.rawPixel(0, 0), 0x000C0B0Au);  // index bytes at the start of each row
  EXPECT_EQ(wide.rawPixel(0, 1), 0x000F0E0Du);
  EXPECT_EQ(wide.rawPixel(1, 0), 0u);

  dialogs.clear();
  Bitmap eight(2, 2, PixelFormat::Bit8);
  // Copying from 32-bit to 8-bit reports 'from' and still copies bytes, so eight's (1, 0) gets the
  // second byte of wide's row 0, which is 0x0B. When both sides are wrong, the 'from' message
  // comes before 'to'.
  rawpixelcopy(wide, eight, 0, 0);
  rawpixelcopy(wide, wide, 0, 0);
  EXPECT_EQ(dialogs.messageTexts(), (std::vector<std::string>{"rawpixelcopy from error, not 8 bit image!",
                                                     "rawpixelcopy from error, not 8 bit image!",
                                                     "rawpixelcopy to error, not 8 bit image!"}));
  EXPECT_EQ(eight.rawPixel(1, 0), 0x0Bu);
}

TEST(RawPixelCopy, ClipsToTheTarget) {
  Bitmap source(3, 3, PixelFormat::Bit8);
  for (int i = 0; i < 9; ++i) source.setRawPixel(i % 3, i / 3, 1 + i);
  Bitmap target(3, 3, PixelFormat::Bit8);
  // Offset (2, 1) places source (0, 0) at target (2, 1). Only source column 0, rows 0 and 1, fits
  // inside the target, giving 1 and 4.
  rawpixelcopy(source, target, 2, 1);
  EXPECT_EQ(target.rawPixel(2, 1), 1u);
  EXPECT_EQ(target.rawPixel(2, 2), 4u);
  EXPECT_EQ(target.rawPixel(1, 1), 0u);
  // A negative offset drops the source's leading rows and columns. Target (0, 0) gets source (1,
  // 2), which holds 1 + 2 * 3 + 1 = 8.
  rawpixelcopy(source, target, -1, -2);
  EXPECT_EQ(target.rawPixel(0, 0), 8u);
  EXPECT_EQ(target.rawPixel(1, 0), 9u);
  EXPECT_EQ(target.rawPixel(0, 1), 0u);
  EXPECT_EQ(getpixel8(target, 1, 0), 9);
  EXPECT_EQ(getpixel8(target, 3, 0), 0);
  EXPECT_EQ(getpixel8(target, 0, 3), 0);
}

TEST(FlippedRows, TurnThePictureUpsideDown) {
  Bitmap b(2, 3, PixelFormat::Bit16);
  for (int y = 0; y < 3; ++y) b.setRawPixel(0, y, 0x100u * (y + 1));
  stream::MemoryStream s;
  txd::writerows(s, b, b.rowBytes());
  s.seek(0);
  Bitmap flipped(2, 3, PixelFormat::Bit16);
  // Reading fills the last row first, so rows of 0x100, 0x200 and 0x300 come back as 0x300, 0x200
  // and 0x100. Writing flipped undoes this byte for byte.
  readrowsflipped(s, flipped, b.rowBytes());
  for (int y = 0; y < 3; ++y) EXPECT_EQ(flipped.rawPixel(0, y), 0x100u * (3 - y));

  stream::MemoryStream back;
  writerowsflipped(back, flipped, flipped.rowBytes());
  EXPECT_EQ(back.data(), s.data());

  // A short stream fills what it can, from the bottom row up.
  stream::MemoryStream shortStream(std::vector<std::uint8_t>{0xAA, 0xBB, 0xCC, 0xDD, 0xEE});
  Bitmap partial(2, 3, PixelFormat::Bit16);
  // At four bytes a row, the five bytes fill the bottom row (AA BB CC DD, read low byte first as
  // 0xBBAA) and one byte of row 1; everything else stays zero.
  readrowsflipped(shortStream, partial, partial.rowBytes());
  EXPECT_EQ(partial.rawPixel(0, 2), 0xBBAAu);
  EXPECT_EQ(partial.rawPixel(0, 1), 0x00EEu);
  EXPECT_EQ(partial.rawPixel(0, 0), 0u);
}

TEST(TempDir, EndsInASeparator) {
  const char* old = std::getenv("TMPDIR");
  // TMPDIR is saved and restored so that later tests in the process see the setting they had
  // before.
  std::string saved = old ? old : "";
  setenv("TMPDIR", "/var/tmp/tessary-x", 1);
  // A separator is added only when the value lacks one.
  EXPECT_EQ(gettempdir(), "/var/tmp/tessary-x/");
  setenv("TMPDIR", "/var/tmp/tessary-x/", 1);
  EXPECT_EQ(gettempdir(), "/var/tmp/tessary-x/");
  if (old) setenv("TMPDIR", saved.c_str(), 1);
  else unsetenv("TMPDIR");
}

}  // namespace

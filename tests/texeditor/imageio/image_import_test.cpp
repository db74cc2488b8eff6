// Reading image files into textures: size fix-ups, the merges by format and
// mode, the TGA and PNG imports with their temporary files, and the flip.
#include "texeditor/imageio/image_import.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/bitmap/bmp.h"
#include "platform/dxt/dxt.h"
#include "platform/stream/file_io.h"
#include "platform/texts/texts.h"
#include "tests/platform/dxt/pictures.h"
#include "tests/platform/dxt/unweighted_fit.h"
#include "tests/support/failing_file_system.h"
#include "tests/support/test_helpers.h"
#include "tests/texeditor/imageio/textures.h"
#include "texeditor/imageio/flip_image.h"
#include "texeditor/imageio/image_export.h"
#include "texeditor/imageio/png_file.h"

namespace {

using bitmap::Bitmap;
using bitmap::Color;
using bitmap::PixelFormat;
using imageio_test::ImageFileTest;
using imageio_test::makeTexture;

// The import shows this text once when a picture that is not 8-bit is imported into an 8-bit
// texture. Both the BMP and the TGA tests expect it.
const char* const kEightBitMessage =
    "bitmap must be 8 bit (256 colors), if you want to use different image format import a image from templates "
    "or add a new image using menu > image > new and use that one.";

// A 24-bit picture of one colour per pixel, saved as BMP.
void saveColourBmp(const std::string& path, int w, int h, Color (*colour)(int x, int y)) {
  // The pixel format is 24-bit, so the saved file has no alpha to merge.
  Bitmap b(w, h, PixelFormat::Bit24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.setPixel(x, y, colour(x, y));
  bitmap::saveBmpFile(b, path);
}

// Each channel wraps modulo 256 through the cast. For example, x 299 gives red 897 mod 256 = 129.
Color diagonal(int x, int y) { return {std::uint8_t(x * 3), std::uint8_t(y * 5), std::uint8_t(x + y), 0}; }

// Each wanted side is the next power of two at or above the picture's side: 300 becomes 512, 100
// becomes 128, 2049 becomes 4096, and 64 stays.
TEST_F(ImageFileTest, PictureOfInvalidSizeIsStretchedToTheNextValidOne) {
  struct Case {
    int w, h, wantW, wantH;
  } cases[] = {{300, 100, 512, 128}, {2049, 64, 4096, 64}, {64, 64, 64, 64}};
  for (const Case& c : cases) {
    saveColourBmp(file("in.bmp"), c.w, c.h, diagonal);
    for (PixelFormat f : {PixelFormat::Bit16, PixelFormat::Bit32}) {
      auto t = makeTexture(f, 32, 32);
      imageio::importbmp(*t, file("in.bmp"), 0);
      ASSERT_EQ(t->bitmap.width(), c.wantW) << c.w;
      ASSERT_EQ(t->bitmap.height(), c.wantH) << c.h;
      // The texture keeps its own pixel format whatever the file's.
      ASSERT_EQ(t->bitmap.pixelFormat(), f);
    }
    // Stretched by dropping or repeating rows and columns: the last pixel
    // is the picture's last pixel.
    auto t = makeTexture(PixelFormat::Bit32, 32, 32);
    imageio::importbmp(*t, file("in.bmp"), 0);
    Color last = t->bitmap.pixel(c.wantW - 1, c.wantH - 1);
    // Only the colour is compared, because the alpha comes from the texture and not from the
    // 24-bit file.
    last.a = 0;
    EXPECT_EQ(last, diagonal(c.w - 1, c.h - 1));
    EXPECT_EQ(t->bitmap.pixel(0, 0).b, diagonal(0, 0).b);
  }
}

// A 24-bit picture into an 8-bit texture must leave both its pixels and its palette untouched.
TEST_F(ImageFileTest, EightBitTextureRefusesOtherPicturesAndStaysAsItWas) {
  saveColourBmp(file("in.bmp"), 16, 16, diagonal);
  auto t = makeTexture(PixelFormat::Bit8, 8, 4, 1);
  const Bitmap before = t->bitmap;
  const auto palette = t->palette;
  imageio::importbmp(*t, file("in.bmp"), 0);
  EXPECT_EQ(dlg.messageTexts(), std::vector<std::string>{kEightBitMessage});
  EXPECT_EQ(t->bitmap, before);
  EXPECT_EQ(t->palette, palette);
}

// Exports and re-imports in alpha mode, then in colour mode. The message list, the palette and
// every index must come out as they were.
TEST_F(ImageFileTest, EightBitAlphaExportAndImportLeaveTheTextureAsItWas) {
  auto t = makeTexture(PixelFormat::Bit8, 8, 4, 1);
  const Bitmap before = t->bitmap;
  const auto palette = t->palette;
  imageio::exportbmp(*t, file("a.bmp"), 1);
  imageio::importbmp(*t, file("a.bmp"), 1);
  imageio::exportbmp(*t, file("c.bmp"), 0);
  imageio::importbmp(*t, file("c.bmp"), 0);
  EXPECT_TRUE(dlg.messages().empty());
  EXPECT_EQ(t->palette, palette);
  ASSERT_EQ(t->bitmap.pixelFormat(), PixelFormat::Bit8);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(t->bitmap.rawPixel(x, y), before.rawPixel(x, y));
}

// One merge case: the texture's format, alpha flag and mode. Every texture pixel starts as stored
// and every file pixel is file, so the result is checked against one expected word.
struct MergeCase {
  const char* what;
  PixelFormat format;
  std::uint8_t hasalpha;
  std::uint8_t mode;
  std::uint32_t stored;  // the texture's pixel before
  Color file;            // the file's pixel
  std::uint32_t expected;
};

class MergeIntoTexture : public ImageFileTest, public testing::WithParamInterface<MergeCase> {};

// Because the picture and the texture are uniform 4 x 4, a failure at any pixel shows the merge
// rule itself, not a resize.
TEST_P(MergeIntoTexture, OnlyTheImportedPartChanges) {
  const MergeCase& c = GetParam();
  Bitmap picture(4, 4, PixelFormat::Bit24);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) picture.setPixel(x, y, c.file);
  bitmap::saveBmpFile(picture, file("in.bmp"));
  auto t = makeTexture(c.format, 4, 4, c.hasalpha);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) t->bitmap.setRawPixel(x, y, c.stored);
  imageio::importbmp(*t, file("in.bmp"), c.mode);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) ASSERT_EQ(t->bitmap.rawPixel(x, y), c.expected) << std::hex << t->bitmap.rawPixel(x, y);
}

// Worked cases. 32 alpha: blue 0x70 replaces the top byte of 0x11223344, giving 0x70223344. 16
// alpha alpha: the top nibble of blue 0x5F replaces the A of 0xA123, giving 0x5123. 16 plain
// alpha: pure green becomes 0x07E0.
INSTANTIATE_TEST_SUITE_P(
    FormatsAndModes, MergeIntoTexture,
    testing::Values(
        // 32-bit: alpha takes the file's blue; colour keeps the alpha.
        MergeCase{"32 alpha", PixelFormat::Bit32, 1, 1, 0x11223344, {0x90, 0x80, 0x70, 0}, 0x70223344},
        MergeCase{"32 colour", PixelFormat::Bit32, 1, 0, 0x11223344, {0x90, 0x80, 0x70, 0}, 0x11908070},
        // 16-bit A4R4G4B4: red 0xFF, green 0x80, blue 0x0F give the nibbles F, 8, 0.
        MergeCase{"16 alpha colour", PixelFormat::Bit16, 1, 0, 0xA123, {0xFF, 0x80, 0x0F, 0}, 0xAF80},
        MergeCase{"16 alpha alpha", PixelFormat::Bit16, 1, 1, 0xA123, {0xFF, 0x80, 0x5F, 0}, 0x5123},
        // Without alpha the picture replaces the R5G6B5 colours in any mode.
        MergeCase{"16 plain colour", PixelFormat::Bit16, 0, 0, 0x1234, {0xFF, 0x00, 0x00, 0}, 0xF800},
        MergeCase{"16 plain alpha", PixelFormat::Bit16, 0, 1, 0x1234, {0x00, 0xFF, 0x00, 0}, 0x07E0}),
    [](const testing::TestParamInfo<MergeCase>& i) {
      // Test names may not contain spaces, so each space in the case name becomes an underscore.
      std::string n = i.param.what;
      for (char& ch : n) if (ch == ' ') ch = '_';
      return n;
    });

// The alpha flag given to the library: the alpha import's, or the texture's
// own, so a colour-only import into a texture with alpha keeps that alpha.
TEST_F(ImageFileTest, DxtTextureIsCompressedWithItsAlphaKept) {
  // An 8 x 8 picture imported into a 4 x 4 DXT3 texture, so the texture takes the picture's size.
  Bitmap picture(8, 8, PixelFormat::Bit24);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) picture.setPixel(x, y, {std::uint8_t(x * 30), 0, std::uint8_t(y * 30), 0});
  bitmap::saveBmpFile(picture, file("in.bmp"));
  for (std::uint8_t hasalpha : {0, 1}) {
    for (std::uint8_t mode : {0, 1}) {
      auto t = makeTexture(PixelFormat::Bit32, 4, 4, hasalpha, 3);
      imageio::importbmp(*t, file("in.bmp"), mode);
      std::vector<std::uint8_t> rows;
      // Builds the pixels as 32 bytes per row (8 pixels of 4 bytes each). This gives the same
      // input that dxt::compressPicture gets in the expectation.
      for (int y = 0; y < 8; ++y) rows.insert(rows.end(), t->bitmap.scanLine(y), t->bitmap.scanLine(y) + 32);
      // Expects the alpha flag to be true for mode 1 or texture flag 1. Of the four runs, only
      // hasalpha 0 with mode 0 compresses without alpha.
      EXPECT_EQ(t->dxtdata.data(), dxt::compressPicture(rows.data(), 8, 8, 3, mode == 1 || hasalpha == 1))
          << int(hasalpha) << " " << int(mode);
    }
  }
}

// The import's DXT3 blocks, decoded again, must score above 34 by dxttest::visiblePsnr. They must
// also beat by more than 3 a round trip through dxttest::unweightedRoundTrip of the same picture.
TEST_F(ImageFileTest, TgaImportIntoADxt3TextureFitsTheColoursToTheVisiblePixels) {
  // A HUD icon with a white outline on transparent black, as a 32-bit TGA
  // laid out byte by byte, bottom row first.
  const int side = 32;
  const std::vector<std::uint8_t> icon = dxttest::hudPicture(side, side);
  // The header holds width and height in one byte each, which is enough for side 32.
  std::vector<std::uint8_t> tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, side, 0, side, 0, 32, 0};
  for (int y = side - 1; y >= 0; --y)
    tga.insert(tga.end(), icon.begin() + y * side * 4, icon.begin() + (y + 1) * side * 4);
  stream::writeFileAtomic(file("icon.tga"), tga);
  auto t = makeTexture(PixelFormat::Bit32, 4, 4, 1, 3);
  imageio::importtga(*t, file("icon.tga"));
  // The compressed data must match the size dxt::storageSize gives for the imported 32 x 32
  // picture, not for the 4 x 4 texture.
  ASSERT_EQ(t->dxtdata.size(), dxt::storageSize(side, side, 3));
  const double weighted = dxttest::visiblePsnr(
      icon, dxt::decompressPicture(t->dxtdata.data().data(), t->dxtdata.size(), side, side, 3, true));
  const double unweighted = dxttest::visiblePsnr(icon, dxttest::unweightedRoundTrip(icon, side, side, 3));
  EXPECT_GT(weighted, 34.0);
  EXPECT_GT(weighted, unweighted + 3.0);
}

// For a plain texture (kind 0) and DXT3: a 16 x 8 texture exported to TGA and imported into a 4 x
// 4 one gives back the same bitmap and the same DXT kind. For DXT3 the data is compressed with the
// alpha flag set. No temporary file remains.
TEST_F(ImageFileTest, TgaRoundTripKeepsPixelsOrientationAndAlpha) {
  for (std::uint8_t dxtKind : {0, 3}) {
    auto t = makeTexture(PixelFormat::Bit32, 16, 8, 1, dxtKind);
    const Bitmap before = t->bitmap;
    imageio::exporttga(*t, file("round.tga"));
    auto back = makeTexture(PixelFormat::Bit32, 4, 4, 1, dxtKind);
    imageio::importtga(*back, file("round.tga"));
    EXPECT_TRUE(dlg.messages().empty());
    EXPECT_EQ(back->bitmap, before);
    EXPECT_EQ(back->dxt, dxtKind);
    if (dxtKind) {
      EXPECT_EQ(back->dxtdata.data(), dxt::compressPicture(before.bits().data(), 16, 8, 3, true));
    }
    EXPECT_TRUE(tempEmpty());
  }
}

TEST_F(ImageFileTest, TopFirstTgaIsImportedUpright) {
  // 1 x 2, stored top row first: red on top, blue below.
  std::vector<std::uint8_t> data = {0, 0, 255, 200, 255, 0, 0, 100};
  // Descriptor 0x28 sets bit 5, which marks the top row as first in the file, and 8 alpha bits.
  imageio_test::writeBytes(file("top.tga"), imageio_test::tgaFile(2, 1, 2, 32, data, 0x28));
  auto t = makeTexture(PixelFormat::Bit32, 4, 4, 1);
  imageio::importtga(*t, file("top.tga"));
  // Sized up to 4 x 4 by repeating rows; the top stays red.
  EXPECT_EQ(t->bitmap.rawPixel(0, 0), 0xC8FF0000u);
  // The second pixel, B 255, G 0, R 0, A 100, ends up at the bottom row as 0x640000FF.
  EXPECT_EQ(t->bitmap.rawPixel(0, 3), 0x640000FFu);
}

// A 24-bit file has no alpha, so each pixel keeps its old top byte and takes R 3, G 2, B 1 as
// 0x030201.
TEST_F(ImageFileTest, TwentyFourBitTgaChangesOnlyTheColour) {
  // 4 x 4, 24 bits: every pixel B 1, G 2, R 3.
  std::vector<std::uint8_t> data;
  for (int i = 0; i < 16; ++i) data.insert(data.end(), {1, 2, 3});
  imageio_test::writeBytes(file("in.tga"), imageio_test::tgaFile(2, 4, 4, 24, data));
  auto t = makeTexture(PixelFormat::Bit32, 4, 4, 1);
  const Bitmap before = t->bitmap;
  imageio::importtga(*t, file("in.tga"));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(t->bitmap.rawPixel(x, y), (before.rawPixel(x, y) & 0xFF000000u) | 0x030201u);
  EXPECT_TRUE(tempEmpty());
}

// A bottom-first 24-bit TGA whose pixel (x, y) as shown is B x, G y, R 9.
std::vector<std::uint8_t> rowTga(int width, int height) {
  std::vector<std::uint8_t> data;
  for (int y = height - 1; y >= 0; --y)
    for (int x = 0; x < width; ++x) data.insert(data.end(), {std::uint8_t(x), std::uint8_t(y), 9});
  return imageio_test::tgaFile(2, width, height, 24, data);
}

// Pairs of (texture height, picture height). Rows below the texture's old height keep their alpha;
// rows beyond it get alpha 0. For example, with texture 4 and picture 8, rows 4 to 7 have alpha 0.
TEST_F(ImageFileTest, TgaOfAnotherHeightKeepsTheAlphaInItsRows) {
  const std::pair<int, int> heights[] = {{8, 4}, {4, 8}, {4, 16}, {16, 4}};
  for (const auto& [textureHeight, pictureHeight] : heights) {
    imageio_test::writeBytes(file("in.tga"), rowTga(4, pictureHeight));
    auto t = makeTexture(PixelFormat::Bit32, 4, textureHeight, 1);
    const Bitmap before = t->bitmap;
    imageio::importtga(*t, file("in.tga"));
    ASSERT_EQ(t->bitmap.height(), pictureHeight);
    for (int y = 0; y < pictureHeight; ++y)
      for (int x = 0; x < 4; ++x) {
        const std::uint32_t alpha = y < textureHeight ? before.rawPixel(x, y) & 0xFF000000u : 0;
        // Each pixel is expected as R 9, G y, B x under its alpha. For example, (2, 3) gives
        // 0x090302 plus the alpha.
        EXPECT_EQ(t->bitmap.rawPixel(x, y), alpha | 0x090000u | (y << 8) | x)
            << textureHeight << " -> " << pictureHeight << " at " << x << "," << y;
      }
  }
  EXPECT_TRUE(dlg.messages().empty());
}

// The import reads its temporary pictures back after it has started to change
// the texture; when one of them cannot be read, the texture is put back.
TEST_F(ImageFileTest, TgaImportThatFailsHalfwayLeavesTheTexture) {
  std::vector<std::uint8_t> data;
  for (int i = 0; i < 4 * 4; ++i) data.insert(data.end(), {1, 2, 3, 4});
  imageio_test::writeBytes(file("in.tga"), imageio_test::tgaFile(2, 4, 4, 32, data));
  // Runs once for each temporary picture name the import reads back. The failing file system makes
  // the open of that name fail with EIO, and exactly one such failure must happen.
  for (const char* unreadable : {"-test.bmp", "-testa.bmp"}) {
    for (std::uint8_t dxtKind : {0, 3}) {
      auto t = makeTexture(PixelFormat::Bit32, 8, 8, 1, dxtKind);
      // Marker bytes that would be lost if the import recompressed or cleared the data before
      // failing.
      t->dxtdata.data() = {7, 7, 7};
      const Bitmap before = t->bitmap;
      test_support::FailingFileSystem failing(test_support::FailingFileSystem::Call::Open, EIO, -1, unreadable);
      // The error's text must start with "Cannot open file".
      EXPECT_EQ(test_helpers::errorOf([&] { imageio::importtga(*t, file("in.tga")); }).rfind("Cannot open file", 0),
                0u);
      EXPECT_EQ(failing.failures(), 1) << unreadable;
      EXPECT_EQ(t->bitmap, before) << unreadable << " " << int(dxtKind);
      EXPECT_EQ(t->dxt, dxtKind);
      EXPECT_EQ(t->dxtdata.data(), (std::vector<std::uint8_t>{7, 7, 7}));
    }
  }
  EXPECT_TRUE(tempEmpty());
}

TEST_F(ImageFileTest, RefusedTgaLeavesTheTextureAndNoTemporaryFile) {
  // A 16-bit TGA is refused.
  imageio_test::writeBytes(file("bad.tga"), imageio_test::tgaFile(2, 4, 4, 16, std::vector<std::uint8_t>(32)));
  auto t = makeTexture(PixelFormat::Bit32, 4, 4, 1, 1);
  const Bitmap before = t->bitmap;
  imageio::importtga(*t, file("bad.tga"));
  // The one message has the caption "TGA File Error". The bitmap, DXT kind 1 and the empty data
  // stay, and no temporary file is left.
  ASSERT_EQ(dlg.messages().size(), 1u);
  EXPECT_EQ(dlg.messages()[0].caption, "TGA File Error");
  EXPECT_EQ(t->bitmap, before);
  EXPECT_EQ(t->dxt, 1);
  EXPECT_TRUE(t->dxtdata.data().empty());
  EXPECT_TRUE(tempEmpty());
}

// Expects exactly one eight-bit message and a bitmap equal to before, so the picture is neither
// changed nor flipped.
TEST_F(ImageFileTest, TgaIntoEightBitTextureIsRefusedOnceAndNotFlipped) {
  auto source = makeTexture(PixelFormat::Bit32, 4, 4, 1);
  imageio::exporttga(*source, file("in.tga"));
  auto t = makeTexture(PixelFormat::Bit8, 4, 4, 1);
  const Bitmap before = t->bitmap;
  imageio::importtga(*t, file("in.tga"));
  EXPECT_EQ(dlg.messageTexts(), std::vector<std::string>{kEightBitMessage});
  EXPECT_EQ(t->bitmap, before);
  EXPECT_TRUE(tempEmpty());
}

// In a 3-row picture, row 0 becomes the old row 2. A second flip gives the original back, for each
// format.
TEST_F(ImageFileTest, TwoFlipsRestoreThePicture) {
  for (PixelFormat f : {PixelFormat::Bit8, PixelFormat::Bit16, PixelFormat::Bit32}) {
    auto t = makeTexture(f, 5, 3);
    const Bitmap before = t->bitmap;
    imageio::flipimage(*t);
    for (int x = 0; x < 5; ++x) EXPECT_EQ(t->bitmap.rawPixel(x, 0), before.rawPixel(x, 2));
    imageio::flipimage(*t);
    EXPECT_EQ(t->bitmap, before);
  }
}

// A DXT1 texture with alpha flag 1 is recompressed with the flag true after each flip.
TEST_F(ImageFileTest, FlipOfDxtTextureCompressesWithItsAlphaFlag) {
  auto t = makeTexture(PixelFormat::Bit32, 8, 4, 1, 1);
  imageio::flipimage(*t);
  EXPECT_EQ(t->dxtdata.data(), dxt::compressPicture(t->bitmap.bits().data(), 8, 4, 1, true));
  imageio::flipimage(*t);
  EXPECT_EQ(t->dxtdata.data(), dxt::compressPicture(t->bitmap.bits().data(), 8, 4, 1, true));
}

// A 16-bit texture marked DXT1 shows one message, and its DXT data keeps the bytes it had.
TEST_F(ImageFileTest, CompressionRefusesPicturesThatAreNot32Bit) {
  auto t = makeTexture(PixelFormat::Bit16, 4, 4, 0, 1);
  t->dxtdata.write(std::vector<std::uint8_t>{1, 2, 3});
  imageio::flipimage(*t);
  EXPECT_EQ(dlg.messageTexts(),
            std::vector<std::string>{"Twnd_tessary.compressdxtimage refuses to operate on this image, it is not 32 bit!"});
  EXPECT_EQ(t->dxtdata.data(), (std::vector<std::uint8_t>{1, 2, 3}));
}

// A 1 x 1 DXT3 picture still takes one whole 16-byte block: 8 bytes of alpha and 8 bytes of
// colour.
TEST_F(ImageFileTest, TinyDxtPictureGetsItsWholeBlock) {
  auto t = makeTexture(PixelFormat::Bit32, 1, 1, 0, 3);
  imageio::flipimage(*t);
  EXPECT_EQ(t->dxtdata.size(), 16u);
  EXPECT_EQ(t->dxtdata.data(), dxt::compressPicture(t->bitmap.bits().data(), 1, 1, 3, false));
}

// A PNG file of any colour type, written with libpng's simplified interface
// (independent of the code under test).
void savePng(const std::string& path, int colourtype, int w, int h, const std::vector<std::uint8_t>& rgba);

// Palette, grey and grey-alpha files each show the message once and leave the texture unchanged.
// loadPngFile first confirms each file really has that colour type.
TEST_F(ImageFileTest, PngOfOtherColourTypesIsRefused) {
  std::vector<std::uint8_t> rgba(4 * 4 * 4, 0x80);
  for (int type : {imageio::kPngPalette, imageio::kPngGrey, imageio::kPngGreyAlpha}) {
    savePng(file("in.png"), type, 4, 4, rgba);
    ASSERT_EQ(imageio::loadPngFile(file("in.png")).colourtype, type);
    auto t = makeTexture(PixelFormat::Bit32, 4, 4, 1);
    const Bitmap before = t->bitmap;
    imageio::importpng(*t, file("in.png"));
    EXPECT_EQ(t->bitmap, before) << type;
  }
  EXPECT_EQ(dlg.messageTexts(),
            std::vector<std::string>(3, "PNG image should be at least 24 bit (RGB), 32 bits (RGBA) is preffered."));
  EXPECT_TRUE(tempEmpty());
}

// An RGBA PNG is refused for 8-bit and 16-bit textures, with one message for each.
TEST_F(ImageFileTest, PngIntoEightOrSixteenBitTextureIsRefused) {
  savePng(file("in.png"), imageio::kPngRgbAlpha, 4, 4, std::vector<std::uint8_t>(64, 7));
  for (PixelFormat f : {PixelFormat::Bit8, PixelFormat::Bit16}) {
    auto t = makeTexture(f, 4, 4, 1);
    const Bitmap before = t->bitmap;
    imageio::importpng(*t, file("in.png"));
    EXPECT_EQ(t->bitmap, before);
  }
  EXPECT_EQ(dlg.messageTexts(), std::vector<std::string>(2, "PNG importing is only availible for 32 bit and dxt images."));
}

// File pixel i is R i, G 20, B 30, A 100 + i. Only an RGBA file into a texture with alpha flag 1
// takes the file's alpha. The other two cases keep each pixel's old top byte.
TEST_F(ImageFileTest, PngImportTakesColourAndTheFileAlpha) {
  std::vector<std::uint8_t> rgba;
  for (int i = 0; i < 16; ++i) rgba.insert(rgba.end(), {std::uint8_t(i), 20, 30, std::uint8_t(100 + i)});
  struct Case {
    int type;
    std::uint8_t hasalpha;
    bool alphaTaken;
  } cases[] = {{imageio::kPngRgbAlpha, 1, true}, {imageio::kPngRgbAlpha, 0, false}, {imageio::kPngRgb, 1, false}};
  for (const Case& c : cases) {
    savePng(file("in.png"), c.type, 4, 4, rgba);
    auto t = makeTexture(PixelFormat::Bit32, 4, 4, c.hasalpha);
    const Bitmap before = t->bitmap;
    imageio::importpng(*t, file("in.png"));
    for (int i = 0; i < 16; ++i) {
      const std::uint32_t a = c.alphaTaken ? 100u + i : before.rawPixel(i % 4, i / 4) >> 24;
      EXPECT_EQ(t->bitmap.rawPixel(i % 4, i / 4), (a << 24) | (std::uint32_t(i) << 16) | (20u << 8) | 30u)
          << c.type << " " << int(c.hasalpha) << " " << i;
    }
    EXPECT_TRUE(tempEmpty());
  }
  EXPECT_TRUE(dlg.messages().empty());
}

// Files of the old fixed names, as another running copy would leave them
// mid-import: the imports neither read, replace nor remove them.
TEST_F(ImageFileTest, ImportsLeaveOtherRunsTemporaryPicturesAlone) {
  // Files under the fixed temporary names test.bmp and testa.bmp hold marker bytes. Each import
  // must work without reading, replacing or removing them.
  const std::string others[] = {txd::gettemppath() + "test.bmp", txd::gettemppath() + "testa.bmp"};
  for (const std::string& p : others) imageio_test::writeBytes(p, {'o', 't', 'h', 'e', 'r'});
  std::vector<std::uint8_t> rgba;
  for (int i = 0; i < 16; ++i) rgba.insert(rgba.end(), {std::uint8_t(i), 20, 30, std::uint8_t(100 + i)});
  savePng(file("in.png"), imageio::kPngRgbAlpha, 4, 4, rgba);
  auto fromPng = makeTexture(PixelFormat::Bit32, 4, 4, 1);
  imageio::importpng(*fromPng, file("in.png"));
  // Pixel (1, 0) is file pixel 1: alpha 101 and red 1.
  EXPECT_EQ(fromPng->bitmap.rawPixel(1, 0), (101u << 24) | (1u << 16) | (20u << 8) | 30u);

  auto source = makeTexture(PixelFormat::Bit32, 4, 4, 1);
  imageio::exporttga(*source, file("in.tga"));
  auto fromTga = makeTexture(PixelFormat::Bit32, 8, 8, 1);
  imageio::importtga(*fromTga, file("in.tga"));
  EXPECT_EQ(fromTga->bitmap, source->bitmap);

  EXPECT_TRUE(dlg.messages().empty());
  for (const std::string& p : others)
    EXPECT_EQ(stream::readFile(p), (std::vector<std::uint8_t>{'o', 't', 'h', 'e', 'r'})) << p;
  std::size_t left = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(txd::gettemppath())) ++left;
  // Afterwards the temporary folder holds exactly the two marker files.
  EXPECT_EQ(left, 2u);
}

TEST_F(ImageFileTest, BrokenPngRaisesAndLeavesTheTexture) {
  // The PNG signature is cut short and followed by junk. The import must raise texts::Error and
  // leave neither a changed texture nor a temporary file.
  imageio_test::writeBytes(file("bad.png"), {0x89, 'P', 'N', 'G', 1, 2, 3});
  auto t = makeTexture(PixelFormat::Bit32, 4, 4, 1);
  const Bitmap before = t->bitmap;
  EXPECT_THROW(imageio::importpng(*t, file("bad.png")), texts::Error);
  EXPECT_EQ(t->bitmap, before);
  EXPECT_TRUE(tempEmpty());
}

// A BMP copied to a .jpg name is not imported; the texture stays 8 x 8. UP.BMP and x.TgA are
// imported whatever the case of their extension.
TEST_F(ImageFileTest, ImportImageChoosesByExtensionInAnyCase) {
  saveColourBmp(file("UP.BMP"), 4, 4, diagonal);
  std::filesystem::copy_file(file("UP.BMP"), file("pic.jpg"));
  auto t = makeTexture(PixelFormat::Bit32, 8, 8);
  const Bitmap before = t->bitmap;
  imageio::importimage(*t, file("pic.jpg"), 0);
  EXPECT_EQ(t->bitmap, before);
  imageio::importimage(*t, file("UP.BMP"), 0);
  EXPECT_EQ(t->bitmap.width(), 4);

  auto source = makeTexture(PixelFormat::Bit32, 4, 4, 1);
  imageio::exporttga(*source, file("x.TgA"));
  imageio::importimage(*t, file("x.TgA"), 1);
  // Only the low 24 bits, the colour, are compared.
  EXPECT_EQ(t->bitmap.rawPixel(1, 1) & 0xFFFFFF, source->bitmap.rawPixel(1, 1) & 0xFFFFFF);
  EXPECT_TRUE(dlg.messages().empty());
}

}  // namespace

#include <png.h>

namespace {

// The numbers follow PNG colour types: 0 grey, 4 grey-alpha, 2 RGB, 3 palette, and anything else
// RGBA. Grey takes each pixel's red byte, and grey-alpha takes red and alpha.
void savePng(const std::string& path, int colourtype, int w, int h, const std::vector<std::uint8_t>& rgba) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  std::vector<std::uint8_t> pixels;
  std::vector<png_color> map(256);
  switch (colourtype) {
    case 0: image.format = PNG_FORMAT_GRAY; break;
    case 4: image.format = PNG_FORMAT_GA; break;
    case 2: image.format = PNG_FORMAT_RGB; break;
    case 3: image.format = PNG_FORMAT_RGB_COLORMAP; image.colormap_entries = 1; break;
    default: image.format = PNG_FORMAT_RGBA; break;
  }
  const int channels = PNG_IMAGE_SAMPLE_CHANNELS(image.format);
  // The palette file has one entry, the first pixel's RGB, and every index is 0.
  if (colourtype == 3) {
    pixels.assign(static_cast<std::size_t>(w * h), 0);
    map[0] = {rgba[0], rgba[1], rgba[2]};
  } else {
    for (int i = 0; i < w * h; ++i) {
      const std::uint8_t* p = &rgba[4 * i];
      if (channels == 1) pixels.push_back(p[0]);
      else if (channels == 2) pixels.insert(pixels.end(), {p[0], p[3]});
      else if (channels == 3) pixels.insert(pixels.end(), {p[0], p[1], p[2]});
      else pixels.insert(pixels.end(), {p[0], p[1], p[2], p[3]});
    }
  }
  // Row stride 0 lets libpng compute the stride from the width and format. The colour map is
  // passed only for the palette type.
  ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0,
                                      colourtype == 3 ? map.data() : nullptr));
}

}  // namespace

// Writing textures to BMP, TGA and PNG files.
#include "texeditor/imageio/image_export.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "platform/bitmap/bmp.h"
#include "tests/support/test_helpers.h"
#include "tests/texeditor/imageio/textures.h"
#include "texeditor/imageio/png_file.h"

namespace {

using bitmap::Color;
using bitmap::PixelFormat;
using imageio_test::ImageFileTest;
using imageio_test::makeTexture;
using imageio_test::readBytes;

// Four-bit channels widen to eight by repeating them (0xF gives 0xFF).
std::uint8_t widen4(unsigned nibble) { return static_cast<std::uint8_t>((nibble & 0xF) * 0x11); }

// One case of the parameterised BMP export: the texture's format and alpha flag, the export mode
// (the case names call 0 colour, 1 alpha and 2 mixed), the bits per pixel the file header must
// hold, and the function giving the colour the file must show for each stored pixel.
struct BmpCase {
  const char* what;
  PixelFormat format;
  std::uint8_t hasalpha;
  std::uint8_t mode;
  unsigned fileBits;
  // The colour the file must show for a stored texture pixel.
  Color (*expected)(const txd::Ttxdimagepack&, std::uint32_t stored);
};

// Takes bits 16 to 23 as red, 8 to 15 as green and 0 to 7 as blue, so 0x11223344 gives R 0x22, G
// 0x33, B 0x44; the fourth field is 0 in every expected colour.
Color bgr(const txd::Ttxdimagepack&, std::uint32_t p) {
  return {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p), 0};
}
// The top byte becomes a grey, so 0x11223344 is expected as grey 0x11.
Color alpha32(const txd::Ttxdimagepack&, std::uint32_t p) {
  std::uint8_t a = std::uint8_t(p >> 24);
  return {a, a, a, 0};
}
// The low three nibbles of an A4R4G4B4 word are red, green and blue: 0xF123 gives R 0x11, G 0x22,
// B 0x33.
Color nibbles(const txd::Ttxdimagepack&, std::uint32_t p) { return {widen4(p >> 8), widen4(p >> 4), widen4(p), 0}; }
// The top nibble is the alpha, shown as a grey: 0xF123 gives 0xFF.
Color alpha16(const txd::Ttxdimagepack&, std::uint32_t p) {
  const std::uint8_t a = widen4(p >> 12);
  return {a, a, a, 0};
}
// R5G6B5 words have no alpha: the mask is white.
Color opaque16(const txd::Ttxdimagepack&, std::uint32_t) { return {255, 255, 255, 0}; }
// Each field widens by repeating its top bits in the low ones: pure red 0xF800 has r 31, and 31 <<
// 3 | 31 >> 2 is 255.
Color r5g6b5(const txd::Ttxdimagepack&, std::uint32_t p) {
  unsigned r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
  return {std::uint8_t(r << 3 | r >> 2), std::uint8_t(g << 2 | g >> 4), std::uint8_t(b << 3 | b >> 2), 0};
}
// Palette entries are four bytes, R, G, B, A, so index i starts at byte 4 * i.
Color palette(const txd::Ttxdimagepack& t, std::uint32_t i) {
  return {t.palette[4 * i], t.palette[4 * i + 1], t.palette[4 * i + 2], 0};
}
// The entry's fourth byte, its alpha, shown as a grey.
Color paletteAlpha(const txd::Ttxdimagepack& t, std::uint32_t i) {
  std::uint8_t a = t.palette[4 * i + 3];
  return {a, a, a, 0};
}

// Runs the one test body below once for each BmpCase in the instantiation.
class ExportBmp : public ImageFileTest, public testing::WithParamInterface<BmpCase> {};

TEST_P(ExportBmp, FileHoldsTheTexturePicture) {
  const BmpCase& c = GetParam();
  auto t = makeTexture(c.format, 5, 3, c.hasalpha);
  imageio::exportbmp(*t, file("out.bmp"), c.mode);
  EXPECT_TRUE(dlg.messages().empty());

  auto bytes = readBytes(file("out.bmp"));
  // A BMP starts with a 14-byte file header and a 40-byte info header, so a file of 54 bytes or
  // fewer has no pixels.
  ASSERT_GT(bytes.size(), 54u);
  // Byte 28 is the low byte of the info header's bits-per-pixel field.
  EXPECT_EQ(bytes[28], c.fileBits);
  bitmap::Bitmap back = bitmap::readBmp(bytes);
  ASSERT_EQ(back.width(), 5);
  ASSERT_EQ(back.height(), 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) {
      const std::uint32_t stored = t->bitmap.rawPixel(x, y);
      EXPECT_EQ(back.pixel(x, y), c.expected(*t, stored)) << x << "," << y;
      // An 8-bit file keeps the texture's palette indices unchanged, not only their colours.
      if (c.fileBits == 8) {
        EXPECT_EQ(back.rawPixel(x, y), stored);  // the very indices
      }
      // In a 32-bit file the fourth byte of every pixel is 0, whatever the texture's alpha.
      if (c.fileBits == 32) {
        EXPECT_EQ(back.rawPixel(x, y) >> 24, 0u);  // fourth byte 0
      }
    }
  // In an 8-bit file the colour table follows the headers, so byte 54 is not pixel data; other
  // files store rows bottom first, so the first pixel byte belongs to (0, 2) of the 5 x 3 picture.
  if (c.fileBits != 8) {
    // The first pixel byte is the bottom-left pixel's blue, as exported.
    EXPECT_EQ(bytes[54], c.expected(*t, t->bitmap.rawPixel(0, 2)).b);
  }
}

// 32-bit textures become 24-bit files and 16-bit textures become 32-bit files. 8-bit textures stay
// 8-bit. Mixed mode expects the same colours as colour mode.
INSTANTIATE_TEST_SUITE_P(
    FormatsAndModes, ExportBmp,
    testing::Values(BmpCase{"32 colour", PixelFormat::Bit32, 1, 0, 24, bgr},
                    BmpCase{"32 mixed", PixelFormat::Bit32, 1, 2, 24, bgr},
                    BmpCase{"32 alpha", PixelFormat::Bit32, 1, 1, 24, alpha32},
                    BmpCase{"16 alpha colour", PixelFormat::Bit16, 1, 0, 32, nibbles},
                    BmpCase{"16 alpha mixed", PixelFormat::Bit16, 1, 2, 32, nibbles},
                    BmpCase{"16 alpha alpha", PixelFormat::Bit16, 1, 1, 32, alpha16},
                    BmpCase{"16 plain colour", PixelFormat::Bit16, 0, 0, 32, r5g6b5},
                    BmpCase{"16 plain alpha", PixelFormat::Bit16, 0, 1, 32, opaque16},
                    BmpCase{"8 colour", PixelFormat::Bit8, 0, 0, 8, palette},
                    BmpCase{"8 mixed", PixelFormat::Bit8, 1, 2, 8, palette},
                    BmpCase{"8 alpha", PixelFormat::Bit8, 1, 1, 8, paletteAlpha}));

// For each format, with the alpha flag set, mode 2 must write byte for byte the file that mode 0
// writes.
TEST_F(ImageFileTest, BmpExportInMixedModeIsTheColourFile) {
  for (PixelFormat f : {PixelFormat::Bit8, PixelFormat::Bit16, PixelFormat::Bit32}) {
    auto t = makeTexture(f, 4, 4, 1);
    imageio::exportbmp(*t, file("m0.bmp"), 0);
    imageio::exportbmp(*t, file("m2.bmp"), 2);
    EXPECT_EQ(readBytes(file("m0.bmp")), readBytes(file("m2.bmp")));
  }
}

// Each 1 x 1 texture gives an 18-byte header and one 4-byte pixel, 22 bytes in all. A 32-bit
// texture writes its top byte as alpha even when its flag is 0; a 16-bit texture without alpha
// writes alpha 0.
TEST_F(ImageFileTest, TgaExportOfEachFormat) {
  struct Case {
    PixelFormat format;
    std::uint8_t hasalpha;
    std::uint32_t stored;
    std::vector<std::uint8_t> bytes;  // B, G, R, A in the file
  };
  auto eightBit = makeTexture(PixelFormat::Bit8, 1, 1);
  const std::vector<Case> cases = {
      {PixelFormat::Bit32, 1, 0x11223344, {0x44, 0x33, 0x22, 0x11}},
      {PixelFormat::Bit32, 0, 0x11223344, {0x44, 0x33, 0x22, 0x11}},
      // Alpha 15, red 1, green 2, blue 3.
      {PixelFormat::Bit16, 1, 0xF123, {0x33, 0x22, 0x11, 0xFF}},
      // Pure red R5G6B5, no alpha.
      {PixelFormat::Bit16, 0, 0xF800, {0x00, 0x00, 0xFF, 0x00}},
      // Palette entry 9 is R 9, G 246, B 27, A 64.
      {PixelFormat::Bit8, 0, 9, {27, 246, 9, 64}},
  };
  for (const Case& c : cases) {
    auto t = makeTexture(c.format, 1, 1, c.hasalpha);
    t->bitmap.setRawPixel(0, 0, c.stored);
    imageio::exporttga(*t, file("out.tga"));
    auto bytes = readBytes(file("out.tga"));
    ASSERT_EQ(bytes.size(), 22u);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 18, bytes.end()), c.bytes) << std::hex << c.stored;
  }
}

// Header bytes: image type 2 at byte 2, width 3 and height 2 as little-endian words at bytes 12
// and 14, and 32 bits per pixel at byte 16. Every texture format is written as 32 bits.
TEST_F(ImageFileTest, TgaExportHeaderAndBottomRowFirst) {
  auto t = makeTexture(PixelFormat::Bit8, 3, 2);
  imageio::exporttga(*t, file("out.tga"));
  auto bytes = readBytes(file("out.tga"));
  const std::vector<std::uint8_t> header = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 2, 0, 32, 0};
  ASSERT_EQ(bytes.size(), 18u + 3 * 2 * 4);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 18), header);
  for (int i = 0; i < 6; ++i) {
    // Pixels 0 to 2 are row 1 and pixels 3 to 5 are row 0, so the bottom row comes first.
    const int x = i % 3, y = 1 - i / 3;  // bottom row first
    const std::uint8_t index = static_cast<std::uint8_t>(t->bitmap.rawPixel(x, y));
    const std::uint8_t* e = &t->palette[4 * index];
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 18 + 4 * i, bytes.begin() + 22 + 4 * i),
              (std::vector<std::uint8_t>{e[2], e[1], e[0], e[3]}))
        << i;
  }
}

// Every file is RGBA. Only alpha flag 1 copies the top byte of each pixel into the file. Flags 0
// and 2 both write 255.
TEST_F(ImageFileTest, PngExportAlphaIsTheTexturesOnlyWithAlpha) {
  for (std::uint8_t hasalpha : {0, 1, 2}) {
    auto t = makeTexture(PixelFormat::Bit32, 4, 2, hasalpha);
    imageio::exportpng(*t, file("out.png"));
    imageio::PngImage png = imageio::loadPngFile(file("out.png"));
    EXPECT_EQ(png.colourtype, imageio::kPngRgbAlpha);
    ASSERT_EQ(png.width, 4);
    ASSERT_EQ(png.height, 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x) {
        const std::uint32_t p = t->bitmap.rawPixel(x, y);
        const std::uint8_t* o = &png.rgba[4 * (y * 4 + x)];
        EXPECT_EQ(o[0], std::uint8_t(p >> 16));
        EXPECT_EQ(o[1], std::uint8_t(p >> 8));
        EXPECT_EQ(o[2], std::uint8_t(p));
        EXPECT_EQ(o[3], hasalpha == 1 ? std::uint8_t(p >> 24) : 255) << int(hasalpha);
      }
  }
  EXPECT_TRUE(dlg.messages().empty());
}

// Neither 8-bit nor 16-bit textures leave any file behind. Each refusal shows one message, so
// there are two identical texts.
TEST_F(ImageFileTest, PngExportOfEightAndSixteenBitTexturesIsRefused) {
  for (PixelFormat f : {PixelFormat::Bit8, PixelFormat::Bit16}) {
    auto t = makeTexture(f, 4, 4, 1);
    imageio::exportpng(*t, file("out.png"));
    EXPECT_FALSE(std::filesystem::exists(file("out.png")));
  }
  EXPECT_EQ(dlg.messageTexts(),
            std::vector<std::string>(
                2, "this picture cannot be exported to PNG, only DXT and 32 bit images can be exported to png."));
}

// The permission bits are checked by the export itself, so a protected file
// is refused even for the superuser, whom the system would let write it.
TEST_F(ImageFileTest, ExportRefusesAWriteProtectedFileAndLeavesIt) {
  // One 32-bit texture serves all three exporters.
  auto t = makeTexture(PixelFormat::Bit32, 4, 4, 1);
  // The lambda fixes BMP mode 0, so all three exports fit one function-pointer type.
  const std::pair<const char*, void (*)(const txd::Ttxdimagepack&, const std::string&)> exports[] = {
      {"out.bmp", [](const txd::Ttxdimagepack& x, const std::string& p) { imageio::exportbmp(x, p, 0); }},
      {"out.tga", imageio::exporttga},
      {"out.png", imageio::exportpng},
  };
  const std::vector<std::uint8_t> old{'o', 'l', 'd'};
  for (const auto& entry : exports) {
    const char* const name = entry.first;
    const auto exportTo = entry.second;
    const std::string path = file(name);
    // Each path first holds three known bytes. After a refused export, comparing against these
    // bytes shows the file was left alone.
    imageio_test::writeBytes(path, old);
    ::chmod(path.c_str(), 0444);
    // The export raises an error whose text names the path and the reason. The test fixes that
    // exact text.
    EXPECT_EQ(test_helpers::errorOf([&] { exportTo(*t, path); }),
              "Cannot create file \"" + path + "\". Permission denied");
    EXPECT_EQ(readBytes(path), old) << name;
    // Once writable again, the same export replaces it.
    ::chmod(path.c_str(), 0644);
    exportTo(*t, path);
    EXPECT_NE(readBytes(path), old) << name;
  }
  EXPECT_TRUE(dlg.messages().empty());
  // Afterwards the test folder holds just the three output files, so no export leaves a side file
  // behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 3);
}

}  // namespace

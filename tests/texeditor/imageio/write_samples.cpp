// Writes one file of each export kind into a folder, with the pixels each
// must show beside it (name.rgba: R, G, B, A per pixel, top row first), for a
// reader that shares no code with ours to check.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/texeditor/imageio/textures.h"
#include "texeditor/imageio/image_export.h"

namespace {

using bitmap::PixelFormat;

// Writes path.rgba with four bytes per pixel, rows in bitmap order from y 0. With alpha set, all
// three colour bytes take the pixel's alpha, matching an alpha export. keepAlpha puts the alpha in
// the fourth byte, which otherwise stays 255. Palette entries are read as R, G, B, A bytes.
void expect(const std::string& path, const txd::Ttxdimagepack& t, bool alpha, bool keepAlpha) {
  std::vector<std::uint8_t> out;
  for (int y = 0; y < t.bitmap.height(); ++y)
    for (int x = 0; x < t.bitmap.width(); ++x) {
      const std::uint32_t p = t.bitmap.rawPixel(x, y);
      std::uint8_t r, g, b, a = 255;
      if (t.bitmap.pixelFormat() == PixelFormat::Bit8) {
        const std::uint8_t* e = &t.palette[4 * p];
        r = e[0], g = e[1], b = e[2];
        if (alpha) r = g = b = e[3];
        if (keepAlpha) a = e[3];
      } else if (t.bitmap.pixelFormat() == PixelFormat::Bit16) {
        // A4R4G4B4; four bits widen to eight by repeating them.
        r = static_cast<std::uint8_t>(((p >> 8) & 0xF) * 0x11), g = static_cast<std::uint8_t>(((p >> 4) & 0xF) * 0x11),
        b = static_cast<std::uint8_t>((p & 0xF) * 0x11);
        // Four-bit values widen by repeating the nibble, so 0x3 becomes 0x33. The 16-bit branch
        // never reads keepAlpha, so its fourth byte always stays 255.
        if (alpha) r = g = b = static_cast<std::uint8_t>(((p >> 12) & 0xF) * 0x11);
      } else {
        // 32-bit stored pixels hold A, R, G and B from the top byte down.
        r = static_cast<std::uint8_t>(p >> 16), g = static_cast<std::uint8_t>(p >> 8), b = static_cast<std::uint8_t>(p);
        if (alpha) r = g = b = static_cast<std::uint8_t>(p >> 24);
        if (keepAlpha) a = static_cast<std::uint8_t>(p >> 24);
      }
      out.insert(out.end(), {r, g, b, a});
    }
  imageio_test::writeBytes(path + ".rgba", out);
}

}  // namespace

// Exits with 2 for wrong usage, with 1 if any export showed a dialog message, and with 0
// otherwise.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s folder\n", argv[0]);
    return 2;
  }
  dialogs::InstalledOkDialogs dlg;
  // argv[1] is taken without a trailing separator, and one is added here.
  const std::string dir = std::string(argv[1]) + "/";
  auto t32 = imageio_test::makeTexture(PixelFormat::Bit32, 16, 8, 1);
  auto t16 = imageio_test::makeTexture(PixelFormat::Bit16, 8, 4, 1);
  auto t8 = imageio_test::makeTexture(PixelFormat::Bit8, 12, 4);
  auto noalpha = imageio_test::makeTexture(PixelFormat::Bit32, 4, 4, 0);

  imageio::exportbmp(*t32, dir + "colour24.bmp", 0);
  expect(dir + "colour24.bmp", *t32, false, false);
  // Mode 1 asks for the alpha picture, so its reference file shows the alpha as grey.
  imageio::exportbmp(*t32, dir + "alpha24.bmp", 1);
  expect(dir + "alpha24.bmp", *t32, true, false);
  imageio::exportbmp(*t16, dir + "nibbles32.bmp", 0);
  expect(dir + "nibbles32.bmp", *t16, false, false);
  imageio::exportbmp(*t8, dir + "indexed8.bmp", 0);
  expect(dir + "indexed8.bmp", *t8, false, false);
  imageio::exporttga(*t32, dir + "texture32.tga");
  expect(dir + "texture32.tga", *t32, false, true);
  imageio::exporttga(*t8, dir + "palette32.tga");
  expect(dir + "palette32.tga", *t8, false, true);
  imageio::exportpng(*t32, dir + "alpha.png");
  expect(dir + "alpha.png", *t32, false, true);
  // This texture has hasalpha 0, so its reference file keeps every pixel opaque.
  imageio::exportpng(*noalpha, dir + "opaque.png");
  expect(dir + "opaque.png", *noalpha, false, false);
  return dlg.messages().empty() ? 0 : 1;
}

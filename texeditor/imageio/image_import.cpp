#include "texeditor/imageio/image_import.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

#include "platform/bitmap/bmp.h"
#include "platform/dialogs/dialogs.h"
#include "texeditor/imageio/dxt_compress.h"
#include "texeditor/imageio/flip_image.h"
#include "texeditor/imageio/png_file.h"
#include "texeditor/imageio/tga_reader.h"
#include "texeditor/imaging/pixel_formats.h"
#include "texeditor/imaging/pixel_words.h"
#include "texeditor/imaging/temp_file.h"
#include "texeditor/imaging/texture_sizes.h"
#include "texeditor/txd/paths.h"

namespace imageio {

using bitmap::PixelFormat;

namespace {

constexpr std::uint8_t kAlphaMode = 1;

// The two temporary pictures of the TGA and PNG imports: the colour under a
// name of this run's own, the alpha beside it under the name the TGA reader
// gives it. Both are removed when the import ends, however it ends.
struct TempPictures {
  TempPictures() : alpha(tgaalphapath(colourfile.path())) {}
  ~TempPictures() {
    std::error_code ec;
    std::filesystem::remove(alpha, ec);
  }
  TempPictures(const TempPictures&) = delete;
  TempPictures& operator=(const TempPictures&) = delete;

  const imaging::TempFile colourfile{"tessary-", "-test.bmp"};
  const std::string& colour = colourfile.path();
  const std::string alpha;
};

// The picture stretched to valid texture dimensions where it has others.
bitmap::Bitmap fitsize(const bitmap::Bitmap& picture) {
  int width = picture.width(), height = picture.height();
  if (!imaging::isvalidsize(width)) width = imaging::nearestsize;
  if (!imaging::isvalidsize(height)) height = imaging::nearestsize;
  if (width == picture.width() && height == picture.height()) return picture;
  bitmap::Bitmap stretched = picture;
  stretched.setSize(width, height);
  stretched.stretchDraw(0, 0, width, height, picture);
  return stretched;
}

// Puts the picture into the texture's bitmap of its own format.
void merge(txd::Ttxdimagepack& texture, bitmap::Bitmap& picture, std::uint8_t mode) {
  bitmap::Bitmap& target = texture.bitmap;
  const int width = picture.width(), height = picture.height();
  switch (target.pixelFormat()) {
    case PixelFormat::Bit8: {
      // The picture's indices replace the texture's; its palette gives the
      // alpha (mode 1: its red) or the colours of the entries it has.
      const auto& entries = picture.palette();
      for (std::size_t i = 0; i < std::min<std::size_t>(entries.size(), 256); ++i) {
        std::uint8_t* e = &texture.palette[4 * i];
        if (mode == kAlphaMode) {
          e[3] = entries[i].r;
        } else {
          e[0] = entries[i].r;
          e[1] = entries[i].g;
          e[2] = entries[i].b;
        }
      }
      target = picture;
      return;
    }
    case PixelFormat::Bit16:
      if (texture.layout16 != txd::Layout16::ByAlpha) {
        // Words of a stored layout are brought into the one written below,
        // so the channels the picture leaves keep their values.
        const txd::Layout16 written = texture.hasalpha == 0 ? txd::Layout16::R5G6B5 : txd::Layout16::A4R4G4B4;
        imaging::convertwords(target, texture.layout16, written);
        texture.layout16 = written;
      }
      if (texture.hasalpha == 0) {
        target.draw(0, 0, picture);
        return;
      }
      // A4R4G4B4: the top four bits of the picture's channels go into the
      // alpha nibble (its blue) or the colour nibbles.
      picture.setPixelFormat(PixelFormat::Bit32);
      for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = picture.scanLine(y);
        std::uint8_t* out = target.scanLine(y);
        for (int x = 0; x < width; ++x, in += 4, out += 2) {
          unsigned p = out[0] | (out[1] << 8);
          if (mode == kAlphaMode)
            p = ((in[0] >> 4) << 12) | (p & 0x0FFF);
          else
            p = (p & 0xF000) | ((in[2] >> 4) << 8) | ((in[1] >> 4) << 4) | (in[0] >> 4);
          out[0] = static_cast<std::uint8_t>(p);
          out[1] = static_cast<std::uint8_t>(p >> 8);
        }
      }
      return;
    case PixelFormat::Bit32:
      picture.setPixelFormat(PixelFormat::Bit32);
      for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = picture.scanLine(y);
        std::uint8_t* out = target.scanLine(y);
        for (int x = 0; x < width; ++x, in += 4, out += 4) {
          if (mode == kAlphaMode) {
            out[3] = in[0];
          } else {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
          }
        }
      }
      return;
    default:
      return;
  }
}

// Puts the picture (already of a valid size) into the texture, telling
// whether the texture took it (false after the 8-bit refusal).
bool takepicture(txd::Ttxdimagepack& texture, bitmap::Bitmap& picture, std::uint8_t mode) {
  if (texture.bitmap.pixelFormat() == PixelFormat::Bit8 && picture.pixelFormat() != PixelFormat::Bit8) {
    dialogs::current().plain(
        "bitmap must be 8 bit (256 colors), if you want to use different image format import a image from "
        "templates or add a new image using menu > image > new and use that one.");
    return false;
  }
  texture.bitmap.setSize(picture.width(), picture.height());
  merge(texture, picture, mode);
  // A colour-only import keeps the texture's alpha in the bitmap, so a
  // texture with alpha is compressed with it; otherwise the saved DXT data
  // would silently lose the alpha the picture still shows.
  const std::uint8_t alpha = (mode == kAlphaMode || texture.hasalpha == 1) ? 1 : 0;
  if (texture.dxt != 0) compressdxtimage(alpha, texture.dxt, texture.bitmap, texture.dxtdata);
  return true;
}

// importbmp, telling whether the texture took the picture.
bool importbmpfile(txd::Ttxdimagepack& texture, const std::string& path, std::uint8_t mode) {
  bitmap::Bitmap picture = fitsize(bitmap::loadBmpFile(path));
  return takepicture(texture, picture, mode);
}

// What an import may change of a texture, to put back when it fails.
class SavedPicture {
 public:
  explicit SavedPicture(const txd::Ttxdimagepack& texture)
      : bitmap_(texture.bitmap),
        palette_(texture.palette),
        dxtdata_(texture.dxtdata.data()),
        position_(texture.dxtdata.position()),
        dxt_(texture.dxt) {}
  void restore(txd::Ttxdimagepack& texture) const {
    texture.bitmap = bitmap_;
    texture.palette = palette_;
    texture.dxtdata.data() = dxtdata_;
    texture.dxtdata.seek(position_);
    texture.dxt = dxt_;
  }
  std::uint8_t dxt() const { return dxt_; }

 private:
  const bitmap::Bitmap bitmap_;
  const std::array<std::uint8_t, 1024> palette_;
  const std::vector<std::uint8_t> dxtdata_;
  const std::size_t position_;
  const std::uint8_t dxt_;
};

// The grey picture whose blue, green and red are the alpha of each pixel
// (or, with alpha false, the colour picture) of R, G, B, A pixels.
bitmap::Bitmap rgbapicture(int width, int height, const std::vector<std::uint8_t>& rgba, bool alpha) {
  bitmap::Bitmap picture(width, height, PixelFormat::Bit32);
  const std::uint8_t* in = rgba.data();
  for (int y = 0; y < height; ++y) {
    std::uint8_t* out = picture.scanLine(y);
    for (int x = 0; x < width; ++x, in += 4, out += 4) {
      if (alpha) {
        out[0] = out[1] = out[2] = in[3];
      } else {
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
      }
    }
  }
  return picture;
}

}  // namespace

bool importbmp(txd::Ttxdimagepack& texture, const std::string& path, std::uint8_t mode) {
  return importbmpfile(texture, path, mode);
}

bool importtga(txd::Ttxdimagepack& texture, const std::string& path) {
  TempPictures temp;
  bool wroteAlpha = false;
  if (!LoadTGA(path, temp.colour, true, &wroteAlpha)) return false;

  const SavedPicture saved(texture);
  try {
    bitmap::Bitmap picture = fitsize(bitmap::loadBmpFile(temp.colour));
    // The BMP imports leave the compression to the flip at the end.
    texture.dxt = 0;
    // The reader delivers the bottom row first and the flip at the end sets
    // the picture upright. The texture takes the picture's size and is
    // turned over first, so that what the import keeps of it (the alpha,
    // when the file has none) is turned back to the rows it was in.
    texture.bitmap.setSize(picture.width(), picture.height());
    fliprows(texture.bitmap);
    if (!takepicture(texture, picture, 0)) {
      // A texture that refuses the picture stays as it was.
      saved.restore(texture);
      return false;
    }
    if (texture.hasalpha == 1 && wroteAlpha) importbmpfile(texture, temp.alpha, kAlphaMode);
    texture.dxt = saved.dxt();
    flipimage(texture);
  } catch (...) {
    saved.restore(texture);
    throw;
  }
  return true;
}

bool importpng(txd::Ttxdimagepack& texture, const std::string& path) {
  PngImage png = loadPngFile(path);
  if (imaging::bitsperpixel(texture.bitmap.pixelFormat()) < 24) {
    dialogs::current().plain("PNG importing is only availible for 32 bit and dxt images.");
    return false;
  }
  if (png.colourtype != kPngRgbAlpha && png.colourtype != kPngRgb) {
    dialogs::current().plain("PNG image should be at least 24 bit (RGB), 32 bits (RGBA) is preffered.");
    return false;
  }
  TempPictures temp;
  bitmap::saveBmpFile(rgbapicture(png.width, png.height, png.rgba, false), temp.colour);
  if (!importbmpfile(texture, temp.colour, 0)) return false;
  if (texture.hasalpha == 1 && png.partialtransparency && png.colourtype == kPngRgbAlpha) {
    bitmap::saveBmpFile(rgbapicture(png.width, png.height, png.rgba, true), temp.alpha);
    importbmpfile(texture, temp.alpha, kAlphaMode);
  }
  return true;
}

bool importimage(txd::Ttxdimagepack& texture, const std::string& path, std::uint8_t mode) {
  const std::string ext = txd::lowerextension(path);
  if (ext == ".bmp") return importbmp(texture, path, mode);
  if (ext == ".tga") return importtga(texture, path);
  if (ext == ".png") return importpng(texture, path);
  return true;
}

}  // namespace imageio

#include "texeditor/imageio/image_export.h"

#include <vector>

#include "platform/bitmap/bmp.h"
#include "platform/dialogs/dialogs.h"
#include "platform/stream/file_io.h"
#include "platform/stream/memory_stream.h"
#include "texeditor/imageio/png_file.h"
#include "texeditor/imaging/pixel_formats.h"
#include "texeditor/imaging/pixel_words.h"
#include "texeditor/imaging/render_view.h"

namespace imageio {

using bitmap::PixelFormat;

void exportbmp(const txd::Ttxdimagepack& texture, const std::string& path, std::uint8_t mode) {
  // The mixed view is exported as the colour picture.
  bitmap::Bitmap picture;
  imaging::renderview(texture, picture, mode == 1 ? imaging::ViewAlpha : imaging::ViewImage);
  switch (texture.bitmap.pixelFormat()) {
    case PixelFormat::Bit16: picture.setPixelFormat(PixelFormat::Bit32); break;
    case PixelFormat::Bit32: picture.setPixelFormat(PixelFormat::Bit24); break;
    default: break;
  }
  stream::writeFileAtomic(path, bitmap::writeBmp(picture), stream::ProtectedTarget::Refuse);
}

void exporttga(const txd::Ttxdimagepack& texture, const std::string& path) {
  const bitmap::Bitmap& source = texture.bitmap;
  const int width = source.width(), height = source.height();
  stream::MemoryStream out;
  const std::uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                   static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(width >> 8),
                                   static_cast<std::uint8_t>(height), static_cast<std::uint8_t>(height >> 8),
                                   32, 0};
  out.write(header, sizeof header);

  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> row(rowBytes);
  const PixelFormat format = source.pixelFormat();
  // Pictures whose pixels are not taken one by one below are converted by
  // the bitmap: R5G6B5 words, and formats textures never have.
  bitmap::Bitmap converted;
  const txd::Layout16 layout = txd::wordlayout(texture);
  const bool words = format == PixelFormat::Bit16 && layout != txd::Layout16::R5G6B5;
  if (format != PixelFormat::Bit32 && format != PixelFormat::Bit8 && !words) {
    converted = bitmap::Bitmap(width, height, PixelFormat::Bit32);
    converted.draw(0, 0, source);
  }
  const bitmap::Bitmap& pixels = converted.empty() ? source : converted;

  for (int y = height - 1; y >= 0; --y) {
    const std::uint8_t* in = pixels.scanLine(y);
    std::uint8_t* o = row.data();
    for (int x = 0; x < width; ++x, o += 4) {
      if (pixels.pixelFormat() == PixelFormat::Bit8) {
        const std::uint8_t* entry = &texture.palette[4u * in[x]];
        o[0] = entry[2];
        o[1] = entry[1];
        o[2] = entry[0];
        o[3] = entry[3];
      } else if (pixels.pixelFormat() == PixelFormat::Bit16) {
        const bitmap::Color c = imaging::decodeword(in[2 * x] | (in[2 * x + 1] << 8), layout);
        o[0] = c.b;
        o[1] = c.g;
        o[2] = c.r;
        o[3] = c.a;
      } else {
        for (int i = 0; i < 4; ++i) o[i] = in[4 * x + i];
        // The bitmap's conversion of R5G6B5 words leaves alpha 0.
      }
    }
    out.write(row.data(), rowBytes);
  }
  stream::writeFileAtomic(path, out.data(), stream::ProtectedTarget::Refuse);
}

void exportpng(const txd::Ttxdimagepack& texture, const std::string& path) {
  if (imaging::bitsperpixel(texture.bitmap.pixelFormat()) < 24) {
    dialogs::current().plain("this picture cannot be exported to PNG, only DXT and 32 bit images can be exported to png.");
    return;
  }
  bitmap::Bitmap picture = texture.bitmap;
  picture.setPixelFormat(PixelFormat::Bit32);
  const int width = picture.width(), height = picture.height();
  const bool alpha = texture.hasalpha == 1;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
  std::uint8_t* o = rgba.data();
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* in = picture.scanLine(y);
    for (int x = 0; x < width; ++x, in += 4, o += 4) {
      o[0] = in[2];
      o[1] = in[1];
      o[2] = in[0];
      o[3] = alpha ? in[3] : 255;
    }
  }
  savePngFile(width, height, rgba, path);
}

}  // namespace imageio

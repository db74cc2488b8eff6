#include "texeditor/imaging/render_view.h"

#include <vector>

#include "texeditor/imaging/pixel_rows.h"
#include "texeditor/imaging/pixel_words.h"

namespace imaging {

using bitmap::Bitmap;
using bitmap::Color;
using bitmap::PixelFormat;

std::uint8_t scalebyalpha(std::uint8_t c, std::uint8_t a) {
  return static_cast<std::uint8_t>(unsigned(c) * unsigned(a) / 255u);
}

namespace {

// Gives the 8-bit target a palette from the texture's R, G, B, A entries
// (each grey from A when alpha is asked for) and the texture's indices.
void renderIndexed(const txd::Ttxdimagepack& texture, Bitmap& target, bool alpha) {
  std::vector<Color> palette(256);
  for (std::size_t i = 0; i < 256; ++i) {
    const std::uint8_t* e = &texture.palette[4 * i];
    palette[i] = alpha ? Color{e[3], e[3], e[3], 0} : Color{e[0], e[1], e[2], 0};
  }
  target.setPalette(palette);
  rawpixelcopy(texture.bitmap, target, 0, 0);
}

// Rebuilds a 32-bit target from the texture's 16-bit words: B, G, R from
// `channels`(word), the fourth byte 0.
template <class Channels>
void renderWords(const Bitmap& words, Bitmap& target, Channels channels) {
  target = Bitmap(words.width(), words.height(), PixelFormat::Bit32);
  for (int y = 0; y < words.height(); ++y) {
    const std::uint8_t* src = words.scanLine(y);
    std::uint8_t* dst = target.scanLine(y);
    for (int x = 0; x < words.width(); ++x) {
      unsigned p = src[2 * x] | (src[2 * x + 1] << 8);
      Color c = channels(p);
      dst[4 * x] = c.b;
      dst[4 * x + 1] = c.g;
      dst[4 * x + 2] = c.r;
    }
  }
}

// Changes B, G, R of every 32-bit pixel by `f`(b, g, r, a); A stays.
template <class F>
void eachPixel32(Bitmap& target, F f) {
  for (int y = 0; y < target.height(); ++y) {
    std::uint8_t* p = target.scanLine(y);
    for (int x = 0; x < target.width(); ++x, p += 4) f(p[0], p[1], p[2], p[3]);
  }
}

}  // namespace

void renderview(const txd::Ttxdimagepack& texture, Bitmap& target, int mode) {
  const Bitmap& source = texture.bitmap;
  // A bitmap of the texture's size and format with the texture's picture
  // drawn onto it is the texture's bitmap itself.
  target = source;
  const PixelFormat format = source.pixelFormat();

  if (mode == ViewMixed && format == PixelFormat::Bit32) {
    // Every product once, instead of three divisions per pixel.
    static const std::vector<std::uint8_t> scaled = [] {
      std::vector<std::uint8_t> t(256 * 256);
      for (unsigned a = 0; a < 256; ++a)
        for (unsigned c = 0; c < 256; ++c) t[a * 256 + c] = scalebyalpha(std::uint8_t(c), std::uint8_t(a));
      return t;
    }();
    eachPixel32(target, [](std::uint8_t& b, std::uint8_t& g, std::uint8_t& r, std::uint8_t a) {
      const std::uint8_t* row = &scaled[a * 256u];
      b = row[b];
      g = row[g];
      r = row[r];
    });
    return;
  }

  if (mode == ViewAlpha) {
    switch (format) {
      case PixelFormat::Bit8: renderIndexed(texture, target, true); break;
      case PixelFormat::Bit16: {
        // The alpha the layout holds; layouts without alpha are opaque.
        const txd::Layout16 layout = txd::wordlayout(texture);
        renderWords(source, target, [layout](unsigned p) {
          const std::uint8_t v = decodeword(p, layout).a;
          return Color{v, v, v, 0};
        });
        break;
      }
      case PixelFormat::Bit32:
        eachPixel32(target, [](std::uint8_t& b, std::uint8_t& g, std::uint8_t& r, std::uint8_t a) { b = g = r = a; });
        break;
      default: break;
    }
    return;
  }

  switch (format) {
    case PixelFormat::Bit8: renderIndexed(texture, target, false); break;
    case PixelFormat::Bit16: {
      // R5G6B5 words are the bitmap's own 16-bit pixels; the other layouts
      // are decoded into 32 bits.
      const txd::Layout16 layout = txd::wordlayout(texture);
      if (layout != txd::Layout16::R5G6B5)
        renderWords(source, target, [layout](unsigned p) { return decodeword(p, layout); });
      break;
    }
    default: break;
  }
}

}  // namespace imaging

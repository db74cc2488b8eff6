#include "texeditor/imaging/pixel_words.h"

#include "platform/bitmap/pixel_codec.h"

namespace imaging {

using bitmap::detail::widen5;
using bitmap::detail::widen6;
using txd::Layout16;

namespace {
constexpr std::uint8_t widen1(unsigned v) { return v ? 255 : 0; }
constexpr std::uint8_t widen4(unsigned v) { return static_cast<std::uint8_t>((v << 4) | v); }
}  // namespace

bitmap::Color decodeword(unsigned w, Layout16 layout) {
  switch (layout) {
    case Layout16::A1R5G5B5:
      return {widen5((w >> 10) & 31), widen5((w >> 5) & 31), widen5(w & 31), widen1((w >> 15) & 1)};
    case Layout16::X1R5G5B5: return {widen5((w >> 10) & 31), widen5((w >> 5) & 31), widen5(w & 31), 255};
    case Layout16::A4R4G4B4:
      return {widen4((w >> 8) & 15), widen4((w >> 4) & 15), widen4(w & 15), widen4((w >> 12) & 15)};
    case Layout16::R5G6B5:
    case Layout16::ByAlpha: break;
  }
  return {widen5((w >> 11) & 31), widen6((w >> 5) & 63), widen5(w & 31), 255};
}

std::uint16_t encodeword(bitmap::Color c, Layout16 layout) {
  unsigned w = 0;
  switch (layout) {
    case Layout16::A1R5G5B5: w = ((c.a >> 7) << 15) | ((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3); break;
    case Layout16::X1R5G5B5: w = ((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3); break;
    case Layout16::A4R4G4B4: w = ((c.a >> 4) << 12) | ((c.r >> 4) << 8) | ((c.g >> 4) << 4) | (c.b >> 4); break;
    case Layout16::R5G6B5:
    case Layout16::ByAlpha: w = ((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3); break;
  }
  return static_cast<std::uint16_t>(w);
}

void convertwords(bitmap::Bitmap& words, Layout16 from, Layout16 to) {
  if (from == to || words.pixelFormat() != bitmap::PixelFormat::Bit16) return;
  for (int y = 0; y < words.height(); ++y) {
    std::uint8_t* p = words.scanLine(y);
    for (int x = 0; x < words.width(); ++x, p += 2) {
      const std::uint16_t w = encodeword(decodeword(p[0] | (p[1] << 8), from), to);
      p[0] = static_cast<std::uint8_t>(w);
      p[1] = static_cast<std::uint8_t>(w >> 8);
    }
  }
}

}  // namespace imaging

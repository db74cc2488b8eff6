#pragma once
// A DXT1 and DXT3 block decoder written from the format's description,
// sharing nothing with libsquish, and hand-made DXT1 blocks: the tests of
// carrying DXT1 data into DXT3 compare what both decode to.

#include <array>
#include <cstdint>
#include <vector>

namespace dxtref {

using Texel = std::array<int, 4>;  // R, G, B, A
using Block = std::array<Texel, 16>;

inline std::array<int, 3> widen565(std::uint16_t w) {
  const int r = w >> 11, g = (w >> 5) & 0x3F, b = w & 0x1F;
  return {(r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2)};
}

// The four colours of a colour block; DXT1 blocks whose first word is not
// the larger have three colours and transparent black.
inline std::array<Texel, 4> colours(const std::uint8_t* b, bool dxt1) {
  const std::uint16_t c0 = static_cast<std::uint16_t>(b[0] | b[1] << 8);
  const std::uint16_t c1 = static_cast<std::uint16_t>(b[2] | b[3] << 8);
  const auto e0 = widen565(c0), e1 = widen565(c1);
  std::array<Texel, 4> out{};
  for (int c = 0; c < 3; ++c) {
    out[0][c] = e0[c];
    out[1][c] = e1[c];
    if (dxt1 && c0 <= c1) {
      out[2][c] = (e0[c] + e1[c]) / 2;
      out[3][c] = 0;
    } else {
      out[2][c] = (2 * e0[c] + e1[c]) / 3;
      out[3][c] = (e0[c] + 2 * e1[c]) / 3;
    }
  }
  for (int k = 0; k < 4; ++k) out[k][3] = 255;
  if (dxt1 && c0 <= c1) out[3][3] = 0;
  return out;
}

inline Block colourBlock(const std::uint8_t* b, bool dxt1) {
  const std::array<Texel, 4> palette = colours(b, dxt1);
  Block out{};
  for (int i = 0; i < 16; ++i) out[i] = palette[(b[4 + i / 4] >> (2 * (i % 4))) & 3];
  return out;
}

// A DXT1 block with alpha.
inline Block decodeDxt1(const std::uint8_t* b) { return colourBlock(b, true); }

// A DXT3 block: 4 bits of alpha per pixel, then a colour block read with
// four colours whatever its words.
inline Block decodeDxt3(const std::uint8_t* b) {
  Block out = colourBlock(b + 8, false);
  for (int i = 0; i < 16; ++i) out[i][3] = ((b[i / 2] >> (4 * (i % 2))) & 0xF) * 17;
  return out;
}

// An 8-byte DXT1 block of two colour words and sixteen 2-bit indices, the
// first pixel's index first.
inline std::array<std::uint8_t, 8> dxt1Block(std::uint16_t c0, std::uint16_t c1, const std::array<int, 16>& index) {
  std::array<std::uint8_t, 8> b{static_cast<std::uint8_t>(c0), static_cast<std::uint8_t>(c0 >> 8),
                                static_cast<std::uint8_t>(c1), static_cast<std::uint8_t>(c1 >> 8)};
  for (int i = 0; i < 16; ++i) b[4 + i / 4] = static_cast<std::uint8_t>(b[4 + i / 4] | (index[i] & 3) << (2 * (i % 4)));
  return b;
}

}  // namespace dxtref

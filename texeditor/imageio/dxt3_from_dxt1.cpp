#include "texeditor/imageio/dxt3_from_dxt1.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/dxt/dxt.h"
#include "platform/stream/memory_stream.h"

namespace imageio {
namespace {

constexpr std::size_t kDxt1Block = 8;
constexpr std::size_t kDxt3Block = 16;
constexpr unsigned kTransparent = 3;  // index of a 3-colour block's transparent black
constexpr unsigned kMidpoint = 2;     // index of a 3-colour block's midpoint

using Rgb = std::array<int, 3>;

// The 8-bit channels of a 5:6:5 colour word, widened as decoders do.
Rgb widen(std::uint16_t word) {
  const int r = word >> 11, g = (word >> 5) & 0x3F, b = word & 0x1F;
  return {(r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2)};
}

int distance(const Rgb& a, const Rgb& b) {
  int d = 0;
  for (int c = 0; c < 3; ++c) d += (a[c] - b[c]) * (a[c] - b[c]);
  return d;
}

// The pixels of one block: their colours and alpha as the DXT1 block shows
// them, and which of them lie inside the picture.
struct Texels {
  std::array<Rgb, 16> colour{};
  std::array<bool, 16> visible{};  // inside the picture and not transparent
  std::array<bool, 16> inside{};
  int width = 4, height = 4;       // the part of the block inside the picture
};

// A colour block in 4-colour mode: the endpoints (first larger) and the
// index of each pixel.
struct ColourBlock {
  std::uint16_t c0 = 0, c1 = 0;
  std::uint32_t indices = 0;
};

// Endpoints that a decoder can only read in 4-colour mode, whatever mode it
// gives DXT3 blocks: the first word larger than the second. Equal words stand
// for one colour, which keeps its place and gets black (or, for black, the
// smallest other word) beside it.
std::pair<std::uint16_t, std::uint16_t> fourcolour(std::uint16_t a, std::uint16_t b) {
  if (a < b) std::swap(a, b);
  if (a == b) {
    if (a == 0) return {1, 0};
    return {a, 0};
  }
  return {a, b};
}

// The block with these endpoints whose pixels each take the colour nearest
// to theirs; pixels that do not show take the one nearest to black.
ColourBlock fitindices(std::uint16_t a, std::uint16_t b, const Texels& t) {
  ColourBlock out;
  std::tie(out.c0, out.c1) = fourcolour(a, b);
  const Rgb e0 = widen(out.c0), e1 = widen(out.c1);
  std::array<Rgb, 4> palette{e0, e1, Rgb{}, Rgb{}};
  for (int c = 0; c < 3; ++c) {
    palette[2][c] = (2 * e0[c] + e1[c]) / 3;
    palette[3][c] = (e0[c] + 2 * e1[c]) / 3;
  }
  for (unsigned i = 0; i < 16; ++i) {
    const Rgb target = t.visible[i] ? t.colour[i] : Rgb{};
    unsigned best = 0;
    for (unsigned k = 1; k < 4; ++k)
      if (distance(palette[k], target) < distance(palette[best], target)) best = k;
    out.indices |= best << (2 * i);
  }
  return out;
}

void storecolour(const ColourBlock& block, std::uint8_t* out) {
  stream::storeU16(out, block.c0);
  stream::storeU16(out + 2, block.c1);
  stream::storeU32(out + 4, block.indices);
}

// How far a DXT3 block decodes from the pixels: the squared error of the
// visible pixels first, then how far the hidden ones are from black.
std::pair<long, long> error(const std::uint8_t* block, const Texels& t) {
  std::uint8_t bgra[64];
  dxt::decompressImage(block, kDxt3Block, 4, 4, 3, true, bgra);
  long visible = 0, hidden = 0;
  for (unsigned i = 0; i < 16; ++i) {
    if (!t.inside[i]) continue;
    const Rgb shown{bgra[4 * i + 2], bgra[4 * i + 1], bgra[4 * i]};
    if (t.visible[i]) visible += distance(shown, t.colour[i]);
    else hidden += distance(shown, Rgb{});
  }
  return {visible, hidden};
}

// The endpoints libdxt fits to the visible pixels of the block.
std::pair<std::uint16_t, std::uint16_t> refit(const Texels& t) {
  std::array<std::uint8_t, 64> bgra{};
  Rgb filler{};
  for (unsigned i = 0; i < 16; ++i)
    if (t.visible[i]) filler = t.colour[i];
  for (int y = 0; y < t.height; ++y)
    for (int x = 0; x < t.width; ++x) {
      const unsigned i = static_cast<unsigned>(y * 4 + x);
      // Pixels that do not show carry a visible pixel's colour, so that even
      // their small weight pulls the fit nowhere else.
      const Rgb& c = t.visible[i] ? t.colour[i] : filler;
      std::uint8_t* p = &bgra[static_cast<std::size_t>(y * t.width + x) * 4];
      p[0] = static_cast<std::uint8_t>(c[2]);
      p[1] = static_cast<std::uint8_t>(c[1]);
      p[2] = static_cast<std::uint8_t>(c[0]);
      p[3] = t.visible[i] ? 255 : 0;
    }
  std::uint8_t block[kDxt3Block];
  dxt::compressImage(bgra.data(), t.width, t.height, 3, true, block, 1);
  return {stream::loadU16(block + 8), stream::loadU16(block + 10)};
}

void transcodeblock(const std::uint8_t* in, std::uint8_t* out, int width, int height) {
  const std::uint16_t c0 = stream::loadU16(in), c1 = stream::loadU16(in + 2);
  const std::uint32_t indices = stream::loadU32(in + 4);
  const bool threecolour = c0 <= c1;
  std::uint64_t alpha = 0;
  for (unsigned i = 0; i < 16; ++i) {
    const bool transparent = threecolour && ((indices >> (2 * i)) & 3) == kTransparent;
    if (!transparent) alpha |= std::uint64_t{0xF} << (4 * i);
  }
  stream::storeU32(out, static_cast<std::uint32_t>(alpha));
  stream::storeU32(out + 4, static_cast<std::uint32_t>(alpha >> 32));
  if (!threecolour) {
    // Opaque and read alike by DXT1 and DXT3.
    std::memcpy(out + 8, in, kDxt1Block);
    return;
  }

  // The pixels as the library shows the DXT1 block.
  std::uint8_t shown[64];
  dxt::decompressImage(in, kDxt1Block, 4, 4, 1, true, shown);
  Texels t;
  t.width = width;
  t.height = height;
  bool midpoint = false, uses0 = false, uses1 = false;
  for (unsigned i = 0; i < 16; ++i) {
    const unsigned index = (indices >> (2 * i)) & 3;
    t.inside[i] = static_cast<int>(i % 4) < width && static_cast<int>(i / 4) < height;
    t.visible[i] = t.inside[i] && index != kTransparent;
    if (!t.visible[i]) continue;
    t.colour[i] = {shown[4 * i + 2], shown[4 * i + 1], shown[4 * i]};
    uses0 |= index == 0;
    uses1 |= index == 1;
    midpoint |= index == kMidpoint;
  }
  // Equal endpoints make the midpoint their own colour.
  if (c0 == c1) midpoint = false;

  // Candidate endpoints; the one that decodes nearest to the pixels wins.
  // Without midpoint pixels the first is exact, and the second, for blocks
  // of at most one colour, makes the transparent pixels black as well.
  std::array<std::pair<std::uint16_t, std::uint16_t>, 2> candidates{{{c0, c1}}};
  std::size_t count = 1;
  if (midpoint) candidates[count++] = refit(t);
  else if (!(uses0 && uses1)) candidates[count++] = {uses0 ? c0 : uses1 ? c1 : 0, 0};
  std::pair<long, long> best{};
  for (std::size_t k = 0; k < count; ++k) {
    std::uint8_t block[kDxt3Block];
    std::memcpy(block, out, 8);
    storecolour(fitindices(candidates[k].first, candidates[k].second, t), block + 8);
    const std::pair<long, long> e = error(block, t);
    if (k == 0 || e < best) {
      best = e;
      std::memcpy(out + 8, block + 8, kDxt1Block);
    }
  }
}

}  // namespace

std::vector<std::uint8_t> dxt3fromdxt1(const std::uint8_t* data, std::size_t size, int width, int height) {
  if (width <= 0 || height <= 0) return {};
  const int across = (width + 3) / 4, down = (height + 3) / 4;
  std::vector<std::uint8_t> out(static_cast<std::size_t>(across) * static_cast<std::size_t>(down) * kDxt3Block);
  for (int by = 0; by < down; ++by)
    for (int bx = 0; bx < across; ++bx) {
      const std::size_t block = static_cast<std::size_t>(by) * static_cast<std::size_t>(across) +
                                static_cast<std::size_t>(bx);
      // Blocks the data lacks read as all-zero blocks, as the decoder has them.
      std::uint8_t in[kDxt1Block] = {};
      if (block * kDxt1Block < size)
        std::memcpy(in, data + block * kDxt1Block, std::min(kDxt1Block, size - block * kDxt1Block));
      transcodeblock(in, out.data() + block * kDxt3Block, std::min(4, width - bx * 4), std::min(4, height - by * 4));
    }
  return out;
}

}  // namespace imageio

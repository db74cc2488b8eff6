#pragma once
// Records and hand-made texture natives for the tests.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dxt/dxt.h"
#include "platform/stream/memory_stream.h"
#include "texeditor/txd/texture_native.h"
#include "texeditor/txd/txd_image_pack.h"

namespace txdtest {

using bitmap::PixelFormat;

// A bitmap of this format whose every pixel byte differs from its neighbours.
inline bitmap::Bitmap patterned(int w, int h, PixelFormat format) {
  bitmap::Bitmap b(w, h, format);
  const std::size_t n = b.rowBytes();
  for (int y = 0; y < h; ++y)
    for (std::size_t i = 0; i < n; ++i) b.scanLine(y)[i] = static_cast<std::uint8_t>(y * 37 + i * 11 + 5);
  return b;
}

// dxt 0: an uncompressed record of the format; dxt 1 or 3: a 32-bit record
// with its compressed form.
inline std::unique_ptr<txd::Ttxdimagepack> makeRecord(PixelFormat format, int w, int h, std::uint8_t dxt,
                                                      std::uint8_t hasalpha) {
  auto t = std::make_unique<txd::Ttxdimagepack>();
  t->texturename = "brick_wall";
  t->alphaname = "brick_mask";
  t->hasalpha = hasalpha;
  t->dxt = dxt;
  t->mipmapcount = 7;
  t->bitmap = patterned(w, h, dxt ? PixelFormat::Bit32 : format);
  for (std::size_t i = 0; i < t->palette.size(); ++i) t->palette[i] = static_cast<std::uint8_t>(255 - i % 251);
  if (dxt) {
    auto blocks = dxt::compressPicture(t->bitmap.bits().data(), w, h, dxt, hasalpha != 0);
    // The record holds the picture its data decodes to, as after an import.
    auto pixels = dxt::decompressPicture(blocks.data(), blocks.size(), w, h, dxt, hasalpha != 0);
    for (int y = 0; y < h; ++y)
      std::copy_n(pixels.data() + std::size_t(y) * w * 4, std::size_t(w) * 4, t->bitmap.scanLine(y));
    t->dxtdata = stream::MemoryStream(std::move(blocks));
  }
  return t;
}

// The bytes of a texture native written with count 0.
inline std::vector<std::uint8_t> written(const txd::Ttxdimagepack& t, std::uint32_t version) {
  stream::MemoryStream s;
  txd::writetexturenative(t, s, 0, version);
  return s.take();
}

inline std::uint32_t u32(const std::vector<std::uint8_t>& b, std::size_t at) { return stream::loadU32(b.data() + at); }
inline std::uint16_t u16(const std::vector<std::uint8_t>& b, std::size_t at) { return stream::loadU16(b.data() + at); }

// A hand-made texture native header (124 bytes) with the fields the reader
// looks at; callers append data_size, data and levels.
struct RawHeader {
  std::string name = "tex";
  std::string alpha;
  std::uint32_t alphaUsed = 0;
  std::uint16_t width = 4, height = 4;
  std::uint8_t bits = 32, mipmaps = 1, compression = 0;

  std::vector<std::uint8_t> bytes() const {
    std::vector<std::uint8_t> b(124, 0);
    stream::storeU32(b.data() + 0, 3);
    stream::storeU32(b.data() + 12, 0x15);
    std::copy(name.begin(), name.end(), b.begin() + 44);
    std::copy(alpha.begin(), alpha.end(), b.begin() + 76);
    stream::storeU32(b.data() + 112, alphaUsed);
    stream::storeU16(b.data() + 116, width);
    stream::storeU16(b.data() + 118, height);
    b[120] = bits;
    b[121] = mipmaps;
    b[122] = 4;
    b[123] = compression;
    return b;
  }
};

inline void append(std::vector<std::uint8_t>& to, const std::vector<std::uint8_t>& more) {
  to.insert(to.end(), more.begin(), more.end());
}
inline void appendU32(std::vector<std::uint8_t>& to, std::uint32_t v) {
  std::uint8_t b[4];
  stream::storeU32(b, v);
  to.insert(to.end(), b, b + 4);
}

}  // namespace txdtest

// Block loops over libsquish: the pixels are moved between the B,G,R,A
// picture and libsquish's R,G,B,A blocks here, so that edge blocks of pictures
// whose size is not a multiple of 4 never touch memory outside the picture.

#include <squish.h>

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/dxt/dxt.h"

namespace {

bool isDxt1(int compression) { return compression != 3 && compression != 5; }
std::size_t blockBytes(int compression) { return isDxt1(compression) ? 8 : 16; }
int squishKind(int compression) {
  return compression == 3 ? squish::kDxt3 : compression == 5 ? squish::kDxt5 : squish::kDxt1;
}
int blocksAcross(int pixels) { return pixels > 0 ? (pixels + 3) / 4 : 0; }

// libsquish's flags for compressing blocks of this kind. With alpha, DXT3 and
// DXT5 fit each block's colours weighted by the pixels' alpha: a transparent
// pixel's colour does not show, and an unweighted fit lets the black of
// cut-out parts pull the colours of the visible pixels beside them. DXT1 needs
// no weights: libsquish already leaves the pixels it stores transparent out of
// the fit, and every other pixel shows fully opaque.
int squishCompressFlags(int compression, bool alpha) {
  int flags = squishKind(compression) | squish::kColourClusterFit;
  if (alpha && !isDxt1(compression)) flags |= squish::kWeightColourByAlpha;
  return flags;
}

// Pictures below this many blocks are compressed on the calling thread: a
// thread costs more than it saves there.
constexpr long kBlocksPerThreadMinimum = 256;

struct Picture {
  const std::uint8_t* bgra;
  int width;
  int height;
  int compression;
  bool alpha;
  std::uint8_t* out;
};

void compressRows(const Picture& p, int firstRow, int endRow) {
  const int across = blocksAcross(p.width);
  const std::size_t bytes = blockBytes(p.compression);
  const int flags = squishCompressFlags(p.compression, p.alpha);
  const std::size_t stride = static_cast<std::size_t>(p.width) * 4;
  std::uint8_t rgba[64];
  for (int by = firstRow; by < endRow; ++by) {
    for (int bx = 0; bx < across; ++bx) {
      int mask = 0;
      std::memset(rgba, 0, sizeof rgba);
      for (int py = 0; py < 4; ++py) {
        const int y = by * 4 + py;
        if (y >= p.height) break;
        for (int px = 0; px < 4; ++px) {
          const int x = bx * 4 + px;
          if (x >= p.width) break;
          const std::uint8_t* src = p.bgra + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 4;
          std::uint8_t* dst = rgba + (py * 4 + px) * 4;
          dst[0] = src[2];
          dst[1] = src[1];
          dst[2] = src[0];
          dst[3] = p.alpha ? src[3] : 255;
          mask |= 1 << (py * 4 + px);
        }
      }
      std::uint8_t* block = p.out + (static_cast<std::size_t>(by) * across + bx) * bytes;
      squish::CompressMasked(rgba, mask, block, flags);
    }
  }
}

}  // namespace

size_t dxt_storage_size(int width, int height, int compression) {
  return static_cast<std::size_t>(blocksAcross(width)) * static_cast<std::size_t>(blocksAcross(height)) *
         blockBytes(compression);
}

void dxt_compress_image(const std::uint8_t* bgra, int width, int height, int compression, int alpha,
                        std::uint8_t* out, unsigned threads) {
  if (width <= 0 || height <= 0) return;
  const Picture p{bgra, width, height, compression, alpha != 0, out};
  const int rows = blocksAcross(height);
  if (threads == 0) {
    const long blocks = static_cast<long>(rows) * blocksAcross(width);
    threads = blocks < kBlocksPerThreadMinimum ? 1 : std::max(1u, std::thread::hardware_concurrency());
  }
  threads = std::min<unsigned>(threads, static_cast<unsigned>(rows));
  if (threads <= 1) {
    compressRows(p, 0, rows);
    return;
  }
  // Each thread takes one run of block rows; the runs are disjoint, so are
  // the parts of `out` they write.
  std::vector<std::thread> workers;
  workers.reserve(threads - 1);
  int first = 0;
  for (unsigned t = 0; t < threads; ++t) {
    const int end = static_cast<int>(static_cast<long>(rows) * (t + 1) / threads);
    if (t + 1 == threads) {
      compressRows(p, first, end);
    } else {
      workers.emplace_back(compressRows, std::cref(p), first, end);
    }
    first = end;
  }
  for (auto& w : workers) w.join();
}

void dxt_decompress_image(const std::uint8_t* data, std::size_t size, int width, int height, int compression,
                          int alpha, std::uint8_t* bgra) {
  if (width <= 0 || height <= 0) return;
  const int across = blocksAcross(width);
  const int down = blocksAcross(height);
  const std::size_t bytes = blockBytes(compression);
  const int flags = squishKind(compression);
  // DXT1 without alpha shows its transparent colour as opaque black.
  const bool opaque = !alpha && isDxt1(compression);
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  std::uint8_t decoded[64];
  // Blocks beyond the data decode as an all-zero block: decoded once.
  std::uint8_t zeroDecoded[64];
  const std::uint8_t zeroBlock[16] = {};
  squish::Decompress(zeroDecoded, zeroBlock, flags);
  std::uint8_t partial[16];
  for (int by = 0; by < down; ++by) {
    for (int bx = 0; bx < across; ++bx) {
      const std::size_t offset = (static_cast<std::size_t>(by) * across + bx) * bytes;
      const std::uint8_t* rgba = decoded;
      if (offset + bytes <= size) {
        squish::Decompress(decoded, data + offset, flags);
      } else if (offset < size) {
        std::memset(partial, 0, sizeof partial);
        std::memcpy(partial, data + offset, size - offset);
        squish::Decompress(decoded, partial, flags);
      } else {
        rgba = zeroDecoded;
      }
      for (int py = 0; py < 4; ++py) {
        const int y = by * 4 + py;
        if (y >= height) break;
        const int w = std::min(4, width - bx * 4);
        std::uint8_t* dst = bgra + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(bx) * 16;
        const std::uint8_t* src = rgba + py * 16;
        for (int px = 0; px < w; ++px, dst += 4, src += 4) {
          dst[0] = src[2];
          dst[1] = src[1];
          dst[2] = src[0];
          dst[3] = opaque ? 255 : src[3];
        }
      }
    }
  }
}

#ifndef DXT_H
#define DXT_H
/* libdxt: DXT1, DXT3 and DXT5 (S3TC) block compression of 32-bit pictures
 * whose pixels are 4 bytes B, G, R, A, top row first, rows without gaps.
 *
 * The library exports plain C names. Its three calls (dxt_about,
 * dxt_compress, dxt_decompress) take every value through a pointer, in the
 * order width, height, depth, compression, alpha, size, buffer. The calls
 * below them work on plain arguments and size nothing themselves; C++ callers
 * use the wrappers in namespace dxt at the end, which size every buffer.
 *
 * Rules shared by all calls:
 * - compression 3 is DXT3, 5 is DXT5; any other value is DXT1.
 * - alpha when compressing: 0 stores every pixel opaque (alpha 255), for
 *   every kind. DXT1 with alpha 1 stores pixels whose alpha is below 128 as
 *   transparent; DXT3 keeps alpha in 16 steps, DXT5 in 8 interpolated ones.
 *   With alpha 1 the colours of each block are fitted to its pixels as they
 *   show: DXT1 leaves its transparent pixels out, DXT3 and DXT5 weight each
 *   pixel by its alpha, so that the colour of transparent parts does not pull
 *   the colours of the visible pixels beside them.
 * - alpha when decompressing: 0 makes every DXT1 pixel opaque (its
 *   transparent colour shows as opaque black); DXT3 and DXT5 pixels keep the
 *   alpha their blocks store whatever the flag says.
 * - depth (the texture's stored bits per pixel, 16 or 32) names where the
 *   data came from and does not change the blocks; it is not used.
 * - Pictures of any size are handled, 1 x 1 included: a picture whose width or
 *   height is not a multiple of 4 is stored in whole 4 x 4 blocks whose pixels
 *   outside the picture are neither read nor written. */

#include <stddef.h>
#include <stdint.h>

#if defined(DXT_BUILDING_LIBRARY)
#define DXT_API __attribute__((visibility("default")))
#else
#define DXT_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* mode 1: points *text at a NUL-terminated text naming the library and the
 * libsquish version it uses (the text lives as long as the library).
 * mode 0: shows the version window that the program installed with
 * dxt_set_about_window and returns when it is closed; without one nothing is
 * shown. *text is not touched. */
DXT_API void dxt_about(const char** text, int32_t mode);

/* The version window of mode 0. The library links no window system: a
 * program with windows installs the function that shows it. */
typedef void (*DxtAboutWindow)(const char* libraryVersion, const char* squishVersion);
DXT_API void dxt_set_about_window(DxtAboutWindow show);

/* On entry *buffer holds *size bytes of compressed data at its start and has
 * room for max(width * height * 4, *size) bytes. Afterwards it holds the
 * width x height pixels. Data shorter than the picture needs decodes the
 * missing blocks as all-zero blocks; bytes beyond what it needs are ignored. */
DXT_API void dxt_decompress(const uint16_t* width, const uint16_t* height, const uint8_t* depth,
                            const uint8_t* compression, const uint8_t* alpha, const uint32_t* size,
                            void* const* buffer);

/* On entry *buffer holds the width x height pixels and *size is the number of
 * bytes the buffer has room for (at least width * height * 4). Afterwards the
 * buffer starts with the compressed data and *size is its length. When the
 * compressed data would not fit (pictures below 4 x 4 need a whole block),
 * nothing is written and *size is the length it needs. Large pictures are
 * compressed by several threads; the call returns when all of it is done. */
DXT_API void dxt_compress(const uint16_t* width, const uint16_t* height, const uint8_t* depth,
                          const uint8_t* compression, const uint8_t* alpha, uint32_t* size,
                          void* const* buffer);

/* Number of bytes of the compressed form of a width x height picture:
 * 8 (DXT1) or 16 (DXT3, DXT5) bytes per 4 x 4 block. */
DXT_API size_t dxt_storage_size(int width, int height, int compression);

/* Compresses width x height pixels from bgra into out (dxt_storage_size
 * bytes). threads 0 picks the number of threads from the picture size and
 * the machine's cores; 1 compresses on the calling thread. */
DXT_API void dxt_compress_image(const uint8_t* bgra, int width, int height, int compression, int alpha,
                                uint8_t* out, unsigned threads);

/* Decodes `size` bytes of compressed data into width x height pixels at bgra
 * (width * height * 4 bytes). data and bgra must not overlap. */
DXT_API void dxt_decompress_image(const uint8_t* data, size_t size, int width, int height, int compression,
                                  int alpha, uint8_t* bgra);

#ifdef __cplusplus
}

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dxt {

inline void about(const char** text, std::int32_t mode) { dxt_about(text, mode); }

inline void decompress(const std::uint16_t* width, const std::uint16_t* height, const std::uint8_t* depth,
                       const std::uint8_t* compression, const std::uint8_t* alpha, const std::uint32_t* size,
                       void* const* buffer) {
  dxt_decompress(width, height, depth, compression, alpha, size, buffer);
}

inline void compress(const std::uint16_t* width, const std::uint16_t* height, const std::uint8_t* depth,
                     const std::uint8_t* compression, const std::uint8_t* alpha, std::uint32_t* size,
                     void* const* buffer) {
  dxt_compress(width, height, depth, compression, alpha, size, buffer);
}

inline std::size_t storageSize(int width, int height, int compression) {
  return dxt_storage_size(width, height, compression);
}

inline void compressImage(const std::uint8_t* bgra, int width, int height, int compression, bool alpha,
                          std::uint8_t* out, unsigned threads = 0) {
  dxt_compress_image(bgra, width, height, compression, alpha ? 1 : 0, out, threads);
}

inline void decompressImage(const std::uint8_t* data, std::size_t size, int width, int height, int compression,
                            bool alpha, std::uint8_t* bgra) {
  dxt_decompress_image(data, size, width, height, compression, alpha ? 1 : 0, bgra);
}

// The compressed form of a picture of width * height * 4 bytes.
inline std::vector<std::uint8_t> compressPicture(const std::uint8_t* bgra, int width, int height, int compression,
                                                 bool alpha) {
  std::vector<std::uint8_t> out(storageSize(width, height, compression));
  compressImage(bgra, width, height, compression, alpha, out.data());
  return out;
}

// The width * height * 4 bytes of pixels that compressed data decodes to.
inline std::vector<std::uint8_t> decompressPicture(const std::uint8_t* data, std::size_t size, int width, int height,
                                                   int compression, bool alpha) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width > 0 ? width : 0) *
                                static_cast<std::size_t>(height > 0 ? height : 0) * 4);
  decompressImage(data, size, width, height, compression, alpha, out.data());
  return out;
}

}  // namespace dxt
#endif

#endif

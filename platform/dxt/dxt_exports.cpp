// The library's pointer calls over the codec: values come in through
// pointers, and the caller's single buffer is both input and output.

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/dxt/dxt.h"

namespace {

const char kAboutText[] = "libdxt " DXT_LIBRARY_VERSION
                          " - DXT1/DXT3/DXT5 compression with libsquish " DXT_SQUISH_VERSION;

// Installed by a program with windows; the library itself shows none.
DxtAboutWindow aboutWindow = nullptr;

bool valid(const void* a, const void* b, const void* c, const void* d, const void* e, const void* f,
           void* const* buffer) {
  return a && b && c && d && e && f && buffer && *buffer;
}

}  // namespace

void dxt_about(const char** text, std::int32_t mode) {
  if (mode == 1) {
    if (text) *text = kAboutText;
  } else if (mode == 0) {
    if (aboutWindow) aboutWindow(DXT_LIBRARY_VERSION, DXT_SQUISH_VERSION);
  }
}

void dxt_set_about_window(DxtAboutWindow show) { aboutWindow = show; }

void dxt_decompress(const std::uint16_t* width, const std::uint16_t* height, const std::uint8_t* depth,
                    const std::uint8_t* compression, const std::uint8_t* alpha, const std::uint32_t* size,
                    void* const* buffer) {
  if (!valid(width, height, depth, compression, alpha, size, buffer)) return;
  auto* bytes = static_cast<std::uint8_t*>(*buffer);
  // The pixels overwrite the data they come from: decode from a copy of only
  // the bytes the picture needs.
  const std::size_t needed = dxt_storage_size(*width, *height, *compression);
  const std::size_t available = std::min<std::size_t>(needed, *size);
  std::vector<std::uint8_t> data(bytes, bytes + available);
  dxt_decompress_image(data.data(), data.size(), *width, *height, *compression, *alpha != 0, bytes);
}

void dxt_compress(const std::uint16_t* width, const std::uint16_t* height, const std::uint8_t* depth,
                  const std::uint8_t* compression, const std::uint8_t* alpha, std::uint32_t* size,
                  void* const* buffer) {
  if (!valid(width, height, depth, compression, alpha, size, buffer)) return;
  auto* bytes = static_cast<std::uint8_t*>(*buffer);
  const std::size_t needed = dxt_storage_size(*width, *height, *compression);
  if (needed > *size) {
    *size = static_cast<std::uint32_t>(std::min<std::size_t>(needed, std::numeric_limits<std::uint32_t>::max()));
    return;
  }
  std::vector<std::uint8_t> out(needed);
  dxt_compress_image(bytes, *width, *height, *compression, *alpha != 0, out.data(), 0);
  if (!out.empty()) std::memcpy(bytes, out.data(), out.size());
  *size = static_cast<std::uint32_t>(out.size());
}

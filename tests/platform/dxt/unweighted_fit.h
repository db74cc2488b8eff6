#pragma once
// The colour fit libdxt made before it weighted colours by alpha: libsquish's
// cluster fit with every pixel counting the same. Tests compare the weighted
// fit with it.

#include <squish.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace dxttest {

// The picture (B, G, R, A, top row first) compressed as `kind` (1, 3 or 5)
// without weights and decoded again.
inline std::vector<std::uint8_t> unweightedRoundTrip(std::vector<std::uint8_t> bgra, int w, int h, int kind) {
  const int flags = (kind == 3 ? squish::kDxt3 : kind == 5 ? squish::kDxt5 : squish::kDxt1);
  for (std::size_t i = 0; i + 3 < bgra.size(); i += 4) std::swap(bgra[i], bgra[i + 2]);
  std::vector<std::uint8_t> blocks(static_cast<std::size_t>(squish::GetStorageRequirements(w, h, flags)));
  squish::CompressImage(bgra.data(), w, h, blocks.data(), flags | squish::kColourClusterFit);
  std::vector<std::uint8_t> back(bgra.size());
  squish::DecompressImage(back.data(), w, h, blocks.data(), flags);
  for (std::size_t i = 0; i + 3 < back.size(); i += 4) std::swap(back[i], back[i + 2]);
  return back;
}

}  // namespace dxttest

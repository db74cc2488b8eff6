#pragma once
// DXT1 data with alpha carried over into DXT3 block by block, instead of
// compressing its decoded pixels a second time.
//
// A DXT1 block whose first colour word is the larger (4-colour mode) is
// opaque and decodes the same as the colour half of a DXT3 block: it is
// copied bit for bit. A block in 3-colour mode (index 0 and 1 the endpoints,
// 2 their midpoint, 3 transparent black) cannot stay so, because DXT3 colour
// blocks are always read in 4-colour mode; when no visible pixel uses the
// midpoint, its endpoints are swapped (or, for one colour, paired with
// black) and its indices remapped, so every visible pixel decodes the same.
// Only blocks whose visible pixels use the midpoint are fitted again, from
// their own pixels. The alpha half is 0 where the DXT1 block is transparent
// and 15 elsewhere.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace imageio {

// The DXT3 data of a width x height picture whose DXT1 data (with alpha) is
// `data` (`size` bytes; blocks it lacks read as all-zero blocks, as the
// decoder reads them).
std::vector<std::uint8_t> dxt3fromdxt1(const std::uint8_t* data, std::size_t size, int width, int height);

}  // namespace imageio

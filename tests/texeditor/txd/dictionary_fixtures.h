#pragma once
// Texture dictionaries assembled field by field, as another writer lays
// them out: chunk sizes that count every mip level, filter words of its
// own, the San Andreas device id. Nothing here calls the project's writer.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/stream/memory_stream.h"

namespace txdtest {

// One texture native after its first 12 bytes, field by field.
struct Native {
  std::uint32_t platform = 8;  // TXDVersion
  std::uint32_t filter = 0;    // special
  std::string name = "tex";
  std::vector<std::uint8_t> alpha;  // up to 32 bytes, NUL-padded
  std::uint32_t raster = 0x600;     // image_flags
  std::uint32_t alphaUsed = 0;
  std::uint16_t width = 4, height = 4;
  std::uint8_t depth = 32, type = 4, compression = 0;
  std::vector<std::uint8_t> palette;         // 1024 bytes for 8-bit textures
  std::vector<std::uint8_t> data;            // the first level
  std::vector<std::vector<std::uint8_t>> levels;  // further mip levels
  // Xbox natives keep their levels inside the data and count them here.
  std::uint8_t mipmaps = 0;  // 0: one more than levels
  std::vector<std::uint8_t> extension;  // the extension chunk's content

  void setAlpha(const std::string& text) { alpha.assign(text.begin(), text.end()); }
};

// n bytes whose neighbours differ: pixel data, palettes and DXT blocks.
inline std::vector<std::uint8_t> pattern(std::size_t n, std::uint8_t seed) {
  std::vector<std::uint8_t> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::uint8_t>(seed + i * 7 + i / 13);
  return v;
}

// The dictionary file of these textures: header, natives with their chunk
// headers, extensions, trailer. `device` goes to offset 26.
inline std::vector<std::uint8_t> dictionaryFile(std::uint32_t version, std::uint16_t device,
                                                const std::vector<Native>& natives) {
  stream::MemoryStream s;
  s.writeU32(0x16);
  s.writeU32(0);  // size, filled in below
  s.writeU32(version);
  s.writeU32(1);
  s.writeU32(4);
  s.writeU32(version);
  s.writeU16(static_cast<std::uint16_t>(natives.size()));
  s.writeU16(device);
  if (natives.empty()) {
    s.writeU32(3);
    s.writeU32(0);
    s.writeU32(version);
  }
  for (const Native& n : natives) {
    std::uint32_t content = 88 + static_cast<std::uint32_t>(n.palette.size()) + 4 + static_cast<std::uint32_t>(n.data.size());
    for (const auto& level : n.levels) content += 4 + static_cast<std::uint32_t>(level.size());
    s.writeU32(0x15);
    s.writeU32(content + 24 + static_cast<std::uint32_t>(n.extension.size()));  // the struct and the extension
    s.writeU32(version);
    s.writeU32(1);
    s.writeU32(content);
    s.writeU32(version);
    s.writeU32(n.platform);
    s.writeU32(n.filter);
    std::vector<std::uint8_t> field(32, 0);
    std::copy(n.name.begin(), n.name.end(), field.begin());
    s.write(field);
    field.assign(32, 0);
    std::copy(n.alpha.begin(), n.alpha.end(), field.begin());
    s.write(field);
    s.writeU32(n.raster);
    s.writeU32(n.alphaUsed);
    s.writeU16(n.width);
    s.writeU16(n.height);
    s.writeU8(n.depth);
    s.writeU8(n.mipmaps != 0 ? n.mipmaps : static_cast<std::uint8_t>(1 + n.levels.size()));
    s.writeU8(n.type);
    s.writeU8(n.compression);
    s.write(n.palette);
    s.writeU32(static_cast<std::uint32_t>(n.data.size()));
    s.write(n.data);
    for (const auto& level : n.levels) {
      s.writeU32(static_cast<std::uint32_t>(level.size()));
      s.write(level);
    }
    s.writeU32(3);
    s.writeU32(static_cast<std::uint32_t>(n.extension.size()));
    s.writeU32(version);
    s.write(n.extension);
  }
  if (!natives.empty()) {
    s.writeU32(3);
    s.writeU32(0);
    s.writeU32(version);
  }
  std::vector<std::uint8_t> b = s.take();
  stream::storeU32(b.data() + 4, static_cast<std::uint32_t>(b.size() - 12));
  return b;
}

}  // namespace txdtest

#pragma once
// A San Andreas GXT file laid out byte by byte, as the game's own tools write
// one: header words 4 and 8, "TABL" and its directory (an 8-byte name and the
// u32 offset of each table's block), then each block: its 8-byte name unless
// it is the first (the main table), "TKEY" with its size and the key records
// (u32 value offset, u32 hash), "TDAT" with its size and the values, each
// ended by a zero byte, padded with zeros to a multiple of 4 of the file
// position. Entries are laid out in hash order, as such files keep them, so
// an unchanged file is written back as it is.

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace quillet_test {

struct GxtTableBytes {
  std::string name;
  std::vector<std::pair<std::uint32_t, std::string>> entries;  // hash, value
};

inline void appendU32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

inline void appendName8(std::string& s, const std::string& name) {
  std::string field = name.substr(0, 7);
  field.resize(8, '\0');
  s += field;
}

inline std::string gxtBytes(const std::vector<GxtTableBytes>& tables) {
  std::string s("\x04\x00\x08\x00TABL", 8);
  appendU32(s, static_cast<std::uint32_t>(12 * tables.size()));
  std::string blocks;
  const std::size_t blocksAt = s.size() + 12 * tables.size();
  for (std::size_t t = 0; t < tables.size(); ++t) {
    appendName8(s, tables[t].name);
    appendU32(s, static_cast<std::uint32_t>(blocksAt + blocks.size()));
    if (t > 0) appendName8(blocks, tables[t].name);
    blocks += "TKEY";
    appendU32(blocks, static_cast<std::uint32_t>(8 * tables[t].entries.size()));
    auto entries = tables[t].entries;
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string data;
    for (const auto& [hash, value] : entries) {
      appendU32(blocks, static_cast<std::uint32_t>(data.size()));
      appendU32(blocks, hash);
      data += value;
      data.push_back('\0');
    }
    blocks += "TDAT";
    const std::size_t dataAt = blocksAt + blocks.size() + 4;
    while ((dataAt + data.size()) % 4 != 0) data.push_back('\0');
    appendU32(blocks, static_cast<std::uint32_t>(data.size()));
    blocks += data;
  }
  return s + blocks;
}

}  // namespace quillet_test

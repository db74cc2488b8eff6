#pragma once
// Builds IMG archives byte by byte for tests and benchmarks: version 1 (a
// ".dir" beside an ".img") and version 2 ("VER2" header and directory at the
// start of the ".img"), entries packed in order.

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace imgtest {

inline constexpr std::size_t kSector = 2048;

struct Item {
  std::string name;  // the 24-byte name field: shorter names are NUL-padded
  std::vector<std::uint8_t> data;
};

inline std::vector<std::uint8_t> padded(std::vector<std::uint8_t> data) {
  data.resize((data.size() + kSector - 1) / kSector * kSector, 0);
  return data;
}

inline std::vector<std::uint8_t> pattern(std::size_t size, std::uint8_t seed) {
  std::vector<std::uint8_t> out(size);
  for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<std::uint8_t>(seed + i * 7 + (i >> 11));
  return out;
}

inline void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

inline void putEntry(std::vector<std::uint8_t>& out, std::uint32_t offset, std::uint32_t size,
                     const std::string& name) {
  putU32(out, offset);
  putU32(out, size);
  char field[24] = {};
  std::memcpy(field, name.data(), std::min<std::size_t>(name.size(), 24));
  out.insert(out.end(), field, field + 24);
}

inline void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::uint32_t sectors(std::size_t bytes) { return static_cast<std::uint32_t>((bytes + kSector - 1) / kSector); }

// base + ".dir" and base + ".img".
inline void writeV1(const std::string& base, const std::vector<Item>& items) {
  std::vector<std::uint8_t> dir, img;
  for (const Item& it : items) {
    putEntry(dir, sectors(img.size()), sectors(it.data.size()), it.name);
    auto p = padded(it.data);
    img.insert(img.end(), p.begin(), p.end());
  }
  writeBytes(base + ".dir", dir);
  writeBytes(base + ".img", img);
}

// A version 2 archive whose directory area holds `slots` entries (at least
// the items), data packed right after it.
inline void writeV2(const std::string& imgPath, const std::vector<Item>& items, std::size_t slots) {
  if (slots < items.size()) slots = items.size();
  std::vector<std::uint8_t> img{'V', 'E', 'R', '2'};
  putU32(img, static_cast<std::uint32_t>(items.size()));
  std::uint32_t at = sectors(8 + slots * 32);
  for (const Item& it : items) {
    putEntry(img, at, sectors(it.data.size()), it.name);
    at += sectors(it.data.size());
  }
  img.resize(std::size_t{sectors(8 + slots * 32)} * kSector, 0);
  for (const Item& it : items) {
    auto p = padded(it.data);
    img.insert(img.end(), p.begin(), p.end());
  }
  writeBytes(imgPath, img);
}

}  // namespace imgtest

#pragma once
// Reads an archive byte by byte, independently of the library: every
// entry's name and data, or what makes the archive unsound (a count past the
// end, an entry inside the directory or past the end, two entries sharing a
// sector).

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/stream/file_io.h"
#include "tests/texeditor/archive/img_builder.h"

namespace imgtest {

struct Listed {
  std::string name;  // all 24 bytes
  std::vector<std::uint8_t> data;
  bool operator==(const Listed&) const = default;
};

struct Inspection {
  std::vector<Listed> entries;
  std::string problem;  // empty when the archive is sound
};

inline std::uint32_t loadU32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8 | std::uint32_t{b[at + 2]} << 16 |
         std::uint32_t{b[at + 3]} << 24;
}

// The `count` entries at `at` of `dir` over the data in `img`, whose first
// `reserved` sectors hold the directory.
inline Inspection inspectEntries(const std::vector<std::uint8_t>& dir, std::size_t at, std::uint32_t count,
                                 const std::vector<std::uint8_t>& img, std::uint64_t reserved) {
  Inspection out;
  const std::uint64_t fileSectors = (img.size() + kSector - 1) / kSector;
  struct Range {
    std::uint64_t begin, end;
    std::uint32_t index;
  };
  std::vector<Range> ranges;
  for (std::uint32_t i = 0; i < count; ++i, at += 32) {
    const std::uint64_t offset = loadU32(dir, at), size = loadU32(dir, at + 4);
    Listed e{std::string(reinterpret_cast<const char*>(dir.data()) + at + 8, 24), {}};
    if (size != 0) {
      if (offset < reserved) return {{}, "entry " + std::to_string(i) + " lies inside the directory"};
      if (offset + size > fileSectors) return {{}, "entry " + std::to_string(i) + " points past the end"};
      ranges.push_back({offset, offset + size, i});
      e.data.assign(size * kSector, 0);
      const std::uint64_t from = offset * kSector;
      const std::uint64_t n = std::min<std::uint64_t>(e.data.size(), img.size() - from);
      std::copy_n(img.begin() + static_cast<std::ptrdiff_t>(from), n, e.data.begin());
    }
    out.entries.push_back(std::move(e));
  }
  std::sort(ranges.begin(), ranges.end(), [](const Range& a, const Range& b) { return a.begin < b.begin; });
  for (std::size_t i = 1; i < ranges.size(); ++i)
    if (ranges[i].begin < ranges[i - 1].end)
      return {{}, "entries " + std::to_string(ranges[i - 1].index) + " and " + std::to_string(ranges[i].index) +
                      " share sectors"};
  return out;
}

inline Inspection inspect(const std::string& imgPath) {
  auto img = stream::readFile(imgPath);
  if (img.size() < 8 || std::memcmp(img.data(), "VER2", 4) != 0) return {{}, "no VER2 header"};
  const std::uint32_t count = loadU32(img, 4);
  if (8 + std::uint64_t{count} * 32 > img.size()) return {{}, "count " + std::to_string(count) + " past the end"};
  return inspectEntries(img, 8, count, img, (8 + std::uint64_t{count} * 32 + kSector - 1) / kSector);
}

// A version 1 archive: base + ".dir" over base + ".img".
inline Inspection inspectV1(const std::string& base) {
  auto dir = stream::readFile(base + ".dir");
  if (dir.size() % 32 != 0) return {{}, "the .dir is not a whole number of entries"};
  return inspectEntries(dir, 0, static_cast<std::uint32_t>(dir.size() / 32), stream::readFile(base + ".img"), 0);
}

}  // namespace imgtest

#pragma once
// The free sectors of an archive's data file: the gaps between the ranges
// that directories point at, and everything past the last of them. Kept
// between changes, so that placing new data costs a lookup, not a sort of
// every entry.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace arkwell {

struct SectorRange {
  std::uint64_t offset;
  std::uint64_t size;
};

class FreeSpace {
 public:
  // Everything but `used` is free (ranges may repeat or overlap; empty ones
  // hold nothing).
  void reset(std::vector<SectorRange> used);

  // Takes `sectors` sectors at or above `floor`: the smallest gap that holds
  // them (the lowest of equal ones), else the sectors past everything in use
  // or taken. Nothing when those would reach past `limit`. An empty request
  // takes nothing and gets the end of the sectors in use.
  //
  // Gaps below a floor are dropped for good (until the next reset): floors
  // rise while a directory grows, and staying above the highest one asked for
  // only ever leaves sectors unused.
  std::optional<std::uint64_t> take(std::uint64_t sectors, std::uint64_t floor, std::uint64_t limit);

 private:
  void raiseFloor(std::uint64_t floor);
  void addGap(std::uint64_t offset, std::uint64_t size);
  void removeGap(std::map<std::uint64_t, std::uint64_t>::iterator gap);

  std::map<std::uint64_t, std::uint64_t> byOffset_;         // offset -> size
  std::set<std::pair<std::uint64_t, std::uint64_t>> bySize_;  // (size, offset)
  std::uint64_t floor_ = 0;
  std::uint64_t end_ = 0;  // first sector past everything in use or taken
};

}  // namespace arkwell

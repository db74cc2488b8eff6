/*
 * The free gaps are kept in two indexes that addGap and removeGap keep in step: byOffset_ to drop
 * gaps from the bottom when the floor rises, bySize_ to find the best fit. reset rebuilds both
 * from the used ranges; take serves a request from a gap, else from the tail at end_.
 */
#include "platform/arkwell/free_space.h"

#include <algorithm>

namespace arkwell {

void FreeSpace::reset(std::vector<SectorRange> used) {
  byOffset_.clear();
  bySize_.clear();
  floor_ = 0;
  end_ = 0;
  std::erase_if(used, [](const SectorRange& r) { return r.size == 0; });
  // Archives are mostly stored in order; sorting them again is then cheap.
  std::sort(used.begin(), used.end(), [](const SectorRange& a, const SectorRange& b) { return a.offset < b.offset; });
  for (const SectorRange& r : used) {
    // For used (0,4), (2,3), (10,1): end_ becomes 4 then 5, the gap 5..10 of 5 sectors is added,
    // and end_ becomes 11.
    if (r.offset > end_) addGap(end_, r.offset - end_);
    end_ = std::max(end_, r.offset + r.size);
  }
}

std::optional<std::uint64_t> FreeSpace::take(std::uint64_t sectors, std::uint64_t floor, std::uint64_t limit) {
  raiseFloor(floor);
  const std::uint64_t tail = std::max(end_, floor_);
  if (sectors == 0) return tail;
  // Searching from (sectors, 0) finds the smallest gap that holds the request, the lowest offset
  // among equal sizes.
  if (auto fit = bySize_.lower_bound({sectors, 0}); fit != bySize_.end()) {
    const auto [size, offset] = *fit;
    removeGap(byOffset_.find(offset));
    if (size > sectors) addGap(offset + sectors, size - sectors);
    return offset;
  }
  // Written as a subtraction so tail + sectors cannot overflow.
  if (tail > limit || sectors > limit - tail) return std::nullopt;
  end_ = tail + sectors;
  return tail;
}

void FreeSpace::raiseFloor(std::uint64_t floor) {
  if (floor <= floor_) return;
  floor_ = floor;
  while (!byOffset_.empty() && byOffset_.begin()->first < floor) {
    const auto [offset, size] = *byOffset_.begin();
    removeGap(byOffset_.begin());
    // A gap that straddles the floor keeps its part above it.
    if (offset + size > floor) addGap(floor, offset + size - floor);
  }
}

void FreeSpace::addGap(std::uint64_t offset, std::uint64_t size) {
  byOffset_.emplace(offset, size);
  bySize_.emplace(size, offset);
}

void FreeSpace::removeGap(std::map<std::uint64_t, std::uint64_t>::iterator gap) {
  bySize_.erase({gap->second, gap->first});
  byOffset_.erase(gap);
}

}  // namespace arkwell

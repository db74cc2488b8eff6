// The free-space bookkeeping of an archive's data: which sectors a new piece
// of data gets, from the ranges the directories point at.

#include "platform/arkwell/free_space.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace {

using arkwell::FreeSpace;
using arkwell::SectorRange;

constexpr std::uint64_t kNoLimit = std::numeric_limits<std::uint32_t>::max();

struct Take {
  std::uint64_t sectors;
  std::uint64_t floor;
  std::optional<std::uint64_t> at;  // nothing: refused
  std::uint64_t limit = kNoLimit;
};

struct Case {
  const char* what;
  std::vector<SectorRange> used;
  std::vector<Take> takes;  // in order
};

TEST(FreeSpaceTest, TakesTheSmallestGapThatHoldsTheDataElseThePastTheEnd) {
  const std::vector<Case> cases = {
      {"a gap before the end", {{0, 2}, {5, 3}}, {{3, 0, 2}, {1, 0, 8}}},
      {"the smallest gap that holds it, not the first",
       {{0, 1}, {5, 2}, {9, 1}},
       {{2, 0, 7}, {2, 0, 1}, {2, 0, 3}, {1, 0, 10}}},
      {"the lowest of equal gaps, a remainder kept",
       {{0, 1}, {3, 1}, {6, 1}},
       {{1, 0, 1}, {1, 0, 2}, {1, 0, 4}, {2, 0, 7}}},
      {"ranges that repeat or overlap, empty ones",
       {{0, 4}, {2, 4}, {2, 4}, {8, 0}, {10, 2}},
       {{4, 0, 6}, {1, 0, 12}}},
      {"nothing in use", {}, {{2, 0, 0}, {1, 0, 2}}},
      // A growing directory: gaps below its end are never given again.
      {"a floor drops the gaps below it and cuts the one across it",
       {{0, 1}, {2, 1}, {6, 1}},
       {{2, 4, 4}, {1, 0, 7}}},
      {"a floor past the end", {{0, 2}}, {{3, 5, 5}, {1, 0, 8}}},
      {"no room below the limit", {{0, 10}}, {{5, 0, std::nullopt, 12}, {2, 0, 10, 12}}},
      {"an empty request takes nothing", {{0, 2}, {4, 2}}, {{0, 0, 6}, {2, 0, 2}, {0, 0, 6}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FreeSpace free;
    free.reset(c.used);
    for (std::size_t i = 0; i < c.takes.size(); ++i) {
      const Take& t = c.takes[i];
      EXPECT_EQ(free.take(t.sectors, t.floor, t.limit), t.at) << "take " << i;
    }
  }
}

TEST(FreeSpaceTest, ResetGivesBackWhatNoRangeHoldsAnyMore) {
  FreeSpace free;
  free.reset({{0, 2}, {2, 3}, {5, 1}});
  EXPECT_EQ(free.take(2, 0, kNoLimit), 6u);
  EXPECT_EQ(free.take(2, 3, kNoLimit), 8u);
  // The middle entry moved to what was taken at 6.
  free.reset({{0, 2}, {6, 2}, {5, 1}});
  EXPECT_EQ(free.take(3, 0, kNoLimit), 2u);
  EXPECT_EQ(free.take(1, 0, kNoLimit), 8u);
}

}  // namespace

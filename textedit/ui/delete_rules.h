#pragma once
// What a delete in the table or entry list removes, in which order the model
// positions go, and which row is selected afterwards. Free of Qt and of the
// window, so the rules are tested on their own.

#include <cstdint>
#include <vector>

namespace quillet {

// One row of a list as the delete sees it.
struct DeleteRow {
  bool selected = false;
  std::int32_t position = 0;  // the table's or entry's position in the model
  bool isProtected = false;   // a main table, which is never deleted
};

struct DeletePlan {
  // The list rows that go, last row first, so each index stays valid while
  // the rows above it are removed.
  std::vector<int> rows;
  // The selected rows that stay because they are protected, last row first
  // (the order their messages are shown in).
  std::vector<int> refused;
  // The model positions of the rows that go, highest first, so deleting them
  // one after the other leaves the lower ones valid.
  std::vector<std::int32_t> positions;
};

// Negative when A comes before B in deletion order (the higher position first).
std::int32_t CompareIndexesDescending(std::int32_t A, std::int32_t B);

DeletePlan PlanDelete(const std::vector<DeleteRow>& rows);

// The row selected after a delete: the row now at the position of the first
// row that was selected (or the first row, when none was), moved up to the
// last row; -1 when no rows are left.
int RowSelectedAfterDelete(int firstSelected, int rowsLeft);

}  // namespace quillet

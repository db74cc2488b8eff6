#include "textedit/ui/delete_rules.h"

#include <algorithm>

namespace quillet {

std::int32_t CompareIndexesDescending(std::int32_t A, std::int32_t B) { return B - A; }

DeletePlan PlanDelete(const std::vector<DeleteRow>& rows) {
  DeletePlan plan;
  for (int i = static_cast<int>(rows.size()) - 1; i >= 0; --i) {
    const DeleteRow& row = rows[static_cast<std::size_t>(i)];
    if (!row.selected) continue;
    if (row.isProtected) {
      plan.refused.push_back(i);
      continue;
    }
    plan.rows.push_back(i);
    plan.positions.push_back(row.position);
  }
  std::sort(plan.positions.begin(), plan.positions.end(),
            [](std::int32_t a, std::int32_t b) { return CompareIndexesDescending(a, b) < 0; });
  return plan;
}

int RowSelectedAfterDelete(int firstSelected, int rowsLeft) {
  if (rowsLeft <= 0) return -1;
  return std::clamp(firstSelected, 0, rowsLeft - 1);
}

}  // namespace quillet

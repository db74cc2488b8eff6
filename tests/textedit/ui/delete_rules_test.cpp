#include "textedit/ui/delete_rules.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using quillet::DeleteRow;
using quillet::PlanDelete;

TEST(DeleteRules, SelectedRowsGoLastFirstAndProtectedOnesStay) {
  // Rows as a sorted list shows them: list order is not model order.
  const std::vector<DeleteRow> rows = {
      {true, 4, false}, {false, 0, false}, {true, 1, true}, {true, 7, false}, {true, 2, false}, {true, 3, true}};
  const quillet::DeletePlan plan = PlanDelete(rows);
  EXPECT_EQ(plan.rows, (std::vector<int>{4, 3, 0}));
  EXPECT_EQ(plan.refused, (std::vector<int>{5, 2}));
  EXPECT_EQ(plan.positions, (std::vector<std::int32_t>{7, 4, 2}));
}

TEST(DeleteRules, NothingSelectedOrOnlyProtectedRowsRemovesNothing) {
  EXPECT_TRUE(PlanDelete({}).rows.empty());
  const quillet::DeletePlan none = PlanDelete({{false, 0, false}, {false, 1, true}});
  EXPECT_TRUE(none.rows.empty());
  EXPECT_TRUE(none.refused.empty());
  const quillet::DeletePlan main = PlanDelete({{true, 0, true}, {false, 1, false}});
  EXPECT_TRUE(main.rows.empty());
  EXPECT_TRUE(main.positions.empty());
  EXPECT_EQ(main.refused, std::vector<int>{0});
}

TEST(DeleteRules, PositionsSortedWithTheComparisonComeHighestFirst) {
  std::vector<std::int32_t> p = {3, 0, 9, 5};
  std::sort(p.begin(), p.end(), [](auto a, auto b) { return quillet::CompareIndexesDescending(a, b) < 0; });
  EXPECT_EQ(p, (std::vector<std::int32_t>{9, 5, 3, 0}));
  EXPECT_EQ(quillet::CompareIndexesDescending(2, 2), 0);
}

TEST(DeleteRules, SelectionFollowsTheFirstDeletedRowWithinTheRowsLeft) {
  struct Case {
    int firstSelected, rowsLeft, selected;
  };
  const Case cases[] = {
      {2, 5, 2},   // rows below moved up into its place
      {4, 3, 2},   // the last rows went: the new last row
      {0, 0, -1},  // the list is empty
      {-1, 3, 0},  // nothing was selected: the first row
  };
  for (const Case& c : cases)
    EXPECT_EQ(quillet::RowSelectedAfterDelete(c.firstSelected, c.rowsLeft), c.selected)
        << c.firstSelected << " of " << c.rowsLeft;
}

}  // namespace

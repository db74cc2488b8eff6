#include <gtest/gtest.h>

#include "tests/textedit/ui/model_fixture.h"
#include "textedit/ui/find_logic.h"

using quillet::FindInTables;
using quillet::NameCandidate;
using quillet::ValueCandidate;

namespace {

std::vector<gxt::TGXTTable*> rowsOf(gxt::TGXTFile& f) {
  std::vector<gxt::TGXTTable*> rows;
  for (int i = 0; i < f.Count(); ++i) rows.push_back(f.Tables(i));
  return rows;
}

}  // namespace

TEST(FindWalk, DirectionStartAndNoWrap) {
  // MAIN's name is in the tables of rows 1 and 3.
  auto f = makeModel({{"T0", {"A"}}, {"T1", {"X", "MAIN"}}, {"T2", {"B"}}, {"T3", {"MAIN"}}});
  auto rows = rowsOf(*f);
  auto name = NameCandidate("main");

  auto hit = FindInTables(rows, std::nullopt, true, name, nullptr);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->row, 1);
  EXPECT_EQ(hit->entry, entryOf(f->Tables(1), "MAIN"));
  // Find Next: the hit is now the lone selected table and entry.
  auto next = FindInTables(rows, 1, true, name, hit->entry);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->row, 3);
  EXPECT_FALSE(FindInTables(rows, 3, true, name, next->entry));  // no wrap

  // Up with no single table selected searches the first row only.
  EXPECT_FALSE(FindInTables(rows, std::nullopt, false, name, nullptr));
  // Up from row 3 with its entry selected goes on to row 1.
  auto up = FindInTables(rows, 3, false, name, next->entry);
  ASSERT_TRUE(up);
  EXPECT_EQ(up->row, 1);
  // Down from the last row searches only that table.
  EXPECT_FALSE(FindInTables(rows, 3, true, NameCandidate("A"), nullptr));
  EXPECT_FALSE(FindInTables({}, std::nullopt, true, name, nullptr));
}

TEST(FindWalk, FindNextSkipsTheRestOfATable) {
  gxt::TGXTFile f;
  gxt::TGXTTable* t0 = f.AddTable("T0");
  gxt::TGXTEntry* first = t0->AddEntry("A", "a big car");
  t0->AddEntry("B", "another car");
  gxt::TGXTTable* t1 = f.AddTable("T1");
  gxt::TGXTEntry* third = t1->AddEntry("C", "CAR");
  auto rows = rowsOf(f);
  auto car = ValueCandidate("car", false, false);
  auto hit = FindInTables(rows, std::nullopt, true, car, nullptr);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->entry, first);
  auto next = FindInTables(rows, 0, true, car, first);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->entry, third);  // the second match in T0 is never reached
  EXPECT_FALSE(FindInTables(rows, 0, true, ValueCandidate("car", true, true), nullptr));
  EXPECT_EQ(FindInTables(rows, 0, true, ValueCandidate("car", false, true), nullptr)->entry, third);
}

TEST(FindWalk, FollowsTheDisplayedOrder) {
  auto f = makeModel({{"T0", {"MAIN"}}, {"T1", {"X"}}, {"T2", {"MAIN"}}});
  // A sorted list showing T2, T1, T0.
  std::vector<gxt::TGXTTable*> rows{f->Tables(2), f->Tables(1), f->Tables(0)};
  auto hit = FindInTables(rows, std::nullopt, true, NameCandidate("MAIN"), nullptr);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->row, 0);
  EXPECT_EQ(hit->entry, f->Tables(2)->Entries(0));
  // Searching the text 7642DF2F looks for the hash of that text.
  EXPECT_FALSE(FindInTables(rows, std::nullopt, true, NameCandidate("7642DF2F"), nullptr));
}

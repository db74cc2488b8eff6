/*
 * Tests MatchStringList, which looks each text line up among a GXT model's entries, reports every
 * hit and progress through callbacks, and returns the lines it could not place. Tests also cover
 * how percentages round and how SplitLines breaks text into lines.
 */
#include <gtest/gtest.h>

#include "tests/textedit/ui/model_fixture.h"
#include "textedit/gxt/gxt_names.h"
#include "textedit/ui/string_match.h"
#include "textedit/ui/text_lines.h"

using quillet::MatchStringList;

namespace {

// What one MatchStringList call reports: returned indices, each progress percent, and every
// table:entry hit in call order.
struct MatchRun {
  std::vector<std::size_t> left;
  std::vector<int> progress;
  std::vector<std::string> found;  // "TABLE:ENTRY"
};

MatchRun match(gxt::TGXTFile& file, const std::vector<std::string>& lines) {
  MatchRun r;
  r.left = MatchStringList(
      file, lines, [&](int t) { r.progress.push_back(quillet::ProgressPercent(t, file.Count())); },
      [&](gxt::TGXTTable& t, gxt::TGXTEntry& e) { r.found.push_back(t.Name() + ":" + e.Name()); });
  return r;
}

}  // namespace

// "  intro\t" still matches INTRO, so lines are trimmed and compared without case; blank lines
// count as handled, and indices 2 and 5 refer to the untrimmed input.
TEST(StringMatch, MatchedAndEmptyLinesGoUntrimmedUnmatchedStay) {
  auto file = makeModel({{"MAIN", {"MAIN", "INTRO"}}});
  std::vector<std::string> lines{"MAIN", "", "NOSUCHNM", "  intro\t", "   ", "  nosuch  "};
  MatchRun r = match(*file, lines);
  EXPECT_EQ(r.left, (std::vector<std::size_t>{2, 5}));  // the caller shows lines[2] and lines[5] as entered
  EXPECT_EQ(r.found, (std::vector<std::string>{"MAIN:MAIN", "MAIN:INTRO"}));
  EXPECT_EQ(entryOf(file->Tables(0), "MAIN")->Name(), "MAIN");
  EXPECT_EQ(entryOf(file->Tables(0), "INTRO")->Name(), "INTRO");
  EXPECT_EQ(entryOf(file->Tables(0), "INTRO")->Hash(), gxt::EntryHash("INTRO"));
}

TEST(StringMatch, FirstTableInModelOrderAndFirstEntryWin) {
  // SHARED is in the tables at positions 1 and 4; it is applied only in 1.
  auto file = makeModel({{"T0", {"A"}}, {"T1", {"SHARED"}}, {"T2", {"B"}}, {"T3", {"C"}}, {"T4", {"SHARED", "D"}}});
  MatchRun r = match(*file, {"d", "shared", "Shared", "A"});
  EXPECT_TRUE(r.left.empty());
  // Table by table, and within a table in line order; a second line naming
  // the same entry names it again.
  EXPECT_EQ(r.found, (std::vector<std::string>{"T0:A", "T1:SHARED", "T1:SHARED", "T4:D"}));
  EXPECT_EQ(entryOf(file->Tables(4), "SHARED")->Name(), gxt::HashToText(gxt::EntryHash("SHARED")));
}

TEST(StringMatch, ProgressRoundsHalvesToEvenAndNeverShowsAHundred) {
  auto three = makeModel({{"A", {}}, {"B", {}}, {"C", {}}});
  EXPECT_EQ(match(*three, {}).progress, (std::vector<int>{0, 33, 67}));
  auto eight = makeModel({{"A", {}}, {"B", {}}, {"C", {}}, {"D", {}}, {"E", {}}, {"F", {}}, {"G", {}}, {"H", {}}});
  EXPECT_EQ(match(*eight, {}).progress, (std::vector<int>{0, 12, 25, 38, 50, 62, 75, 88}));
}

// With no tables every line, even the empty one, comes back.
TEST(StringMatch, WithoutTablesNothingIsDropped) {
  gxt::TGXTFile empty;
  MatchRun r = match(empty, {"MAIN", ""});
  EXPECT_EQ(r.left, (std::vector<std::size_t>{0, 1}));
  EXPECT_TRUE(r.progress.empty());
}

TEST(StringMatch, LinesSplitAtAnyLineBreak) {
  using V = std::vector<std::string>;
  EXPECT_EQ(quillet::SplitLines(""), V{});
  EXPECT_EQ(quillet::SplitLines("A\r\nB\rC\nD"), (V{"A", "B", "C", "D"}));
  EXPECT_EQ(quillet::SplitLines("A\n\nB\n"), (V{"A", "", "B"}));
  EXPECT_EQ(quillet::SplitLines("\r\n"), V{""});
}

/*
 * Checks the rules that decide which commands are enabled, whether the value box shows the
 * selected entry, and how a column click changes the sort tag. Each test calls a rule directly
 * with fixed inputs and builds no window, so a failure points at the rule and not at the widgets.
 * The state table is compared through the local equality below, flag by flag.
 */
#include "textedit/ui/selection_rules.h"

#include <gtest/gtest.h>

namespace {

using quillet::CommandStates;
using quillet::CommandStatesFor;
using quillet::SelectionState;

// Each state with the commands it must enable.
struct Case {
  // Streamed with a failing check to tell which case broke.
  const char* name;
  SelectionState state;
  CommandStates expected;
};

// Aggregate order: valueBox, save, fileCommands, findNextName, findNextValue,
// stringListMatch, addEntry, deleteEntries, renameEntry, deleteTables, renameTable.
const Case kCases[] = {
    {"no file", {}, {}},
    {"open, nothing selected", {true, false, false, 0, 0, false, false},
     {false, false, true, false, false, false, false, false, false, false, false}},
    {"one table, one entry", {true, false, false, 1, 1, false, false},
     {true, false, true, false, false, false, true, true, true, true, true}},
    {"two tables", {true, false, false, 2, 0, false, false},
     {false, false, true, false, false, false, false, false, false, true, false}},
    {"one table, three entries", {true, false, false, 1, 3, false, false},
     {false, false, true, false, false, false, true, true, false, true, true}},
    {"changed, with names and find texts", {true, true, true, 0, 0, true, true},
     {false, true, true, true, true, true, false, false, false, false, false}},
    // A names object without a file (nothing open) offers no String List Match.
    {"names without a file", {false, true, false, 0, 0, false, false}, {}},
};

// Compares all eleven flags in the order listed above, so a case fails if any single command
// differs.
bool operator==(const CommandStates& a, const CommandStates& b) {
  return a.valueBox == b.valueBox && a.save == b.save && a.fileCommands == b.fileCommands &&
         a.findNextName == b.findNextName && a.findNextValue == b.findNextValue &&
         a.stringListMatch == b.stringListMatch && a.addEntry == b.addEntry && a.deleteEntries == b.deleteEntries &&
         a.renameEntry == b.renameEntry && a.deleteTables == b.deleteTables && a.renameTable == b.renameTable;
}

TEST(SelectionRules, CommandsFollowTheFileAndTheSelection) {
  for (const Case& c : kCases) EXPECT_TRUE(CommandStatesFor(c.state) == c.expected) << c.name;
}

TEST(SelectionRules, ValueBoxShowsAnEntryOnlyOfAListedTable) {
  // Both 1 and 2 show the entry. A zero, or false in either flag, hides it.
  EXPECT_TRUE(quillet::ShowsSelectedEntry(true, 1, true));
  EXPECT_TRUE(quillet::ShowsSelectedEntry(true, 2, true));
  EXPECT_FALSE(quillet::ShowsSelectedEntry(true, 0, true));
  EXPECT_FALSE(quillet::ShowsSelectedEntry(false, 1, true));
  EXPECT_FALSE(quillet::ShowsSelectedEntry(true, 1, false));
}

TEST(SelectionRules, ColumnClicksTurnOrKeepTheDirection) {
  struct Click {
    int tag, column, after;
  };
  // A tag is the column, plus 100 when descending: 101 is column 1 descending and 0 is column 0
  // ascending. A click on the sorted column flips the hundreds. A click on another column takes
  // that column and keeps the direction.
  for (const Click& c : {Click{100, 0, 0},     // the sorted column: descending turns ascending
                         Click{0, 0, 100},     // and back
                         Click{100, 1, 101},   // another column keeps the direction
                         Click{1, 0, 0},       // ascending stays ascending
                         Click{101, 1, 1}}) {
    EXPECT_EQ(quillet::SortTagAfterClick(c.tag, c.column), c.after) << c.tag << " " << c.column;
  }
  // Decodes the tag the other way: 101 gives column 1 and descending, while 1 is not descending.
  EXPECT_EQ(quillet::SortColumn(101), 1);
  EXPECT_TRUE(quillet::SortDescending(101));
  EXPECT_FALSE(quillet::SortDescending(1));
}

}  // namespace

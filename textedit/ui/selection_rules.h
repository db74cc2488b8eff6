#pragma once
// What the selection in the two lists of the main window allows: which
// commands are enabled, whether the value box shows an entry, and the sort
// order a click on a column title leads to. Free of Qt and of the window, so
// the rules are tested on their own.

namespace quillet {

// The window's state as the commands depend on it.
struct SelectionState {
  bool fileOpen = false;
  bool namesHeld = false;  // a names object belongs to the open file
  bool modified = false;
  int selectedTables = 0;
  int selectedEntries = 0;
  bool findNameText = false;   // the Find Name dialog holds a text
  bool findValueText = false;  // the Find Value dialog holds a text
};

struct CommandStates {
  bool valueBox = false;  // the value box can be edited
  bool save = false;
  // Save As, Close, Find Name, Find Value and Add Table: a file is open.
  bool fileCommands = false;
  bool findNextName = false;
  bool findNextValue = false;
  bool stringListMatch = false;
  bool addEntry = false;
  bool deleteEntries = false;
  bool renameEntry = false;
  bool deleteTables = false;
  bool renameTable = false;
};

CommandStates CommandStatesFor(const SelectionState& s);

// The value box shows the selected entry only when one entry of a listed
// table is selected alone.
bool ShowsSelectedEntry(bool fileOpen, int selectedTables, bool oneEntrySelected);

// A list's sort tag is its sorted column plus 100 when descending. A click on
// the sorted column turns the direction; a click on another column sorts by it
// in the same direction.
int SortTagAfterClick(int tag, int column);
inline int SortColumn(int tag) { return tag % 100; }
inline bool SortDescending(int tag) { return tag / 100 == 1; }

}  // namespace quillet

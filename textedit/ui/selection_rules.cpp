#include "textedit/ui/selection_rules.h"

namespace quillet {

CommandStates CommandStatesFor(const SelectionState& s) {
  CommandStates c;
  c.valueBox = s.selectedEntries == 1;
  c.save = s.modified;
  c.fileCommands = s.fileOpen;
  c.findNextName = s.findNameText;
  c.findNextValue = s.findValueText;
  c.stringListMatch = s.fileOpen && s.namesHeld;
  c.addEntry = s.selectedTables == 1;
  c.deleteEntries = s.selectedEntries >= 1;
  c.renameEntry = s.selectedEntries == 1;
  c.deleteTables = s.selectedTables >= 1;
  c.renameTable = s.selectedTables == 1;
  return c;
}

bool ShowsSelectedEntry(bool fileOpen, int selectedTables, bool oneEntrySelected) {
  return fileOpen && selectedTables >= 1 && oneEntrySelected;
}

int SortTagAfterClick(int tag, int column) {
  const int direction = tag / 100;
  return column != SortColumn(tag) ? column + 100 * direction : column + 100 * (1 - direction);
}

}  // namespace quillet

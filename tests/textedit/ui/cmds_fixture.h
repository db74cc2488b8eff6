#pragma once
// Window tests of the table, entry, find and names commands: the window
// fixture plus files with main tables and names files, and a way to work the
// modal String List Match dialog.

#include <functional>
#include <string>
#include <vector>

#include "tests/textedit/ui/fixture.h"
#include "textedit/ui/tfrm_match.h"

namespace quillet_cmds_test {

// Runs `f` on the String List Match dialog the next time it is shown modally
// (checked between events, so the handler runs inside its loop).
void onMatchDialog(std::function<void(quillet_test::MatchDialog&)> f);

struct Table {
  std::string name;
  std::vector<std::string> entries;  // names; each value is "v:" + name
  bool main = false;                 // written as a main table (no name header)
};

class CmdsTest : public quillet_test::WindowTest {
 protected:
  // A GXT file with these tables in order; entries are read back named by hash.
  std::string writeFile(const std::string& fileName, const std::vector<Table>& tables);
  void writeText(const std::string& fileName, const std::string& text);
  std::string readText(const std::string& fileName);
  bool exists(const std::string& fileName);

  // Opens the file through the command line of a new window.
  quillet_test::QuilletWindow& open(const std::string& gxtPath);
  // The row showing `name`'s entry in the entry list, or -1.
  int entryRow(const std::string& name);
  // The names of the table rows, as shown.
  std::vector<std::string> tableTexts();
  // The dialogs shown so far, as "kind:text" for messages and
  // "input:caption|prompt|value" for input boxes.
  std::vector<std::string> shownDialogs();
};

}  // namespace quillet_cmds_test

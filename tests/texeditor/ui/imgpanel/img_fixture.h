#pragma once
// Archives assembled byte by byte for the panel's tests, version 1 (".dir"
// beside ".img") and version 2 ("VER2" with its own directory), a reader of
// them that knows nothing of the library, and the window driven through the
// panel.

#include <QListWidget>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/texeditor/ui/fixture.h"

namespace tessary_test {

struct ImgEntry {
  std::string name;
  std::vector<std::uint8_t> data;
  // The sectors the directory gives; by default the data's, rounded up.
  std::optional<std::uint32_t> sectors;
  // Bytes of the name field after the name's NUL (garbage other tools leave).
  std::string tail;
};

// An entry as the test's own reader finds it: its name field and its data
// (whole sectors).
struct ReadEntry {
  std::string name;
  std::vector<std::uint8_t> nameField;
  std::vector<std::uint8_t> data;
};

// A dictionary of one 16 x 16 texture of this name, as another writer lays it out.
std::vector<std::uint8_t> dictionaryWith(const std::string& texture);
// `bytes` padded with zeros to whole sectors.
std::vector<std::uint8_t> sectorPadded(std::vector<std::uint8_t> bytes);

class ImgTest : public WindowTest {
 protected:
  // Writes base.dir and base.img (v1) or base.img (v2) in the test's folder;
  // returns the path of the ".img".
  std::string writeArchive(const std::string& base, const std::vector<ImgEntry>& entries, bool v2);
  std::vector<ReadEntry> readArchive(const std::string& base, bool v2);

  // Opens the archive through "Open IMG", choosing `file`.
  void openImg(const std::string& file);
  QListWidget* entries() { return find<QListWidget>("ListBox1"); }
  QStringList names();
  // The rows selected, in ascending order.
  std::vector<int> selectedRows();
  // The user's click on line `row`.
  void clickEntry(int row);
  // Selects exactly `rows` and puts the focus on `focused`, as Ctrl+clicks do.
  void selectRows(const std::vector<int>& rows, int focused);
};

}  // namespace tessary_test

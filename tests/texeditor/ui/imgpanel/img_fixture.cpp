/*
 * Builds archives byte by byte for the panel tests and reads them back without the library, then
 * drives the entry list. writeArchive gives each entry a 32-byte record (sector offset, sector
 * count, 24-byte name field) and appends its data in whole sectors. Version 2 keeps "VER2", the
 * count and the records in the leading sectors of the .img; version 1 puts the records in a
 * separate .dir. readArchive undoes that layout, so tests can check what the window wrote.
 */
#include "tests/texeditor/ui/imgpanel/img_fixture.h"

#include <QItemSelectionModel>
#include <QTest>
#include <algorithm>

#include "platform/stream/memory_stream.h"

namespace tessary_test {
namespace {

constexpr std::size_t kSector = 2048;

// Rounds up to whole 2048-byte sectors: 0 bytes give 0, 2048 give 1, 2049 give 2.
std::uint32_t sectorsFor(std::size_t bytes) { return static_cast<std::uint32_t>((bytes + kSector - 1) / kSector); }

}  // namespace

std::vector<std::uint8_t> dictionaryWith(const std::string& texture) {
  return txdtest::dictionaryFile(txd::kVersionGTA3, 0, {native32(texture, 16, 16, false, 0xFF204080)});
}

std::vector<std::uint8_t> sectorPadded(std::vector<std::uint8_t> bytes) {
  bytes.resize(sectorsFor(bytes.size()) * kSector, 0);
  return bytes;
}

std::string ImgTest::writeArchive(const std::string& base, const std::vector<ImgEntry>& entries, bool v2) {
  // Version 2 reserves whole sectors for the 8-byte header and the records: five entries need 168
  // bytes, so their data starts at sector 1, while version 1 data starts at sector 0.
  const std::uint32_t first = v2 ? sectorsFor(8 + 32 * entries.size()) : 0;
  stream::MemoryStream dir;
  std::vector<std::uint8_t> img(first * kSector, 0);
  if (v2) {
    std::copy_n("VER2", 4, img.begin());
    stream::storeU32(img.data() + 4, static_cast<std::uint32_t>(entries.size()));
  }
  std::uint32_t at = first;
  for (const ImgEntry& e : entries) {
    // An explicit count lets a record claim a size other than the data's, such as 0 for an empty
    // entry.
    const std::uint32_t sectors = e.sectors.value_or(sectorsFor(e.data.size()));
    dir.writeU32(at);
    dir.writeU32(sectors);
    std::vector<std::uint8_t> field(24, 0);
    std::copy(e.name.begin(), e.name.end(), field.begin());
    // The tail starts one byte past the name, leaving a zero of `field` as the name's terminator;
    // name, terminator and tail must fit in 24 bytes.
    std::copy(e.tail.begin(), e.tail.end(), field.begin() + static_cast<std::ptrdiff_t>(e.name.size() + 1));
    dir.write(field);
    std::vector<std::uint8_t> data = e.data;
    // Pads short data with zeros, then cuts longer data, so every entry fills exactly the sectors
    // its record gives.
    data.resize(std::max<std::size_t>(data.size(), sectors * kSector), 0);
    data.resize(sectors * kSector);
    img.insert(img.end(), data.begin(), data.end());
    at += sectors;
  }
  if (v2) {
    std::copy(dir.data().begin(), dir.data().end(), img.begin() + 8);
  } else {
    write(base + ".dir", std::vector<std::uint8_t>(dir.data().begin(), dir.data().end()));
  }
  return write(base + ".img", img);
}

std::vector<ReadEntry> ImgTest::readArchive(const std::string& base, bool v2) {
  const std::vector<std::uint8_t> img = bytesOf(path(base + ".img"));
  std::vector<std::uint8_t> dir;
  if (v2) {
    const std::uint32_t count = stream::loadU32(img.data() + 4);
    dir.assign(img.begin() + 8, img.begin() + 8 + 32 * count);
  } else {
    dir = bytesOf(path(base + ".dir"));
  }
  std::vector<ReadEntry> out;
  for (std::size_t at = 0; at + 32 <= dir.size(); at += 32) {
    const std::uint32_t offset = stream::loadU32(dir.data() + at);
    const std::uint32_t sectors = stream::loadU32(dir.data() + at + 4);
    ReadEntry e;
    e.nameField.assign(dir.begin() + static_cast<std::ptrdiff_t>(at + 8), dir.begin() + static_cast<std::ptrdiff_t>(at + 32));
    // The name ends at the first zero byte, or takes all 24 bytes when there is none.
    e.name.assign(reinterpret_cast<const char*>(e.nameField.data()),
                  std::find(e.nameField.begin(), e.nameField.end(), 0) - e.nameField.begin());
    const std::size_t from = offset * kSector, to = from + sectors * kSector;
    // A record that reaches past the end of the .img gets empty data instead of being read beyond
    // it.
    if (to <= img.size()) e.data.assign(img.begin() + static_cast<std::ptrdiff_t>(from), img.begin() + static_cast<std::ptrdiff_t>(to));
    out.push_back(std::move(e));
  }
  return out;
}

void ImgTest::openImg(const std::string& file) {
  dialogs_.answerOpen(std::vector<std::string>{file});
  click("btn_openimg");
}

QStringList ImgTest::names() {
  QStringList out;
  for (int i = 0; i < entries()->count(); ++i) out << entries()->item(i)->text();
  return out;
}

std::vector<int> ImgTest::selectedRows() {
  std::vector<int> out;
  for (const QModelIndex& i : entries()->selectionModel()->selectedRows()) out.push_back(i.row());
  std::sort(out.begin(), out.end());
  return out;
}

void ImgTest::clickEntry(int row) {
  QListWidget* l = entries();
  l->scrollToItem(l->item(row));
  QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
}

void ImgTest::selectRows(const std::vector<int>& rows, int focused) {
  QListWidget* l = entries();
  l->clearSelection();
  for (int r : rows) l->item(r)->setSelected(true);
  // NoUpdate moves the current index without touching the selection just set, so the focused row
  // may stay unselected.
  l->selectionModel()->setCurrentIndex(l->model()->index(focused, 0), QItemSelectionModel::NoUpdate);
}

}  // namespace tessary_test

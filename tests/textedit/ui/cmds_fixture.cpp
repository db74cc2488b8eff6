/*
 * Helpers for the command window tests: building GXT files, reading and writing plain files in the
 * test folder, finding rows, listing shown dialogs, and running code inside the modal String List
 * Match dialog. writeFile builds an empty-block skeleton in memory and loads it so the model marks
 * the main tables. It then adds the entries through the model and saves with SaveToFile.
 */
#include "tests/textedit/ui/cmds_fixture.h"

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <cstring>
#include <fstream>
#include <memory>

#include "platform/codepage/codepage_qt.h"
#include "platform/stream/file_io.h"
#include "platform/stream/memory_stream.h"
#include "textedit/gxt/gxt_model.h"
#include "textedit/gxt/gxt_names.h"

namespace quillet_cmds_test {

std::string CmdsTest::writeFile(const std::string& fileName, const std::vector<Table>& tables) {
  // The model marks a table as main only when reading one, so the tables
  // are first read from a skeleton of empty blocks.
  stream::MemoryStream s;
  s.writeU16(4);
  s.writeU16(8);
  s.write("TABL", 4);
  // The directory size is 12 bytes per table: an 8-byte name and a 4-byte offset.
  s.writeU32(static_cast<std::uint32_t>(12 * tables.size()));
  // The first block follows the 12-byte header and the directory. For example, two tables give a
  // 24-byte directory, so the first block starts at 36.
  std::uint32_t offset = static_cast<std::uint32_t>(12 + 12 * tables.size());
  for (const Table& t : tables) {
    char name[8] = {};
    // Longer names are cut to eight bytes and shorter ones are padded with zeros.
    std::memcpy(name, t.name.data(), std::min<std::size_t>(t.name.size(), 8));
    s.write(name, 8);
    s.writeU32(offset);
    // A main block holds just TKEY, a size, TDAT and a size, which is 16 bytes. Other blocks add
    // their 8-byte name first, which makes 24. For a main table followed by a named one, the
    // offsets are 36 and 52.
    offset += t.main ? 16 : 24;
  }
  for (const Table& t : tables) {
    if (!t.main) {
      char name[8] = {};
      std::memcpy(name, t.name.data(), std::min<std::size_t>(t.name.size(), 8));
      s.write(name, 8);
    }
    s.write("TKEY", 4);
    // Both sections are declared with size zero, so the tables load empty.
    s.writeU32(0);
    s.write("TDAT", 4);
    s.writeU32(0);
  }
  // The stream is rewound, because loading reads from the current position.
  s.seek(0);
  gxt::TGXTFile f;
  f.LoadFromStream(s);
  for (std::size_t i = 0; i < tables.size(); ++i)
    for (const std::string& e : tables[i].entries) f.Tables(static_cast<int>(i))->AddEntry(e, "v:" + e);
  std::string p = path(fileName);
  f.SaveToFile(p);
  return p;
}

void CmdsTest::writeText(const std::string& fileName, const std::string& text) {
  // The temporary stream is flushed and closed at the end of the statement.
  std::ofstream(path(fileName), std::ios::binary) << text;
}

std::string CmdsTest::readText(const std::string& fileName) {
  auto bytes = stream::readFile(path(fileName));
  return std::string(bytes.begin(), bytes.end());
}

bool CmdsTest::exists(const std::string& fileName) { return QFile::exists(QString::fromStdString(path(fileName))); }

quillet_test::QuilletWindow& CmdsTest::open(const std::string& gxtPath) { return start(QString::fromStdString(gxtPath)); }

// The poll function holds itself through a shared_ptr so that it can reschedule itself every
// millisecond. It calls f only once the dialog is both visible and the active modal widget, which
// means its event loop is running.
void onMatchDialog(std::function<void(quillet_test::MatchDialog&)> f) {
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [f, poll] {
    quillet::TfrmMatch* d = quillet::frmMatch;
    if (d && d->isVisible() && QApplication::activeModalWidget() == d) {
      quillet_test::MatchDialog dialog(*d);
      f(dialog);
      *poll = nullptr;  // ends the cycle of shared ownership
      return;
    }
    QTimer::singleShot(1, *poll);
  };
  QTimer::singleShot(0, *poll);
}

int CmdsTest::entryRow(const std::string& name) {
  for (int i = 0; i < ui_->lstEntries->rowCount(); ++i)
    if (ui_->lstEntries->row(i)->entry()->Hash() == gxt::EntryHash(name)) return i;
  return -1;
}

std::vector<std::string> CmdsTest::tableTexts() {
  std::vector<std::string> out;
  // The row text is converted back through the code page, so the names match the file's bytes.
  for (int i = 0; i < ui_->lstTables->rowCount(); ++i) out.push_back(codepage::fromQString(ui_->lstTables->row(i)->text(0)));
  return out;
}

std::vector<std::string> CmdsTest::shownDialogs() {
  using R = dialogs::ScriptedDialogs::Request;
  std::vector<std::string> out;
  for (const auto& s : dialogs_.shown()) {
    // Message kinds that are not listed below appear as "plain". Requests that are neither
    // messages nor inputs are file dialogs, listed by their filter.
    if (s.request == R::Message) {
      const char* kind = "plain";
      switch (s.message.kind) {
        case dialogs::Kind::Error: kind = "error"; break;
        case dialogs::Kind::Confirmation: kind = "confirm"; break;
        case dialogs::Kind::Information: kind = "info"; break;
        case dialogs::Kind::Warning: kind = "warning"; break;
        default: break;
      }
      out.push_back(std::string(kind) + ":" + s.message.text);
    } else if (s.request == R::Input) {
      out.push_back("input:" + s.input.caption + "|" + s.input.prompt + "|" + s.input.value);
    } else {
      out.push_back("file:" + s.file.filter);
    }
  }
  return out;
}

}  // namespace quillet_cmds_test

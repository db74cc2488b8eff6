/*
 * Implements the WindowTest fixture shared by the window tests. SetUp points the registry at a
 * fresh scratch folder, installs the scripted dialogs and switches off any atomic-write failure.
 * TearDown destroys the window, then checks that no dialog problem was recorded and no queued
 * answer was left unused. Test files are built through the GXT model and saved into the scratch
 * folder. start creates the window and wraps it in a QuilletWindow driver, so it must run before
 * editValue, selectEntry, saveAsAndRead or entryTexts.
 */
#include "tests/textedit/ui/fixture.h"

#include <QApplication>
#include <QFile>

#include "platform/codepage/codepage_qt.h"
#include "platform/stream/file_io.h"
#include "tests/support/failing_file_system.h"
#include "textedit/gxt/gxt_model.h"
#include "textedit/gxt/gxt_names.h"
#include "textedit/ui/value_box.h"

namespace quillet_test {

void WindowTest::SetUp() {
  ASSERT_TRUE(dir_.isValid());
  // Each test starts with an empty registry of its own.
  qputenv("GTA_REGISTRY_DIR", dir_.filePath("registry").toLocal8Bit());
  // Made after the registry folder is set, and reset only as TearDown's last step, so the scripted
  // dialogs stay installed while the window is destroyed.
  installed_ = std::make_unique<dialogs::ScriptedDialogs::Installed>(dialogs_);
  // The failure switch is process-wide and may still be on from an earlier test, so saves in this
  // test start out writing normally.
  test_support::setAtomicWriteFailure(false);
}

void WindowTest::TearDown() {
  test_support::setAtomicWriteFailure(false);
  // ui_ holds the components of w_, so it is dropped before the window it points into.
  if (w_) {
    // Let the window go without prompting for whatever the test left open.
    ui_.reset();
    w_.reset();
  }
  // The streamed message is built only when the expectation fails, so front() is reached only when
  // the list is not empty.
  EXPECT_TRUE(dialogs_.problems().empty()) << dialogs_.problems().front();
  EXPECT_EQ(dialogs_.pending(), 0u) << "answers queued for dialogs that never came";
  installed_.reset();
}

std::string WindowTest::path(const std::string& fileName) const {
  return dir_.filePath(QString::fromStdString(fileName)).toStdString();
}

std::string WindowTest::writeGxt(const std::string& fileName, const std::vector<TableSpec>& tables) {
  gxt::TGXTFile f;
  for (const TableSpec& t : tables) {
    gxt::TGXTTable* table = f.AddTable(t.name);
    for (const auto& [name, value] : t.entries) table->AddEntry(name, value);
  }
  std::string p = path(fileName);
  f.SaveToFile(p);
  return p;
}

std::string WindowTest::writeSample(const std::string& fileName) {
  return writeGxt(fileName, {{"ALPHA", {{"A_ONE", "First value"}, {"A_TWO", "Second"}, {"A_THREE", "third"}}},
                             {"BETA", {{"B_ONE", "Beta one"}, {"B_TWO", "Beta two"}}}});
}

std::vector<std::uint8_t> WindowTest::bytesOf(const std::string& p) { return stream::readFile(p); }

QuilletWindow& WindowTest::start(std::optional<QString> file) {
  // A second start in one test drops the old driver first, so no driver outlives the window it
  // wraps.
  ui_.reset();
  w_ = std::make_unique<quillet::TfrmQuillet>(file);
  w_->show();
  // Made the active window so key and focus events sent by the tests reach it.
  QApplication::setActiveWindow(w_.get());
  ui_ = std::make_unique<QuilletWindow>(*w_);
  return *ui_;
}

void WindowTest::editValue(const QString& text) { ui_->editValue(text); }

void WindowTest::selectRows(quillet::TListView* list, std::initializer_list<int> rows) {
  QuilletWindow::selectRows(list, rows);
}

void WindowTest::selectEntry(const std::string& name) {
  for (int i = 0; i < ui_->lstEntries->rowCount(); ++i) {
    // Rows are matched by hash, not by shown text, and the first matching row is the one selected.
    if (ui_->lstEntries->row(i)->entry()->Hash() == gxt::EntryHash(name)) {
      selectRows(ui_->lstEntries, {i});
      return;
    }
  }
  ADD_FAILURE() << "no entry " << name;
}

std::unique_ptr<gxt::TGXTFile> WindowTest::saveAsAndRead(const std::string& fileName) {
  // Save As asks for its file name inside trigger, so the answer is queued first; the pending
  // check after it shows the question really came.
  dialogs_.answerSave(path(fileName));
  ui_->actFileSaveAs->trigger();
  EXPECT_EQ(dialogs_.pending(), 0u) << "Save As asked for no file name";
  auto f = std::make_unique<gxt::TGXTFile>();
  f->LoadFromFile(path(fileName));
  return f;
}

std::vector<std::string> WindowTest::entryTexts(int column) {
  std::vector<std::string> out;
  for (int i = 0; i < ui_->lstEntries->rowCount(); ++i) {
    out.push_back(codepage::fromQString(ui_->lstEntries->row(i)->text(column)));
  }
  return out;
}

}  // namespace quillet_test

// Start-up of the window, with and without a file, and opens that fail.

#include <QAction>
#include <QFile>

#include "platform/stream/file_io.h"
#include "tests/textedit/ui/fixture.h"
#include "textedit/gxt/gxt_model.h"
#include "textedit/gxt/gxt_names.h"
#include "textedit/ui/value_box.h"

namespace quillet_test {
namespace {

using quillet_test::QuilletWindow;

// Every command the window enables from its state, with whether it is on.
void expectFileCommands(QuilletWindow& w, bool open) {
  for (QAction* a : {w.actFileSaveAs, w.actFileClose, w.actSearchFindName, w.actSearchFindValue, w.actTableAdd}) {
    EXPECT_EQ(a->isEnabled(), open) << a->objectName().toStdString();
  }
}

TEST_F(WindowTest, StartsWithoutFileWithEverythingDisabled) {
  QuilletWindow& w = start();
  EXPECT_FALSE(w.fileOpen());
  EXPECT_FALSE(w.modified());
  EXPECT_EQ(w.lstTables->rowCount(), 0);
  EXPECT_EQ(w.memText->toPlainText().toStdString(), en(TextId::NoSingleEntry));
  EXPECT_FALSE(w.memText->isEnabled());
  EXPECT_EQ(w.StatusPanelText(0), "");
  expectFileCommands(w, false);
  for (QAction* a : {w.actFileSave, w.actSearchNextName, w.actSearchNextValue, w.actSearchMatch, w.actTableDelete,
                     w.actTableRename, w.actEntryAdd, w.actEntryDelete, w.actEntryRename}) {
    EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
  }
  // Commands that do not depend on a file.
  for (QAction* a : {w.actFileOpen, w.actFileExit, w.actEditRememberNames, w.actHelpAbout, w.actLangDefault}) {
    EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
  }
  EXPECT_TRUE(w.actEditRememberNames->isChecked());
  EXPECT_TRUE(w.actLangDefault->isChecked());
  EXPECT_TRUE(dialogs_.shown().empty());
  // Nothing is pending from a close: the first open goes through at once.
  std::string p = writeSample();
  dialogs_.answerOpen(std::vector<std::string>{p});
  w.actFileOpen->trigger();
  EXPECT_EQ(dialogs_.shown().size(), 1u);
  EXPECT_EQ(w.lstTables->rowCount(), 2);
  EXPECT_EQ(w.offeredFileName(dialogs_), p);
}

TEST_F(WindowTest, StartsWithFileArgumentShowingFirstTableAndEntry) {
  std::string p = writeSample();
  QuilletWindow& w = start(QString::fromStdString(p));
  ASSERT_TRUE(w.fileOpen());
  EXPECT_FALSE(w.modified());
  ASSERT_EQ(w.lstTables->rowCount(), 2);
  EXPECT_EQ(w.lstTables->singleSelected(), w.lstTables->row(0));
  ASSERT_EQ(w.lstEntries->rowCount(), 3);
  EXPECT_EQ(w.lstEntries->singleSelected(), w.lstEntries->row(0));
  auto* first = w.lstEntries->row(0)->entry();
  EXPECT_EQ(w.memText->toPlainText().toStdString(), first->Value());
  EXPECT_TRUE(w.memText->isEnabled());
  EXPECT_EQ(w.StatusPanelText(0).toStdString(), gxt::HashToText(first->Hash()));
  EXPECT_EQ(w.StatusPanelText(0).size(), 8);
  expectFileCommands(w, true);
  EXPECT_FALSE(w.actFileSave->isEnabled());
  EXPECT_TRUE(w.actEntryAdd->isEnabled());
  EXPECT_TRUE(w.actTableRename->isEnabled());
  EXPECT_TRUE(w.actEntryRename->isEnabled());
  EXPECT_FALSE(w.actSearchMatch->isEnabled());  // no names file beside it
  EXPECT_EQ(w.offeredFileName(dialogs_), p);
}

TEST_F(WindowTest, TableWithoutEntriesShowsNotSelectedText) {
  std::string p = writeGxt("empty.gxt", {{"NOTHING", {}}});
  QuilletWindow& w = start(QString::fromStdString(p));
  EXPECT_EQ(w.lstEntries->rowCount(), 0);
  EXPECT_EQ(w.memText->toPlainText().toStdString(), en(TextId::NoSingleEntry));
  EXPECT_EQ(w.StatusPanelText(0), "");
  EXPECT_FALSE(w.memText->isEnabled());
}

// A file cut off in the middle of its second table: the error box naming the
// file, then the window in the state after a failed open.
TEST_F(WindowTest, TruncatedFileShowsReadErrorAndFailedOpenState) {
  std::string good = writeSample();
  std::vector<std::uint8_t> bytes = bytesOf(good);
  bytes.resize(bytes.size() - 6);
  std::string bad = path("truncated.gxt");
  stream::writeFileAtomic(bad, bytes);

  dialogs_.answer(dialogs::Button::Ok);
  QuilletWindow& w = start(QString::fromStdString(bad));
  ASSERT_EQ(dialogs_.shown().size(), 1u);
  EXPECT_EQ(dialogs_.shown()[0].message.text, "Cannot open file \"" + bad + "\". Stream read error");
  EXPECT_EQ(dialogs_.shown()[0].message.kind, dialogs::Kind::Error);
  EXPECT_EQ(dialogs_.shown()[0].message.buttons, std::vector<dialogs::Button>{dialogs::Button::Ok});

  ASSERT_TRUE(w.fileOpen());
  EXPECT_FALSE(w.modified());
  EXPECT_EQ(w.lstTables->rowCount(), 0);
  EXPECT_EQ(w.lstEntries->rowCount(), 0);
  expectFileCommands(w, true);
  EXPECT_FALSE(w.actFileSave->isEnabled());
  EXPECT_EQ(w.offeredFileName(dialogs_), "");
  // The first table was read completely, as a save shows.
  std::unique_ptr<gxt::TGXTFile> held = saveAsAndRead("partial.gxt");
  ASSERT_EQ(held->Count(), 1);
  EXPECT_EQ(held->Tables(0)->Name(), "ALPHA");
  EXPECT_EQ(held->Tables(0)->Count(), 3);

  // Close discards the partial model without a prompt.
  const std::size_t shown = dialogs_.shown().size();
  w.actFileClose->trigger();
  EXPECT_FALSE(w.fileOpen());
  EXPECT_EQ(dialogs_.shown().size(), shown);
  expectFileCommands(w, false);
}

// A file the reader cannot make sense of, from the first byte on: the error
// box names the file, as every other failed open does, and gives the
// reader's reason.
TEST_F(WindowTest, UnreadableFileNamesTheFileInItsError) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string reason;
  };
  const Case cases[] = {
      {"empty", "", "Stream read error"},
      {"cut in the header", std::string("\x01\x00\x02", 3), "Stream read error"},
      {"cut after the directory tag", std::string("\x01\x00\x02\x00TABL", 8), "Stream read error"},
      // A directory size of 0xFFFFFFF0 reads as -16 bytes.
      {"negative directory", std::string("\x01\x00\x02\x00TABL\xF0\xFF\xFF\xFF", 12),
       "List capacity out of bounds (-1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = path("broken.gxt");
    {
      std::vector<std::uint8_t> bytes(c.bytes.begin(), c.bytes.end());
      stream::writeFileAtomic(file, bytes);
    }
    dialogs_.clear();
    dialogs_.answer(dialogs::Button::Ok);
    QuilletWindow& w = start(QString::fromStdString(file));
    EXPECT_EQ(dialogs_.messageTexts(), std::vector<std::string>{"Cannot open file \"" + file + "\". " + c.reason});
    EXPECT_TRUE(w.fileOpen());
    EXPECT_EQ(w.lstTables->rowCount(), 0);
    EXPECT_EQ(w.offeredFileName(dialogs_), "");
  }
}

TEST_F(WindowTest, MissingFileShowsOpenErrorAndEmptyModel) {
  std::string missing = path("missing.gxt");
  dialogs_.answer(dialogs::Button::Ok);
  QuilletWindow& w = start(QString::fromStdString(missing));
  ASSERT_EQ(dialogs_.messageTexts().size(), 1u);
  EXPECT_EQ(dialogs_.messageTexts()[0], "Cannot open file \"" + missing + "\". No such file or directory");
  ASSERT_TRUE(w.fileOpen());
  EXPECT_EQ(w.lstTables->rowCount(), 0);
  EXPECT_EQ(w.offeredFileName(dialogs_), "");

  // Saving with no file name: the create error, nothing else changes.
  dialogs_.answer(dialogs::Button::Ok);
  w.actFileSave->setEnabled(true);
  w.actFileSave->trigger();
  ASSERT_EQ(dialogs_.messageTexts().size(), 2u);
  EXPECT_EQ(dialogs_.messageTexts()[1], "Cannot create file \"\". No such file or directory");
  EXPECT_TRUE(w.fileOpen());
  // The model is empty, as a save shows.
  EXPECT_EQ(saveAsAndRead("empty.gxt")->Count(), 0);
}

TEST_F(WindowTest, OpenThroughDialogUsesFilterAndOptions) {
  std::string p = writeSample();
  QuilletWindow& w = start();
  dialogs_.answerOpen(std::vector<std::string>{p});
  w.actFileOpen->trigger();
  ASSERT_EQ(dialogs_.shown().size(), 1u);
  const dialogs::FileRequest& r = dialogs_.shown()[0].file;
  EXPECT_EQ(r.filter, "GXT Files (*.gxt)|*.gxt|All Files (*.*)|*.*");
  EXPECT_TRUE(r.fileMustExist);
  EXPECT_TRUE(r.pathMustExist);
  EXPECT_TRUE(r.hideReadOnly);
  EXPECT_FALSE(r.allowMultiple);
  EXPECT_EQ(w.lstTables->rowCount(), 2);
  EXPECT_EQ(w.offeredFileName(dialogs_), p);

  // Cancelling the dialog changes nothing.
  dialogs_.answerOpen(std::nullopt);
  w.actFileOpen->trigger();
  EXPECT_EQ(w.lstTables->rowCount(), 2);
  EXPECT_EQ(w.offeredFileName(dialogs_), p);
}

}  // namespace
}  // namespace quillet_test

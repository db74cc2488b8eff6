// Close with its save prompt, open over a changed file, save and save as.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>
#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

#include "platform/codepage/codepage_qt.h"
#include "platform/stream/file_io.h"
#include "tests/support/failing_file_system.h"
#include "tests/support/test_helpers.h"
#include "tests/textedit/ui/fixture.h"
#include "textedit/gxt/gxt_model.h"
#include "textedit/ui/value_box.h"

namespace quillet_test {
namespace {

using dialogs::Button;
using quillet_test::QuilletWindow;

// The value of `entry` in the GXT file on disk.
std::string valueOnDisk(const std::string& path, const std::string& table, const std::string& entry) {
  gxt::TGXTFile f;
  f.LoadFromFile(path);
  gxt::TGXTTable* t = f.Tables(f.IndexOfTable(table));
  return t->Entries(t->IndexOfName(entry))->Value();
}

void expectSavePrompt(const dialogs::ScriptedDialogs::Shown& s) {
  EXPECT_EQ(s.request, dialogs::ScriptedDialogs::Request::Message);
  EXPECT_EQ(s.message.text, en(TextId::SaveChangesPrompt));
  EXPECT_EQ(s.message.kind, dialogs::Kind::Confirmation);
  EXPECT_EQ(s.message.buttons, (std::vector<Button>{Button::Yes, Button::No, Button::Cancel}));
}

struct CloseCase {
  const char* name;
  Button answer;
  bool saveFails;
  // Outcome
  bool closed;
  const char* valueOnDisk;
};

class ClosePrompt : public WindowTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ClosePrompt, AnswerDecidesWhatHappens) {
  const CloseCase& c = GetParam();
  std::string p = writeSample();
  std::vector<std::uint8_t> before = bytesOf(p);
  QuilletWindow& w = start(QString::fromStdString(p));
  selectEntry("A_ONE");
  editValue("Edited value");
  ASSERT_TRUE(w.modified());
  ASSERT_TRUE(w.actFileSave->isEnabled());

  test_support::setAtomicWriteFailure(c.saveFails);
  dialogs_.answer(c.answer);
  if (c.saveFails) dialogs_.answer(Button::Ok);  // the error box
  w.actFileClose->trigger();
  test_support::setAtomicWriteFailure(false);

  ASSERT_GE(dialogs_.shown().size(), 1u);
  expectSavePrompt(dialogs_.shown()[0]);
  if (c.saveFails) {
    ASSERT_EQ(dialogs_.messageTexts().size(), 2u);
    EXPECT_EQ(dialogs_.messageTexts()[1], "Cannot write file \"" + p + "\". No space left on device");
    EXPECT_EQ(dialogs_.shown()[1].message.kind, dialogs::Kind::Error);
  } else {
    EXPECT_EQ(dialogs_.shown().size(), 1u);
  }
  EXPECT_EQ(valueOnDisk(p, "ALPHA", "A_ONE"), c.valueOnDisk);
  if (c.closed) {
    EXPECT_FALSE(w.fileOpen());
    EXPECT_FALSE(w.modified());
    EXPECT_EQ(w.lstTables->rowCount(), 0);
    EXPECT_EQ(w.lstEntries->rowCount(), 0);
    EXPECT_EQ(w.memText->toPlainText(), "");
    EXPECT_FALSE(w.actFileClose->isEnabled());
  } else {
    ASSERT_TRUE(w.fileOpen());
    EXPECT_TRUE(w.modified());
    EXPECT_EQ(w.lstTables->rowCount(), 2);
    EXPECT_TRUE(w.actFileSave->isEnabled());
    gxt::TGXTTable* alpha = w.table(0);
    EXPECT_EQ(alpha->Entries(alpha->IndexOfName("A_ONE"))->Value(), "Edited value");
    if (c.saveFails) {
      EXPECT_EQ(bytesOf(p), before);  // the old file is intact
    }
    // The answer was Cancel: an open now asks again before replacing the
    // file, and a cancel keeps it. Save still writes where it was opened from.
    const std::size_t shown = dialogs_.shown().size();
    dialogs_.answerOpen(std::vector<std::string>{p});
    dialogs_.answer(Button::Cancel);
    w.actFileOpen->trigger();
    ASSERT_EQ(dialogs_.shown().size(), shown + 2);
    expectSavePrompt(dialogs_.shown()[shown + 1]);
    EXPECT_EQ(w.table(0), alpha);
    EXPECT_EQ(w.offeredFileName(dialogs_), p);
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, ClosePrompt,
                         ::testing::Values(CloseCase{"Yes", Button::Yes, false, true, "Edited value"},
                                           CloseCase{"No", Button::No, false, true, "First value"},
                                           CloseCase{"Cancel", Button::Cancel, false, false, "First value"},
                                           CloseCase{"YesButSaveFails", Button::Yes, true, false, "First value"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, WindowCloseCancelledStaysOpenThenSaveAllowsClosing) {
  std::string p = writeSample();
  QuilletWindow& w = start(QString::fromStdString(p));
  selectEntry("A_ONE");
  editValue("Changed");
  dialogs_.answer(Button::Cancel);
  EXPECT_FALSE(w.window->close());
  EXPECT_TRUE(w.window->isVisible());
  EXPECT_TRUE(w.modified());

  // A failed save started by the prompt keeps the window open as well.
  test_support::setAtomicWriteFailure(true);
  dialogs_.answer(Button::Yes);
  dialogs_.answer(Button::Ok);
  EXPECT_FALSE(w.window->close());
  test_support::setAtomicWriteFailure(false);
  EXPECT_TRUE(w.window->isVisible());
  EXPECT_TRUE(w.modified());

  w.actFileSave->trigger();
  EXPECT_FALSE(w.modified());
  EXPECT_EQ(valueOnDisk(p, "ALPHA", "A_ONE"), "Changed");
  w.actFileClose->trigger();  // no prompt now
  EXPECT_FALSE(w.fileOpen());
  EXPECT_TRUE(w.window->close());
  EXPECT_EQ(dialogs_.messageTexts(),
            (std::vector<std::string>{en(TextId::SaveChangesPrompt), en(TextId::SaveChangesPrompt),
                                      "Cannot write file \"" + p + "\". No space left on device"}));
}

TEST_F(WindowTest, OpenOverChangedFileCancelledKeepsIt) {
  std::string first = writeSample("first.gxt");
  std::string second = writeSample("second.gxt");
  QuilletWindow& w = start(QString::fromStdString(first));
  selectEntry("A_ONE");
  editValue("Changed");
  gxt::TGXTTable* shown = w.table(0);
  dialogs_.answerOpen(std::vector<std::string>{second});
  dialogs_.answer(Button::Cancel);
  w.actFileOpen->trigger();
  EXPECT_EQ(w.table(0), shown);  // the same model, not a new one
  EXPECT_TRUE(w.modified());
  EXPECT_EQ(w.offeredFileName(dialogs_), first);
  EXPECT_EQ(w.memText->toPlainText(), "Changed");
}

// A named pipe is no GXT file: opening one says so at once instead of
// waiting for a writer, Save As over one is refused and leaves it a pipe,
// and Save As through a dangling link makes the file the link names.
TEST_F(WindowTest, FilesThatAreNotGxtFilesAreRefusedWithTheirName) {
  const std::string pipe = path("pipe.gxt"), dangling = path("dangling.gxt");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::filesystem::create_symlink("made.gxt", dangling);
  std::string p = writeSample();
  QuilletWindow& w = start(QString::fromStdString(p));
  selectEntry("A_ONE");
  editValue("Through the link");
  dialogs_.answerSave(pipe);
  dialogs_.answer(Button::Ok);
  w.actFileSaveAs->trigger();
  ASSERT_EQ(dialogs_.messageTexts().size(), 1u);
  EXPECT_EQ(dialogs_.messageTexts()[0], "Cannot create file \"" + pipe + "\". Not a regular file");
  EXPECT_TRUE(std::filesystem::is_fifo(pipe));
  EXPECT_TRUE(w.modified());

  saveAsAndRead("dangling.gxt");
  EXPECT_TRUE(std::filesystem::is_symlink(dangling));
  EXPECT_EQ(valueOnDisk(path("made.gxt"), "ALPHA", "A_ONE"), "Through the link");
  EXPECT_FALSE(w.modified());

  {
    const test_helpers::TimeLimit limit(30);
    dialogs_.answerOpen(std::vector<std::string>{pipe});
    dialogs_.answer(Button::Ok);
    w.actFileOpen->trigger();
  }
  ASSERT_EQ(dialogs_.messageTexts().size(), 2u);
  EXPECT_EQ(dialogs_.messageTexts()[1], "Cannot open file \"" + pipe + "\". Not a regular file");
}

// A file command run while the value box keeps the focus stores the value
// being typed first, as leaving the box does.
TEST_F(WindowTest, ValueIsStoredOnlyWhenTheBoxLosesFocus) {
  std::string p = writeSample();
  QuilletWindow& w = start(QString::fromStdString(p));
  selectEntry("A_ONE");
  editValue("Saved edit");  // committed
  w.memText->setFocus();
  ASSERT_TRUE(w.memText->hasFocus());
  QTest::keyClicks(w.memText, " more");
  EXPECT_EQ(w.memText->toPlainText(), "Saved edit more");
  QTest::keyClick(w.memText, Qt::Key_S, Qt::ControlModifier);  // Save through its shortcut
  EXPECT_FALSE(w.modified());
  EXPECT_EQ(valueOnDisk(p, "ALPHA", "A_ONE"), "Saved edit more");
  EXPECT_FALSE(w.actFileSave->isEnabled());

  // Enter does not break the line.
  QTest::keyClick(w.memText, Qt::Key_Return);
  EXPECT_EQ(w.memText->toPlainText(), "Saved edit more");

  // Typing is a change at once, before the box loses the focus.
  QTest::keyClicks(w.memText, "!");
  EXPECT_TRUE(w.modified());
  w.lstEntries->setFocus();
  EXPECT_TRUE(w.modified());
  EXPECT_TRUE(w.actFileSave->isEnabled());
  EXPECT_EQ(w.lstEntries->singleSelected()->text(1), "Saved edit more!");
}

// Clicking another entry moves the focus first, which stores the edit in the
// entry that was selected, then shows the clicked one.
TEST_F(WindowTest, ClickingAnotherEntryStoresTheEditFirst) {
  std::string p = writeSample();
  QuilletWindow& w = start(QString::fromStdString(p));
  selectEntry("A_ONE");
  auto* edited = w.lstEntries->singleSelected()->entry();
  w.memText->setFocus();
  w.memText->selectAll();
  QTest::keyClicks(w.memText, "Typed");
  int other = w.lstEntries->indexOfTopLevelItem(w.lstEntries->singleSelected()) == 0 ? 1 : 0;
  QRect r = w.lstEntries->visualItemRect(w.lstEntries->row(other));
  QTest::mouseClick(w.lstEntries->viewport(), Qt::LeftButton, {}, r.center());
  EXPECT_EQ(edited->Value(), "Typed");
  EXPECT_TRUE(w.modified());
  EXPECT_EQ(w.lstEntries->singleSelected(), w.lstEntries->row(other));
  EXPECT_EQ(w.memText->toPlainText().toStdString(),
            w.lstEntries->row(other)->entry()->Value());
}

TEST_F(WindowTest, CaseOnlyChangeCountsAndUntouchedValueDoesNot) {
  std::string p = writeSample();
  QuilletWindow& w = start(QString::fromStdString(p));
  // Focus in and out without typing.
  selectEntry("A_ONE");
  w.memText->setFocus();
  w.lstEntries->setFocus();
  EXPECT_FALSE(w.modified());
  editValue("FIRST VALUE");
  EXPECT_TRUE(w.modified());
  EXPECT_EQ(w.lstEntries->singleSelected()->entry()->Value(), "FIRST VALUE");
}

// Values show every byte of the code page and come back unchanged unless the
// user edits them, also where the box cannot keep them as they are.
TEST_F(WindowTest, ValuesKeepTheirBytes) {
  std::string all;
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
  std::string p = writeGxt("bytes.gxt", {{"BYTES", {{"ALL", all}, {"CRLF", "line\r\nnext\rend"}}}});
  QuilletWindow& w = start(QString::fromStdString(p));
  for (int row = 0; row < 2; ++row) {
    selectRows(w.lstEntries, {row});
    w.memText->setFocus();
    w.lstEntries->setFocus();
  }
  EXPECT_FALSE(w.modified());
  // A change elsewhere makes the file savable; the values were only visited.
  dialogs_.answerInput("OTHER");
  w.actTableAdd->trigger();
  ASSERT_TRUE(w.modified());
  w.actFileSave->trigger();
  EXPECT_EQ(valueOnDisk(p, "BYTES", "ALL"), all);
  EXPECT_EQ(valueOnDisk(p, "BYTES", "CRLF"), "line\r\nnext\rend");
}

TEST_F(WindowTest, SavePutsEntriesInHashOrder) {
  std::string p = writeSample();
  QuilletWindow& w = start(QString::fromStdString(p));
  // Entries appended to the model, as an add leaves them: not in hash order.
  gxt::TGXTTable* t = w.table(0);
  for (const char* name : {"ZULU", "YANKEE", "XRAY", "WHISKEY"}) t->AddEntry(name, name);
  selectRows(w.lstTables, {1});
  selectRows(w.lstTables, {0});
  std::vector<std::uint32_t> hashes;
  for (int i = 0; i < t->Count(); ++i) hashes.push_back(t->Entries(i)->Hash());
  ASSERT_FALSE(std::is_sorted(hashes.begin(), hashes.end()));
  std::vector<std::string> shownBefore = entryTexts(0);

  editValue("x");
  w.actFileSave->trigger();
  EXPECT_EQ(entryTexts(0), shownBefore);  // the list is not refilled by the save
  std::vector<std::uint32_t> after;
  for (int i = 0; i < t->Count(); ++i) after.push_back(t->Entries(i)->Hash());
  EXPECT_TRUE(std::is_sorted(after.begin(), after.end()));

  // The next refill shows the hash order.
  selectRows(w.lstTables, {1});
  selectRows(w.lstTables, {0});
  ASSERT_EQ(w.lstEntries->rowCount(), 7);
  for (int i = 0; i < w.lstEntries->rowCount(); ++i) {
    EXPECT_EQ(w.lstEntries->row(i)->entry()->Hash(), after[static_cast<std::size_t>(i)]);
  }
  gxt::TGXTFile disk;
  disk.LoadFromFile(p);
  ASSERT_EQ(disk.Tables(0)->Count(), 7);
  for (int i = 0; i < disk.Tables(0)->Count(); ++i) {
    EXPECT_EQ(disk.Tables(0)->Entries(i)->Hash(), after[static_cast<std::size_t>(i)]);
  }
}

TEST_F(WindowTest, SavingReadOnlyFileClearsTheAttribute) {
  std::string p = writeSample();
  ASSERT_EQ(::chmod(p.c_str(), 0444), 0);
  QuilletWindow& w = start(QString::fromStdString(p));
  selectEntry("A_ONE");
  editValue("Written anyway");
  w.actFileSave->trigger();
  EXPECT_TRUE(dialogs_.shown().empty());
  EXPECT_FALSE(w.modified());
  struct stat st {};
  ASSERT_EQ(::stat(p.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  EXPECT_EQ(valueOnDisk(p, "ALPHA", "A_ONE"), "Written anyway");
}

TEST_F(WindowTest, FailedSaveKeepsOldFileAndChanges) {
  std::string p = writeSample();
  std::vector<std::uint8_t> before = bytesOf(p);
  QuilletWindow& w = start(QString::fromStdString(p));
  selectEntry("A_ONE");
  editValue("Not written");
  test_support::setAtomicWriteFailure(true);
  dialogs_.answer(Button::Ok);
  w.actFileSave->trigger();
  test_support::setAtomicWriteFailure(false);
  EXPECT_EQ(dialogs_.messageTexts(),
            std::vector<std::string>{"Cannot write file \"" + p + "\". No space left on device"});
  EXPECT_TRUE(w.modified());
  EXPECT_TRUE(w.actFileSave->isEnabled());
  EXPECT_EQ(bytesOf(p), before);
}

TEST_F(WindowTest, SaveAsPresetsNameAndWritesNameAsTyped) {
  std::string p = writeSample();
  QuilletWindow& w = start(QString::fromStdString(p));
  selectEntry("A_ONE");
  editValue("Copy");
  std::string target = path("copy");  // no extension
  dialogs_.answerSave(target);
  w.actFileSaveAs->trigger();
  ASSERT_EQ(dialogs_.shown().size(), 1u);
  const dialogs::FileRequest& r = dialogs_.shown()[0].file;
  EXPECT_EQ(r.fileName, p);
  EXPECT_EQ(r.filter, "GXT Files (*.gxt)|*.gxt|All Files (*.*)|*.*");
  EXPECT_TRUE(r.overwritePrompt);
  EXPECT_TRUE(r.defaultExt.empty());
  EXPECT_FALSE(w.modified());
  EXPECT_EQ(w.offeredFileName(dialogs_), target);
  EXPECT_EQ(valueOnDisk(target, "ALPHA", "A_ONE"), "Copy");
  EXPECT_EQ(valueOnDisk(p, "ALPHA", "A_ONE"), "First value");
}

// Typing into the value box of an unchanged file is a change at once: Save is
// enabled in the tool bar and the menu while the box keeps the focus, and
// every save path writes the typed value. Typing the value back as it was
// is no change.
TEST_F(WindowTest, TypedValueEnablesSaveAndEverySavePathWritesIt) {
  enum class Path { CtrlS, ToolBarButton, MenuItem, SaveAs };
  const struct {
    const char* name;
    Path path;
  } cases[] = {{"Ctrl+S", Path::CtrlS},
               {"tool bar button", Path::ToolBarButton},
               {"File menu", Path::MenuItem},
               {"Save As", Path::SaveAs}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string p = writeSample();
    const std::vector<std::uint8_t> before = bytesOf(p);
    QuilletWindow& w = start(QString::fromStdString(p));
    selectEntry("A_ONE");
    auto* button = qobject_cast<QToolButton*>(w.tbrStandard->widgetForAction(w.actFileSave));
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->isEnabled());
    w.memText->setFocus();
    w.memText->moveCursor(QTextCursor::End);
    QTest::keyClicks(w.memText, "!");
    ASSERT_TRUE(w.memText->hasFocus());
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(w.mnuFile->actions().contains(w.actFileSave));
    EXPECT_TRUE(w.actFileSave->isEnabled());
    EXPECT_EQ(bytesOf(p), before);  // nothing is written before a save
    std::string written = p;
    switch (c.path) {
      case Path::CtrlS: QTest::keyClick(w.memText, Qt::Key_S, Qt::ControlModifier); break;
      case Path::ToolBarButton: button->click(); break;
      case Path::MenuItem: w.actFileSave->trigger(); break;
      case Path::SaveAs:
        written = path("copy.gxt");
        dialogs_.answerSave(written);
        w.actFileSaveAs->trigger();
        break;
    }
    EXPECT_NE(bytesOf(written), before);
    EXPECT_EQ(valueOnDisk(written, "ALPHA", "A_ONE"), "First value!");
    EXPECT_FALSE(w.modified());
    EXPECT_FALSE(button->isEnabled());
    TearDown();
    SetUp();
  }

  // Typing a character and taking it back leaves the value as it was.
  std::string p = writeSample();
  QuilletWindow& w = start(QString::fromStdString(p));
  selectEntry("A_ONE");
  w.memText->setFocus();
  w.memText->moveCursor(QTextCursor::End);
  QTest::keyClicks(w.memText, "x");
  EXPECT_TRUE(w.modified());
  QTest::keyClick(w.memText, Qt::Key_Backspace);
  EXPECT_FALSE(w.modified());
  // Replacing a letter by another of the same length is a change.
  QTest::keyClick(w.memText, Qt::Key_Backspace);
  QTest::keyClicks(w.memText, "E");
  EXPECT_TRUE(w.modified());
}

// A value of megabytes shows in the value box cut into paragraphs of its own
// (laid out as they come into view), and the list shows only its start; the
// cuts are no part of the value: an edit, a copy and a save give the value
// with its line breaks as "\n" and nothing else added.
TEST_F(WindowTest, LongValueShowsInPartsAndEditsWhole) {
  std::string value;
  for (int i = 0; value.size() < 1'000'000; ++i) value += i % 997 == 996 ? "line\nbreak " : "words of a long value ";
  std::string p = writeGxt("long.gxt", {{"MAIN", {{"LONG", value}, {"SHORT", "a\r\nb"}}}});
  QuilletWindow& w = start(QString::fromStdString(p));
  // Compared whole, reported by length: a megabyte is no message.
  auto same = [](const std::string& a, const std::string& b) {
    return a == b ? ::testing::AssertionSuccess()
                  : ::testing::AssertionFailure() << a.size() << " bytes against " << b.size();
  };
  selectEntry("LONG");
  int longest = 0;
  for (QTextBlock b = w.memText->document()->begin(); b.isValid(); b = b.next()) longest = std::max(longest, b.length());
  EXPECT_LE(longest, 2001);  // no paragraph so long that laying it out stalls
  EXPECT_TRUE(same(codepage::fromQString(w.memText->Value()), value));
  EXPECT_LE(w.lstEntries->singleSelected()->text(1).size(), 1024);
  EXPECT_FALSE(w.modified());
  // Shown like a text set whole: the cursor at the start, nothing to undo.
  EXPECT_EQ(w.memText->textCursor().position(), 0);
  EXPECT_FALSE(w.memText->document()->isUndoAvailable());

  // Copying across the cuts gives the text as it is in the value.
  w.memText->setFocus();
  w.memText->selectAll();
  w.actEditCopy->trigger();
  EXPECT_TRUE(same(codepage::fromQString(QApplication::clipboard()->text()), value));

  w.memText->moveCursor(QTextCursor::End);
  QTest::keyClicks(w.memText, " end");
  QTest::keyClick(w.memText, Qt::Key_Return, Qt::ControlModifier);  // a line break
  // Pasted line breaks stay line breaks.
  QApplication::clipboard()->setText("pasted\nlines");
  w.actEditPaste->trigger();
  EXPECT_TRUE(w.modified());
  QTest::keyClick(w.memText, Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(same(valueOnDisk(p, "MAIN", "LONG"), value + " end\npasted\nlines"));

  // A value's CR LF shows as one line break and is kept while not edited.
  selectEntry("SHORT");
  EXPECT_EQ(w.memText->toPlainText(), "a\nb");
  EXPECT_FALSE(w.memText->document()->isUndoAvailable());  // no undo back into the long value
  w.memText->setFocus();
  w.lstEntries->setFocus();
  EXPECT_FALSE(w.modified());
}

}  // namespace
}  // namespace quillet_test

// The names file of an open file and String List Match, on the real window.

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <sys/stat.h>

#include "platform/codepage/codepage_qt.h"
#include "platform/texts/texts.h"
#include "platform/widgets/file_dialog_component.h"
#include "tests/textedit/ui/cmds_fixture.h"
#include "textedit/gxt/gxt_model.h"
#include "textedit/gxt/gxt_names.h"
#include "textedit/ui/names_ini.h"
#include "textedit/ui/value_box.h"

namespace quillet_cmds_test {
namespace {

using quillet::TfrmMatch;
using quillet_test::MatchDialog;
using quillet_test::QuilletWindow;

std::string introKey() { return gxt::HashToText(gxt::EntryHash("INTRO")); }

std::string entryName(QuilletWindow& w, int row) {
  return codepage::fromQString(w.lstEntries->row(row)->text(0));
}

TEST_F(CmdsTest, OpenAppliesNamesAndTheCloseWritesTheCleanedFile) {
  std::string gxt = writeFile("american.gxt", {{"MAIN", {"MAIN", "INTRO"}, true}});
  writeText("american.ini",
            "[main]\r\n7642df2f=main\r\nDEADBEEF=GONE\r\n" + introKey() + "=WRONG\r\n\r\n[NOSUCH]\r\n00000001=X\r\n");
  QuilletWindow& w = open(gxt);
  ASSERT_TRUE(w.actSearchMatch->isEnabled());  // the names file is held
  EXPECT_EQ(entryName(w, entryRow("MAIN")), "MAIN");
  EXPECT_EQ(entryName(w, entryRow("INTRO")), introKey());  // a name of another hash is not applied
  EXPECT_TRUE(w.actSearchMatch->isEnabled());
  EXPECT_FALSE(w.modified());
  // Nothing named, nothing changed: the close still writes the names file
  // cleaned against the model. The section without a table and the key
  // without an entry are gone; the lower-case key keeps its form, and the
  // key whose name was not applied stays.
  w.actFileClose->trigger();
  EXPECT_EQ(readText("american.ini"), "[main]\r\n7642df2f=main\r\n" + introKey() + "=WRONG\r\n\r\n");

  // A name the user gives is added to it.
  QuilletWindow& again = open(gxt);
  dialogs_.answerInput("SECOND");
  again.actEntryAdd->trigger();
  dialogs_.answer(dialogs::Button::No);  // the added entry is not saved, its name is
  again.actFileClose->trigger();
  EXPECT_EQ(readText("american.ini"), "[main]\r\n7642df2f=main\r\n" + introKey() + "=WRONG\r\n" +
                                          gxt::HashToText(gxt::EntryHash("SECOND")) + "=SECOND\r\n\r\n");
}

// Another program's INI beside the file (sections, none of them a table of
// the file, maybe lines before them too) is left byte for byte: after a plain
// open and close, and after names the user gave and saved. That it is left
// alone is said once.
TEST_F(CmdsTest, AnotherProgramsIniBesideTheFileIsLeftAlone) {
  for (const std::string settings : {"[Settings]\r\nWidth=100\r\nHeight=200\r\n",
                                     "version=2\r\n[Settings]\r\nWidth=100\r\n"}) {
    SCOPED_TRACE(settings);
    std::string gxt = writeFile("tool.gxt", {{"MAIN", {"MAIN"}, true}});
    writeText("tool.ini", settings);
    const std::string kept = "warning:" + texts::format(en(TextId::NamesFileKept), {path("tool.ini")});
    dialogs_.clear();
    dialogs_.answer(dialogs::Button::Ok);
    QuilletWindow& w = open(gxt);
    EXPECT_EQ(shownDialogs(), std::vector<std::string>{kept});
    w.actFileClose->trigger();
    EXPECT_EQ(readText("tool.ini"), settings);

    dialogs_.clear();
    dialogs_.answer(dialogs::Button::Ok);
    QuilletWindow& again = open(gxt);
    dialogs_.answerInput("INTRO");
    again.actEntryAdd->trigger();
    again.actFileSave->trigger();
    again.actFileClose->trigger();
    EXPECT_EQ(readText("tool.ini"), settings);
    EXPECT_EQ(shownDialogs().size(), 2u);  // the warning and the name prompt
  }
}

// The names file is cleaned whenever it is written, at a save as at a close:
// a section without a table and a key without an entry are gone, a known
// key stays, and the byte-order mark the file began with is kept.
TEST_F(CmdsTest, NamesFileIsCleanedAtSaveAndAtClose) {
  const std::string stale = "\xEF\xBB\xBF[MAIN]\r\n7642DF2F=MAIN\r\nDEADBEEF=GONE\r\n\r\n[OLDTABLE]\r\n00000001=X\r\n";
  const std::string cleaned = "\xEF\xBB\xBF[MAIN]\r\n7642DF2F=MAIN\r\n\r\n";
  for (bool bySave : {true, false}) {
    SCOPED_TRACE(bySave ? "Save" : "Close");
    std::string gxt = writeFile("clean.gxt", {{"MAIN", {"MAIN", "INTRO"}, true}});
    writeText("clean.ini", stale);
    dialogs_.clear();
    QuilletWindow& w = open(gxt);
    EXPECT_EQ(entryName(w, entryRow("MAIN")), "MAIN");
    EXPECT_EQ(readText("clean.ini"), stale);  // the disk changes only at save or close
    if (bySave) {
      selectRows(w.lstEntries, {entryRow("INTRO")});
      w.editValue("changed");
      w.actFileSave->trigger();
    } else {
      w.actFileClose->trigger();
    }
    EXPECT_EQ(readText("clean.ini"), cleaned);
    EXPECT_TRUE(dialogs_.shown().empty());
  }
}

// Another program's INI beside the file stays as it is also when Remember
// Names is turned on after the open and a name is then given: the file read
// at that moment is looked at as at an open, and that it is left alone is
// said once.
TEST_F(CmdsTest, AnotherProgramsIniIsLeftAloneWhenRememberNamesIsTurnedOnLater) {
  const std::string settings = "[Settings]\r\nWidth=100\r\n";
  std::string gxt = writeFile("later.gxt", {{"MAIN", {"MAIN"}, true}});
  writeText("later.ini", settings);
  start();
  ui_->actEditRememberNames->setChecked(false);
  dialogs_.answerOpen(std::vector<std::string>{gxt});
  ui_->actFileOpen->trigger();
  QuilletWindow& w = *ui_;
  w.actEditRememberNames->setChecked(true);
  dialogs_.answerInput("INTRO");
  dialogs_.answer(dialogs::Button::Ok);
  w.actEntryAdd->trigger();
  w.actFileSave->trigger();
  w.actFileClose->trigger();
  EXPECT_EQ(readText("later.ini"), settings);
  const std::vector<std::string> shown = shownDialogs();
  ASSERT_EQ(shown.size(), 3u);  // the open dialog, the name prompt, the warning
  EXPECT_EQ(shown[2], "warning:" + texts::format(en(TextId::NamesFileKept), {path("later.ini")}));
}

// A names file of ours that begins with a UTF-8 byte-order mark keeps it
// when a new name rewrites it.
TEST_F(CmdsTest, RewrittenNamesFileKeepsItsByteOrderMark) {
  std::string gxt = writeFile("bom.gxt", {{"MAIN", {"MAIN"}, true}});
  writeText("bom.ini", "\xEF\xBB\xBF[MAIN]\r\n7642DF2F=MAIN\r\n");
  QuilletWindow& w = open(gxt);
  dialogs_.answerInput("INTRO");
  w.actEntryAdd->trigger();
  w.actFileSave->trigger();
  EXPECT_EQ(readText("bom.ini"), "\xEF\xBB\xBF[MAIN]\r\n7642DF2F=MAIN\r\n" + introKey() + "=INTRO\r\n\r\n");
}

// A names file the user write-protected (no write bit, which also stops the
// superuser here) is refused with the message of every protected target and
// stays as it was; the GXT file is saved by its own rule. A close answered
// Yes saves the GXT, shows the refusal once and closes.
TEST_F(CmdsTest, WriteProtectedNamesFileIsRefusedAndTheCloseGoesOn) {
  const std::string names = "[MAIN]\r\n7642DF2F=MAIN\r\n";
  const std::string refused =
      "error:" + texts::format(texts::text(texts::FileCreateError), {path("locked.ini"), "Permission denied"});
  auto mode = [&](const std::string& file) {
    struct stat st {};
    EXPECT_EQ(::stat(path(file).c_str(), &st), 0);
    return st.st_mode & 0777;
  };
  for (bool byClose : {false, true}) {
    SCOPED_TRACE(byClose ? "close answered Yes" : "Save");
    std::string gxt = writeFile("locked.gxt", {{"MAIN", {"MAIN"}, true}});
    writeText("locked.ini", names);
    ASSERT_EQ(::chmod(path("locked.ini").c_str(), 0444), 0);
    dialogs_.clear();
    QuilletWindow& w = open(gxt);
    const std::string gxtBefore = readText("locked.gxt");
    dialogs_.answerInput("INTRO");
    w.actEntryAdd->trigger();
    if (byClose) dialogs_.answer(dialogs::Button::Yes);
    dialogs_.answer(dialogs::Button::Ok);
    (byClose ? w.actFileClose : w.actFileSave)->trigger();
    std::vector<std::string> expected{"input:" + en(TextId::InsertEntry) + "|" + en(TextId::EnterEntryName) + "|NEWENTRY"};
    if (byClose) expected.push_back("confirm:" + en(TextId::SaveChangesPrompt));
    expected.push_back(refused);
    EXPECT_EQ(shownDialogs(), expected);
    EXPECT_EQ(readText("locked.ini"), names);
    EXPECT_EQ(mode("locked.ini"), 0444u);
    EXPECT_NE(readText("locked.gxt"), gxtBefore);  // the GXT file holds the new entry
    EXPECT_FALSE(w.modified());
    EXPECT_EQ(w.fileOpen(), !byClose);
    ::chmod(path("locked.ini").c_str(), 0644);
  }
}

// A key that is not a hash (an empty one, a word) no longer stops the open:
// the file opens whole, its names file is named once with the key and its
// line, and it is kept as it is.
TEST_F(CmdsTest, BadKeyIsNamedOnceAndTheFileStillOpens) {
  for (const std::string key : {"", "XYZ"}) {
    std::string gxt = writeFile("bad.gxt", {{"MAIN", {"MAIN"}, true}});
    const std::string names = "[MAIN]\r\n" + key + "=X\r\n";
    writeText("bad.ini", names);
    dialogs_.clear();
    dialogs_.answer(dialogs::Button::Ok);
    QuilletWindow& w = open(gxt);
    EXPECT_EQ(shownDialogs(),
              std::vector<std::string>{"warning:" + texts::format(en(TextId::NamesFileBadKey), {path("bad.ini"), key, "2"})});
    EXPECT_EQ(w.lstTables->rowCount(), 1);
    EXPECT_EQ(w.lstEntries->rowCount(), 1);
    EXPECT_TRUE(w.fileOpen());
    EXPECT_TRUE(w.actSearchMatch->isEnabled());
    EXPECT_EQ(w.offeredFileName(dialogs_), gxt);
    w.actFileClose->trigger();
    EXPECT_EQ(readText("bad.ini"), names);
  }
}

TEST_F(CmdsTest, WithoutAFileNameNothingIsRemembered) {
  // A file that fails to read and has no names file: no name is known for
  // a names file, so adding an entry remembers nothing anywhere.
  std::string gxt = writeFile("cut.gxt", {{"MAIN", {"MAIN"}, true}});
  QFile::resize(QString::fromStdString(gxt), 20);
  dialogs_.answer(dialogs::Button::Ok);
  QuilletWindow& w = open(gxt);
  ASSERT_EQ(dialogs_.messageTexts().size(), 1u);
  dialogs_.answerInput("NEWTABLE");
  w.actTableAdd->trigger();
  dialogs_.answerInput("INTRO");
  w.actEntryAdd->trigger();
  EXPECT_EQ(w.lstEntries->rowCount(), 1);
  EXPECT_FALSE(w.actSearchMatch->isEnabled());  // no names object
  EXPECT_FALSE(QFile::exists(".ini"));
}

TEST_F(CmdsTest, OptionOffAtOpenLeavesTheNamesFileAlone) {
  std::string gxt = writeFile("off.gxt", {{"MAIN", {"MAIN"}, true}});
  writeText("off.ini", "[MAIN]\r\n7642DF2F=MAIN\r\n");
  start();
  ui_->actEditRememberNames->setChecked(false);
  dialogs_.answerOpen(std::vector<std::string>{gxt});
  ui_->actFileOpen->trigger();
  QuilletWindow& w = *ui_;
  EXPECT_EQ(entryName(w, 0), "7642DF2F");
  EXPECT_FALSE(w.actSearchMatch->isEnabled());
  // A name remembered with the option on creates the names object from the
  // existing file; String List Match becomes available.
  w.actEditRememberNames->setChecked(true);
  dialogs_.answerInput("intro");
  w.actEntryAdd->trigger();
  EXPECT_TRUE(w.actSearchMatch->isEnabled());
  EXPECT_EQ(readText("off.ini"), "[MAIN]\r\n7642DF2F=MAIN\r\n");  // disk changes only at save or close
  // The names object holds the file's names and the new one, as the save writes.
  w.actFileSave->trigger();
  EXPECT_EQ(readText("off.ini"), "[MAIN]\r\n7642DF2F=MAIN\r\n" + introKey() + "=INTRO\r\n\r\n");
}

TEST_F(CmdsTest, FirstEntryAddedCreatesTheNamesFileAtTheNextSave) {
  std::string gxt = writeFile("new.gxt", {{"MAIN", {"MAIN"}, true}});
  QuilletWindow& w = open(gxt);
  EXPECT_FALSE(w.actSearchMatch->isEnabled());
  dialogs_.answerInput("intro");
  w.actEntryAdd->trigger();
  EXPECT_TRUE(w.actSearchMatch->isEnabled());  // a names object from now on
  EXPECT_FALSE(exists("new.ini"));
  w.actFileSave->trigger();
  EXPECT_EQ(readText("new.ini"), "[MAIN]\r\n" + introKey() + "=INTRO\r\n\r\n");
}

// String List Match through its dialog: MAIN is applied (also with leading
// blanks), empty lines go, and the unmatched lines come back as typed.
TEST_F(CmdsTest, StringListMatchAppliesNamesAndShowsTheUnmatchedLinesAsTyped) {
  std::string gxt = writeFile("m.gxt", {{"MAIN", {"MAIN", "FEM_OK"}, true}, {"T1", {"INTRO"}}, {"T2", {"INTRO"}}});
  writeText("m.ini", "");
  QuilletWindow& w = open(gxt);
  ASSERT_TRUE(w.actSearchMatch->isEnabled());
  // No table selected: nothing is listed again afterwards, and the status
  // bar keeps the last progress text.
  w.lstTables->clearSelection();
  QStringList unmatchedShown;
  onMatchDialog([&](MatchDialog& d) {
    EXPECT_TRUE(d.memStrings->toPlainText().isEmpty());
    d.type("MAIN\n\nNOSUCHNM\n  intro\n  fem_ok\t\n  nosuch2 ");
    onMatchDialog([&](MatchDialog& again) {
      unmatchedShown = again.dialog->Lines();
      again.actActionCancel->trigger();
    });
    d.click("btnAccept");
  });
  dialogs_.answer(dialogs::Button::Yes);
  w.actSearchMatch->trigger();

  ASSERT_EQ(dialogs_.shown().size(), 1u);
  const auto& q = dialogs_.shown()[0].message;
  EXPECT_EQ(q.text, en(TextId::NotMatchedQuestion));
  EXPECT_EQ(q.kind, dialogs::Kind::Confirmation);
  EXPECT_EQ(q.buttons, (std::vector<dialogs::Button>{dialogs::Button::Yes, dialogs::Button::No}));
  EXPECT_EQ(unmatchedShown, (QStringList{"NOSUCHNM", "  nosuch2 "}));
  // Three tables: the last step shows 67%.
  EXPECT_EQ(w.StatusPanelText(0), "67% complete");
  gxt::TGXTTable* main = w.table(0);
  EXPECT_EQ(main->Entries(main->IndexOfName("MAIN"))->Name(), "MAIN");
  EXPECT_EQ(main->Entries(main->IndexOfName("FEM_OK"))->Name(), "FEM_OK");
  // INTRO went to the first table holding it only.
  auto* t1 = w.table(1);
  auto* t2 = w.table(2);
  EXPECT_EQ(t1->Entries(0)->Name(), "INTRO");
  EXPECT_EQ(t2->Entries(0)->Name(), introKey());
  EXPECT_FALSE(w.modified());
  w.actFileClose->trigger();
  EXPECT_EQ(readText("m.ini"), "[MAIN]\r\n7642DF2F=MAIN\r\n" + gxt::HashToText(gxt::EntryHash("FEM_OK")) +
                                   "=FEM_OK\r\n\r\n[T1]\r\n" + introKey() + "=INTRO\r\n\r\n");
}

TEST_F(CmdsTest, StringListMatchProgressOfEightTablesAndAnswerNo) {
  std::vector<Table> tables{{"MAIN", {}, true}};
  for (int i = 1; i < 8; ++i) tables.push_back({"T" + std::to_string(i), {}});
  std::string gxt = writeFile("eight.gxt", tables);
  writeText("eight.ini", "");
  QuilletWindow& w = open(gxt);
  w.lstTables->clearSelection();
  onMatchDialog([](MatchDialog& d) {
    d.type("NOSUCHNM");
    d.actActionAccept->trigger();
  });
  dialogs_.answer(dialogs::Button::No);  // the unmatched view is not shown
  w.actSearchMatch->trigger();
  EXPECT_EQ(w.StatusPanelText(0), "88% complete");
  EXPECT_EQ(dialogs_.shown().size(), 1u);
}

TEST_F(CmdsTest, StringListMatchEmptyListAsksNothingAndCancelDoesNothing) {
  std::string gxt = writeFile("e.gxt", {{"MAIN", {"MAIN", "INTRO"}, true}});
  writeText("e.ini", "");
  QuilletWindow& w = open(gxt);
  w.lstEntries->row(1)->setSelected(true);  // two entries selected: the refresh selects the first alone
  onMatchDialog([](MatchDialog& d) { d.actActionCancel->trigger(); });
  w.actSearchMatch->trigger();
  EXPECT_EQ(w.StatusPanelText(0), "");
  EXPECT_EQ(w.lstEntries->selectedCount(), 2);

  onMatchDialog([](MatchDialog& d) { d.actActionAccept->trigger(); });
  w.actSearchMatch->trigger();
  EXPECT_TRUE(dialogs_.shown().empty());
  EXPECT_EQ(w.StatusPanelText(0), QString::fromStdString(gxt::HashToText(
                                      w.lstEntries->row(0)->entry()->Hash())));
  EXPECT_EQ(w.lstEntries->selectedCount(), 1);  // the entry list was filled anew
}

TEST_F(CmdsTest, MatchDialogLayoutTextsAndOpen) {
  writeText("names.txt", "MAIN\r\nINTRO\rSWEET\n\nLAST");
  TfrmMatch match;
  MatchDialog d(match);
  EXPECT_EQ(match.windowTitle(), "Match Strings");
  EXPECT_EQ(match.size(), QSize(345, 382));
  std::vector<std::string> buttons;
  for (QAction* a : d.tbrOperations->actions()) {
    if (a->isSeparator()) {
      buttons.push_back("-");
      continue;
    }
    auto* b = qobject_cast<QToolButton*>(d.tbrOperations->widgetForAction(a));
    buttons.push_back(b->objectName().toStdString() + "=" + a->text().toStdString());
  }
  EXPECT_EQ(buttons, (std::vector<std::string>{"btnOpen=&Open", "-", "btnCopy=&Copy", "btnPaste=&Paste",
                                               "btnClear=Clea&r", "-", "btnAccept=&Accept", "btnCancel=&Cancel"}));
  EXPECT_EQ(d.tbrOperations->toolButtonStyle(), Qt::ToolButtonTextOnly);
  EXPECT_EQ(d.actFileOpen->shortcut(), QKeySequence("Ctrl+O"));
  EXPECT_EQ(d.actEditCopy->shortcut(), QKeySequence("Ctrl+C"));
  EXPECT_EQ(d.actEditPaste->shortcut(), QKeySequence("Ctrl+V"));
  EXPECT_TRUE(d.actEditClear->shortcut().isEmpty());
  EXPECT_EQ(d.actFileOpen->toolTip(), "Open");
  EXPECT_EQ(d.actEditClear->toolTip(), "Clear");
  EXPECT_EQ(d.actFileOpen->property("hint").toString(), "Open|");
  EXPECT_FALSE(d.actActionAccept->property("hint").isValid());

  dialogs_.answerOpen(std::vector<std::string>{path("names.txt")});
  d.actFileOpen->trigger();
  ASSERT_EQ(dialogs_.shown().size(), 1u);
  const dialogs::FileRequest& r = dialogs_.shown()[0].file;
  EXPECT_EQ(r.filter, "Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
  EXPECT_TRUE(r.fileMustExist);
  EXPECT_TRUE(r.hideReadOnly);
  EXPECT_EQ(match.Lines(), (QStringList{"MAIN", "INTRO", "SWEET", "", "LAST"}));
  d.actEditClear->trigger();
  EXPECT_TRUE(match.Lines().isEmpty());
  EXPECT_EQ(quillet::frmMatch, &match);
}

}  // namespace
}  // namespace quillet_cmds_test

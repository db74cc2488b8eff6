// What the user typed and remembered reaches the disk, and only that: no-break
// spaces survive an edit, a value being typed is not dropped by the file
// commands, a names file is left alone unless its content changed, and a
// table's remembered names survive a save and reopen. The window is driven
// through its components' object names, with files built byte by byte.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <regex>
#include <sys/stat.h>

#include "platform/codepage/codepage_qt.h"
#include "platform/stream/file_io.h"
#include "tests/support/failing_file_system.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/textedit/ui/cmds_fixture.h"
#include "platform/texts/texts.h"
#include "tests/textedit/ui/english_text.h"
#include "textedit/gxt/gxt_model.h"
#include "textedit/gxt/gxt_names.h"
#include "textedit/ui/find_dialog.h"
#include "textedit/ui/list_view.h"
#include "textedit/ui/tfrm_match.h"
#include "textedit/ui/tfrm_quillet.h"

namespace {

using dialogs::Button;
using quillet::TextId;

void putU32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A GXT file of one main table MAIN holding these entries (hash, value) in
// this order: header words 1 and 2, the directory, then the block with its
// key records and its values.
std::string mainTableGxt(const std::vector<std::pair<std::uint32_t, std::string>>& entries) {
  std::string s("\x01\x00\x02\x00TABL", 8);
  putU32(s, 12);
  s.append("MAIN\0\0\0\0", 8);
  putU32(s, 24);
  s += "TKEY";
  putU32(s, static_cast<std::uint32_t>(8 * entries.size()));
  std::string data;
  for (const auto& [hash, value] : entries) {
    putU32(s, static_cast<std::uint32_t>(data.size()));
    putU32(s, hash);
    data += value + '\0';
  }
  s += "TDAT";
  while ((s.size() + 4 + data.size()) % 4) data.push_back('\0');
  putU32(s, static_cast<std::uint32_t>(data.size()));
  return s + data;
}

std::string oneEntryGxt(std::uint32_t hash, const std::string& value) { return mainTableGxt({{hash, value}}); }

class DataKeptTest : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    qputenv("GTA_REGISTRY_DIR", dir_.filePath("registry").toLocal8Bit());
  }
  void TearDown() override {
    // Leave without keeping changes, whatever the test left open.
    if (w_ && action("actFileClose")->isEnabled()) {
      if (isModified()) dialogs_.answer(Button::No);
      action("actFileClose")->trigger();
    }
    w_.reset();
    EXPECT_TRUE(dialogs_.problems().empty()) << dialogs_.problems().front();
    EXPECT_EQ(dialogs_.pending(), 0u);
  }

  std::string path(const char* name) const { return dir_.filePath(name).toStdString(); }
  std::string write(const char* name, const std::string& bytes) {
    std::ofstream(path(name), std::ios::binary) << bytes;
    return path(name);
  }
  std::string read(const std::string& p) {
    auto b = stream::readFile(p);
    return std::string(b.begin(), b.end());
  }

  quillet::TfrmQuillet& start(const std::string& file) {
    w_ = std::make_unique<quillet::TfrmQuillet>(QString::fromStdString(file));
    w_->show();
    QApplication::setActiveWindow(w_.get());
    return *w_;
  }
  QAction* action(const char* name) { return w_->findChild<QAction*>(name); }
  quillet::TListView* list(const char* name) { return w_->findChild<quillet::TListView*>(name); }
  QPlainTextEdit* valueBox() { return w_->findChild<QPlainTextEdit*>("memText"); }
  // Save is enabled exactly while the open file counts as changed.
  bool isModified() { return action("actFileSave")->isEnabled(); }

  void selectRow(const char* listName, int row) {
    list(listName)->clearSelection();
    list(listName)->row(row)->setSelected(true);
  }
  // Types `text` at the end of the value box, which keeps the focus.
  void typeAtEnd(const QString& text) {
    valueBox()->setFocus();
    valueBox()->moveCursor(QTextCursor::End);
    QTest::keyClicks(valueBox(), text);
  }
  std::string entryText(int row, int column) {
    return codepage::fromQString(list("lstEntries")->row(row)->text(column));
  }
  std::string valueOnDisk(const std::string& p) {
    gxt::TGXTFile f;
    f.LoadFromFile(p);
    return f.Tables(0)->Entries(0)->Value();
  }
  // The value of the entry with this hash in the first table on disk.
  std::string valueOnDisk(const std::string& p, std::uint32_t hash) {
    gxt::TGXTFile f;
    f.LoadFromFile(p);
    const int i = f.Tables(0)->IndexOfHash(hash);
    return i < 0 ? "<no entry>" : f.Tables(0)->Entries(i)->Value();
  }
  quillet::TFindDialog* findDialog(const char* name) { return w_->findChild<quillet::TFindDialog*>(name); }
  // Presses a key in the value box, as the user does with the box focused.
  void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(valueBox(), key, modifiers);
  }
  // Types characters of any script into the focused value box, each as the
  // key event a keyboard layout gives for it.
  void typeText(const QString& text) {
    for (QChar c : text) QTest::sendKeyEvent(QTest::Click, valueBox(), Qt::Key_unknown, QString(c), Qt::NoModifier);
  }

  QTemporaryDir dir_;
  dialogs::ScriptedDialogs dialogs_;
  dialogs::ScriptedDialogs::Installed installed_{dialogs_};
  std::unique_ptr<quillet::TfrmQuillet> w_;
};

constexpr std::uint32_t kMainHash = 0x7642DF2F;  // the hash of MAIN

// A value holding the code page's no-break space (byte 0xA0), as real
// Russian files do, keeps it when the user edits the value and saves.
TEST_F(DataKeptTest, NoBreakSpaceSurvivesAnEdit) {
  const std::string value = "10\xA0%";
  std::string p = write("nbsp.gxt", oneEntryGxt(kMainHash, value));
  start(p);
  selectRow("lstTables", 0);
  selectRow("lstEntries", 0);
  typeAtEnd("!");
  list("lstEntries")->setFocus();
  EXPECT_EQ(entryText(0, 1), value + "!");
  ASSERT_TRUE(isModified());
  action("actFileSave")->trigger();
  EXPECT_EQ(valueOnDisk(p), value + "!");
}

// A candidate typed into String List Match with a no-break space matches the
// entry whose name holds that byte.
TEST_F(DataKeptTest, NoBreakSpaceSurvivesTheCandidateBox) {
  const std::string name = "A\xA0" "B";
  std::string p = write("match.gxt", oneEntryGxt(gxt::EntryHash(name), "v"));
  write("match.ini", "[MAIN]\r\n");  // a names object, so String List Match is on
  start(p);
  selectRow("lstTables", 0);
  ASSERT_TRUE(action("actSearchMatch")->isEnabled());
  quillet_cmds_test::onMatchDialog([](quillet_test::MatchDialog& d) {
    d.type(QString::fromUtf8("A\u00A0B"));
    d.actActionAccept->trigger();
  });
  action("actSearchMatch")->trigger();
  EXPECT_TRUE(dialogs_.shown().empty());  // no unmatched strings
  EXPECT_EQ(entryText(0, 0), name);
}

// Every command that saves, closes or replaces the file stores the value
// being typed first, as leaving the box would: the prompt asks, and the
// answer Yes writes what the user typed.
TEST_F(DataKeptTest, ValueBeingTypedIsStoredByTheFileCommands) {
  struct Case {
    const char* what;
    std::function<void(DataKeptTest&)> run;
    bool prompts;
  };
  const Case cases[] = {
      {"Close", [](DataKeptTest& t) {
         t.dialogs_.answer(Button::Yes);
         t.action("actFileClose")->trigger();
       }, true},
      {"Exit", [](DataKeptTest& t) {
         t.dialogs_.answer(Button::Yes);
         t.action("actFileExit")->trigger();
       }, true},
      {"Open", [](DataKeptTest& t) {
         t.dialogs_.answerOpen(std::vector<std::string>{t.path("other.gxt")});
         t.dialogs_.answer(Button::Yes);
         t.action("actFileOpen")->trigger();
       }, true},
      {"Save after an earlier change", [](DataKeptTest& t) { t.action("actFileSave")->trigger(); }, false},
  };
  write("other.gxt", oneEntryGxt(kMainHash, "other"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dialogs_.clear();
    std::string p = write("typed.gxt", oneEntryGxt(kMainHash, "old"));
    start(p);
    selectRow("lstTables", 0);
    selectRow("lstEntries", 0);
    if (!c.prompts) {  // an earlier stored change enables Save
      typeAtEnd("1");
      list("lstEntries")->setFocus();
    }
    typeAtEnd(" typed");
    ASSERT_TRUE(valueBox()->hasFocus());
    c.run(*this);
    EXPECT_EQ(dialogs_.messageTexts(),
              c.prompts ? std::vector<std::string>{en(TextId::SaveChangesPrompt)} : std::vector<std::string>{});
    EXPECT_EQ(valueOnDisk(p), c.prompts ? "old typed" : "old1 typed");
    TearDown();
    dialogs_.clear();
  }
}

// A names file starting with a UTF-8 byte-order mark names the entries, and
// a file that is not in the names format is kept as it was, said once.
TEST_F(DataKeptTest, NamesFileIsReadWithMarkAndForeignTextIsKept) {
  std::string p = write("bom.gxt", oneEntryGxt(kMainHash, "v"));
  const std::string bom = "\xEF\xBB\xBF[MAIN]\r\n7642DF2F=MAIN\r\n";
  std::string ini = write("bom.ini", bom);
  start(p);
  selectRow("lstTables", 0);
  EXPECT_EQ(entryText(0, 0), "MAIN");
  action("actFileClose")->trigger();
  EXPECT_EQ(read(ini), bom);  // nothing changed, nothing written
  w_.reset();

  const std::string notes = "my notes about this file\r\n";
  ini = write("bom.ini", notes);
  dialogs_.answer(Button::Ok);
  start(p);
  ASSERT_EQ(dialogs_.messages().size(), 1u);
  EXPECT_EQ(dialogs_.messages()[0].kind, dialogs::Kind::Warning);
  EXPECT_NE(dialogs_.messageTexts()[0].find(ini), std::string::npos);
  // Names remembered now, a save and a close leave the file as it was.
  selectRow("lstTables", 0);
  dialogs_.answerInput("INTRO");
  action("actEntryAdd")->trigger();
  action("actFileSave")->trigger();
  action("actFileClose")->trigger();
  EXPECT_EQ(read(ini), notes);
  EXPECT_EQ(dialogs_.messages().size(), 1u);
}

// A table added as NEWTABLE (8 characters) or renamed to 8 characters shows
// the 7 the file keeps, so the names remembered under it come back after
// save and reopen.
TEST_F(DataKeptTest, EightCharacterTableKeepsItsNamesAfterReopen) {
  std::string p = write("tables.gxt", oneEntryGxt(kMainHash, "v"));
  start(p);
  dialogs_.answerInput("NEWTABLE");
  action("actTableAdd")->trigger();
  dialogs_.answerInput("RENAMEME");
  action("actTableAdd")->trigger();
  ASSERT_EQ(list("lstTables")->rowCount(), 3);
  int renamed = -1;
  for (int i = 0; i < 3; ++i)
    if (list("lstTables")->row(i)->text(0) == "RENAMEM") renamed = i;
  ASSERT_GE(renamed, 0);
  selectRow("lstTables", renamed);
  dialogs_.answerInput("ABCDEFGH");
  action("actTableRename")->trigger();
  EXPECT_EQ(list("lstTables")->row(renamed)->text(0), "ABCDEFG");
  for (int i = 0; i < 3; ++i) {
    if (list("lstTables")->row(i)->text(0) == "MAIN") continue;
    selectRow("lstTables", i);
    dialogs_.answerInput("MY_ENTRY");
    action("actEntryAdd")->trigger();
  }
  action("actFileSave")->trigger();
  action("actFileClose")->trigger();
  w_.reset();

  start(p);
  std::vector<std::string> shown;
  for (int i = 0; i < list("lstTables")->rowCount(); ++i) {
    selectRow("lstTables", i);
    if (list("lstTables")->row(i)->text(0) == "MAIN") continue;
    shown.push_back(codepage::fromQString(list("lstTables")->row(i)->text(0)) + ":" + entryText(0, 0));
  }
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, (std::vector<std::string>{"ABCDEFG:MY_ENTRY", "NEWTABL:MY_ENTRY"}));
}

// The save goes through the atomic write: in a folder without write access
// the writable file is written in place, keeping its mode; a write that
// fails leaves the user's changes in the window and the file counted changed.
TEST_F(DataKeptTest, SaveWithoutTemporaryFileWritesInPlaceOrKeepsChanges) {
  std::string p = write("place.gxt", oneEntryGxt(kMainHash, "old"));
  ASSERT_EQ(::chmod(p.c_str(), 0640), 0);
  start(p);
  selectRow("lstTables", 0);
  selectRow("lstEntries", 0);
  typeAtEnd(" new");
  list("lstEntries")->setFocus();
  {
    test_support::FailingFileSystem noTemporary(test_support::FailingFileSystem::Call::MakeTemporary, EACCES);
    action("actFileSave")->trigger();
    EXPECT_GT(noTemporary.failures(), 0);
  }
  EXPECT_TRUE(dialogs_.shown().empty());
  EXPECT_FALSE(isModified());
  EXPECT_EQ(valueOnDisk(p), "old new");
  struct stat st {};
  ASSERT_EQ(::stat(p.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);

  typeAtEnd(" again");
  list("lstEntries")->setFocus();
  {
    test_support::FailingFileSystem noTemporary(test_support::FailingFileSystem::Call::MakeTemporary, EACCES);
    test_support::FailingFileSystem fullDisk(test_support::FailingFileSystem::Call::Write, ENOSPC);
    dialogs_.answer(Button::Ok);
    action("actFileSave")->trigger();
  }
  ASSERT_EQ(dialogs_.messages().size(), 1u);
  EXPECT_EQ(dialogs_.messages()[0].kind, dialogs::Kind::Error);
  EXPECT_TRUE(isModified());
  EXPECT_EQ(entryText(0, 1), "old new again");
  EXPECT_EQ(codepage::fromQString(valueBox()->toPlainText()), "old new again");
  // The next save, with room again, writes them.
  action("actFileSave")->trigger();
  EXPECT_EQ(valueOnDisk(p), "old new again");
}

// Find Next selects another entry while the value box holds what the user
// typed: F3 and F4 pressed in the box, and Find Next in either find dialog.
// The typed value is stored first, as a click on another row stores it: Save
// stays enabled and writes it.
TEST_F(DataKeptTest, ValueBeingTypedIsStoredBeforeFindNextSelectsAnotherEntry) {
  const std::uint32_t kIntroHash = gxt::EntryHash("INTRO");
  struct Case {
    const char* what;
    const char* dialog;
    const char* text;  // found in the second entry
    std::function<void(DataKeptTest&)> findNext;
  };
  auto button = [](const char* dialog) {
    return [dialog](DataKeptTest& t) {
      quillet::TFindDialog* d = t.findDialog(dialog);
      t.action(std::string(dialog) == "dlgFindValue" ? "actSearchFindValue" : "actSearchFindName")->trigger();
      d->findChild<QPushButton*>("btnFindNext")->click();
    };
  };
  const Case cases[] = {
      {"F3", "dlgFindValue", "target", [](DataKeptTest& t) { t.press(Qt::Key_F3); }},
      {"F4", "dlgFindName", "INTRO", [](DataKeptTest& t) { t.press(Qt::Key_F4); }},
      {"Find Next of Find Value", "dlgFindValue", "target", button("dlgFindValue")},
      {"Find Next of Find Name", "dlgFindName", "INTRO", button("dlgFindName")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dialogs_.clear();
    std::string p = write("find.gxt", mainTableGxt({{kMainHash, "old"}, {kIntroHash, "the target"}}));
    start(p);
    findDialog(c.dialog)->findChild<QLineEdit*>("edtFindText")->setText(c.text);
    selectRow("lstTables", 0);
    selectRow("lstEntries", 0);
    typeAtEnd(" typed");
    ASSERT_TRUE(valueBox()->hasFocus());
    c.findNext(*this);
    ASSERT_EQ(list("lstEntries")->singleSelected(), list("lstEntries")->row(1));  // the hit
    EXPECT_EQ(entryText(0, 1), "old typed");
    ASSERT_TRUE(isModified());
    action("actFileSave")->trigger();
    EXPECT_EQ(valueOnDisk(p, kMainHash), "old typed");
    EXPECT_EQ(valueOnDisk(p, kIntroHash), "the target");
    EXPECT_TRUE(dialogs_.shown().empty());
    TearDown();
  }
}

// Line breaks inside a value come back as the file stored them when the
// user edits the value: CR LF (as in real Polish files), LF and CR, also
// mixed in one value. A line break the user enters, typed with Ctrl+Enter or
// pasted, takes the form most of the value's breaks have; LF in a value
// without any.
TEST_F(DataKeptTest, LineBreaksOfAValueSurviveAnEdit) {
  struct Case {
    const char* what;
    std::string value;
    std::function<void(DataKeptTest&)> edit;
    std::string saved;
  };
  const Case cases[] = {
      {"CR LF, a letter typed at the end", "Dzie\xF1 dobry\r\nKoniec gry\r\nWygra\xB3" "e\xB6",
       [](DataKeptTest& t) { t.typeAtEnd("!"); }, "Dzie\xF1 dobry\r\nKoniec gry\r\nWygra\xB3" "e\xB6!"},
      {"LF, CR LF and CR mixed, a letter typed at the end", "a\nb\r\nc\rd\n\re",
       [](DataKeptTest& t) { t.typeAtEnd("!"); }, "a\nb\r\nc\rd\n\re!"},
      {"CR LF, a line typed with Ctrl+Enter", "one\r\ntwo",
       [](DataKeptTest& t) {
         t.typeAtEnd("");
         t.press(Qt::Key_Return, Qt::ControlModifier);
         QTest::keyClicks(t.valueBox(), "three");
       },
       "one\r\ntwo\r\nthree"},
      {"mostly LF, a line typed just after the one CR LF", "a\r\nb\nc\nd",
       [](DataKeptTest& t) {
         t.valueBox()->setFocus();
         QTextCursor cursor = t.valueBox()->textCursor();
         cursor.setPosition(2);  // after "a" and its line break
         t.valueBox()->setTextCursor(cursor);
         QTest::keyClicks(t.valueBox(), "X");
         t.press(Qt::Key_Return, Qt::ControlModifier);
       },
       "a\r\nX\nb\nc\nd"},
      {"CR LF, lines pasted", "one\r\ntwo",
       [](DataKeptTest& t) {
         t.typeAtEnd("");
         QApplication::clipboard()->setText("x\ny\r\nz");
         t.action("actEditPaste")->trigger();
       },
       "one\r\ntwox\r\ny\r\nz"},
      {"CR LF, a line break deleted and typed again", "one\r\ntwo",
       [](DataKeptTest& t) {
         t.valueBox()->setFocus();
         QTextCursor cursor = t.valueBox()->textCursor();
         cursor.setPosition(3);
         t.valueBox()->setTextCursor(cursor);
         t.press(Qt::Key_Delete);
         t.press(Qt::Key_Return, Qt::ControlModifier);
         QTest::keyClicks(t.valueBox(), "2");
       },
       "one\r\n2two"},
      {"no line break, a line typed", "one",
       [](DataKeptTest& t) {
         t.typeAtEnd("");
         t.press(Qt::Key_Return, Qt::ControlModifier);
         QTest::keyClicks(t.valueBox(), "two");
       },
       "one\ntwo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string p = write("breaks.gxt", oneEntryGxt(kMainHash, c.value));
    start(p);
    selectRow("lstTables", 0);
    selectRow("lstEntries", 0);
    c.edit(*this);
    list("lstEntries")->setFocus();
    // The Value column shows every break as a break, whatever its form.
    std::string listed = std::regex_replace(c.saved, std::regex("\r\n?"), "\n");
    EXPECT_EQ(entryText(0, 1), listed);
    ASSERT_TRUE(isModified());
    action("actFileSave")->trigger();
    EXPECT_EQ(valueOnDisk(p), c.saved);
    TearDown();
  }
}

// Letters the code page has no byte for are stored as "?", and one message
// says which: typing "Łódź" names Ł and ź (ó is the code page's own). The box
// then shows what was stored, so typing on names nothing again. An entry
// name typed with such letters is told the same way.
TEST_F(DataKeptTest, CharactersTheCodePageCannotHoldAreNamedOnce) {
  const auto replaced = [](const std::string& list) {
    return texts::format(en(TextId::CharactersReplaced), {list});
  };
  std::string p = write("pl.gxt", oneEntryGxt(kMainHash, "Miasto: "));
  start(p);
  selectRow("lstTables", 0);
  selectRow("lstEntries", 0);
  typeAtEnd("");
  typeText(QString::fromUtf8("Łódź"));
  dialogs_.answer(Button::Ok);
  list("lstEntries")->setFocus();
  EXPECT_EQ(dialogs_.messageTexts(), std::vector<std::string>{replaced("\"Ł\", \"ź\"")});
  ASSERT_EQ(dialogs_.messages().size(), 1u);
  EXPECT_EQ(dialogs_.messages()[0].kind, dialogs::Kind::Warning);
  EXPECT_EQ(entryText(0, 1), "Miasto: ?\xF3" "d?");
  EXPECT_EQ(valueBox()->toPlainText(), QString::fromUtf8("Miasto: ?ód?"));

  typeAtEnd("!");
  list("lstEntries")->setFocus();
  EXPECT_EQ(dialogs_.messages().size(), 1u);
  action("actFileSave")->trigger();
  EXPECT_EQ(valueOnDisk(p), "Miasto: ?\xF3" "d?!");

  // A name: the letter outside the code page once, however often it comes.
  dialogs_.clear();
  dialogs_.answerInput("ŁAŁA");
  dialogs_.answer(Button::Ok);
  action("actEntryAdd")->trigger();
  EXPECT_EQ(dialogs_.messageTexts(), std::vector<std::string>{replaced("\"Ł\"")});
  EXPECT_EQ(entryText(1, 0), "?A?A");
}

}  // namespace

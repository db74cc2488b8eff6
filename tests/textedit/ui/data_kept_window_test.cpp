// What the user typed and remembered reaches the disk, and only that: no-break
// spaces survive an edit, a value being typed is not dropped by the file
// commands, a names file is left alone unless its content changed, and a
// table's remembered names survive a save and reopen. The window is driven
// through its components' object names, with files built byte by byte.

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

#include "platform/codepage/codepage_qt.h"
#include "platform/stream/file_io.h"
#include "tests/support/failing_file_system.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/textedit/ui/cmds_fixture.h"
#include "tests/textedit/ui/english_text.h"
#include "textedit/gxt/gxt_model.h"
#include "textedit/gxt/gxt_names.h"
#include "textedit/ui/list_view.h"
#include "textedit/ui/tfrm_match.h"
#include "textedit/ui/tfrm_quillet.h"

namespace {

using dialogs::Button;
using quillet::TextId;

void putU32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A GXT file of one main table MAIN holding one entry: header words 1 and 2,
// the directory, then the block with its key record and its value.
std::string oneEntryGxt(std::uint32_t hash, const std::string& value) {
  std::string s("\x01\x00\x02\x00TABL", 8);
  putU32(s, 12);
  s.append("MAIN\0\0\0\0", 8);
  putU32(s, 24);
  s += "TKEY";
  putU32(s, 8);
  putU32(s, 0);
  putU32(s, hash);
  s += "TDAT";
  std::string data = value + '\0';
  while ((s.size() + 4 + data.size()) % 4) data.push_back('\0');
  putU32(s, static_cast<std::uint32_t>(data.size()));
  return s + data;
}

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

}  // namespace

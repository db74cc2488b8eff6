// What reaches the disk after a user's edits on the real window, byte for
// byte, with GXT and names files built by hand: a search for characters the
// code page cannot hold, a names file with a key that is not a hash, a GXT
// file saved over its names file or named like one, typing while a rename
// box is about to open, and a table delete that meets the main table.

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QStyleHints>
#include <QTest>

#include "platform/scope/scope_exit.h"
#include "platform/texts/texts.h"
#include "tests/textedit/ui/cmds_fixture.h"
#include "tests/textedit/ui/gxt_bytes.h"
#include "textedit/gxt/gxt_names.h"
#include "textedit/ui/find_dialog.h"
#include "textedit/ui/value_box.h"

namespace quillet_cmds_test {
namespace {

using quillet_test::GxtTableBytes;
using quillet_test::gxtBytes;
using quillet_test::QuilletWindow;
using V = std::vector<std::string>;

std::uint32_t hashOf(const std::string& name) { return gxt::EntryHash(name); }
std::string keyOf(const std::string& name) { return gxt::HashToText(hashOf(name)); }

// The entry row whose entry has `hash` in the shown table, or -1.
int rowOfHash(QuilletWindow& w, std::uint32_t hash) {
  for (int i = 0; i < w.lstEntries->rowCount(); ++i)
    if (w.lstEntries->row(i)->entry()->Hash() == hash) return i;
  return -1;
}

// Types `text` into the value box of the lone selected entry as a user
// does, at its end, and leaves the box, which stores it.
void typeIntoValue(QuilletWindow& w, const QString& text) {
  w.memText->setFocus();
  w.memText->moveCursor(QTextCursor::End);
  QTest::keyClicks(w.memText, text);
  w.lstEntries->setFocus();
}

// A search whose text holds a character the code page cannot hold names it
// once and searches nothing: the "?" that would stand in for it finds
// neither the value holding a "?" nor the entry whose name hashes like
// "?MEGA", so no name is given and remembered. Save then writes only the
// user's own edit, and the names file stays as it was.
TEST_F(CmdsTest, SearchForCharactersTheCodePageCannotHoldFindsNothingAndNamesThem) {
  const std::vector<GxtTableBytes> tables = {
      {"MAIN", {{hashOf("MAIN"), "Main"}, {hashOf("?MEGA"), "a ?x b"}}},
  };
  const std::string names = "[MAIN]\r\n" + keyOf("MAIN") + "=MAIN\r\n\r\n";
  struct Case {
    bool byName;
    QString text;
  } cases[] = {{true, QString::fromUtf8("\u03A9MEGA")}, {false, QString::fromUtf8("\u03A9x")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.byName ? "Find Name" : "Find Value");
    writeText("find.gxt", gxtBytes(tables));
    writeText("find.ini", names);
    dialogs_.clear();
    QuilletWindow& w = open(path("find.gxt"));
    quillet::TFindDialog* dialog = c.byName ? w.dlgFindName : w.dlgFindValue;
    dialog->SetFindText(c.text);
    dialogs_.answer(dialogs::Button::Ok);
    QuilletWindow::findNext(dialog);
    EXPECT_EQ(shownDialogs(),
              V{"warning:" + texts::format(en(TextId::CharactersNotSearched), {"\"\u03A9\""})});
    EXPECT_EQ(rowOfHash(w, hashOf("?MEGA")), 1);
    EXPECT_EQ(w.lstEntries->row(1)->text(0).toStdString(), keyOf("?MEGA"));  // not named by the search
    EXPECT_EQ(w.lstEntries->singleSelected(), w.lstEntries->row(0));        // the selection stays

    typeIntoValue(w, "!");
    w.actFileSave->trigger();
    EXPECT_EQ(readText("find.gxt"),
              gxtBytes({{"MAIN", {{hashOf("MAIN"), "Main!"}, {hashOf("?MEGA"), "a ?x b"}}}}));
    w.actFileClose->trigger();
    EXPECT_EQ(readText("find.ini"), names);
  }
}

// A names file with a key that is not a hash, after a whole section of
// good ones: the GXT file opens with every table, the good keys are applied
// (also those after the bad one), and one message names the file, the key
// and its line. The names file did not read whole, so neither a save nor a
// close with a newly remembered name rewrites it.
TEST_F(CmdsTest, NamesFileWithABadKeyOpensTheFileAndIsNeverRewritten) {
  const std::vector<GxtTableBytes> tables = {
      {"MAIN", {{hashOf("MAIN"), "Main"}}},
      {"INTRO", {{hashOf("INT_A"), "first"}, {hashOf("INT_B"), "second"}}},
  };
  const std::string names = "[MAIN]\r\n" + keyOf("MAIN") + "=MAIN\r\n\r\n[INTRO]\r\nXYZ=foo\r\n" + keyOf("INT_B") +
                            "=INT_B\r\n";
  writeText("bad.gxt", gxtBytes(tables));
  writeText("bad.ini", names);
  dialogs_.answer(dialogs::Button::Ok);
  QuilletWindow& w = open(path("bad.gxt"));
  EXPECT_EQ(shownDialogs(), V{"warning:" + texts::format(en(TextId::NamesFileBadKey), {path("bad.ini"), "XYZ", "5"})});
  EXPECT_EQ(tableTexts(), (V{"MAIN", "INTRO"}));
  EXPECT_EQ(w.lstEntries->row(0)->text(0), "MAIN");
  QuilletWindow::selectRows(w.lstTables, {1});
  ASSERT_EQ(w.lstEntries->rowCount(), 2);
  EXPECT_EQ(w.lstEntries->row(rowOfHash(w, hashOf("INT_B")))->text(0), "INT_B");
  EXPECT_EQ(w.lstEntries->row(rowOfHash(w, hashOf("INT_A")))->text(0).toStdString(), keyOf("INT_A"));

  QuilletWindow::selectRows(w.lstEntries, {rowOfHash(w, hashOf("INT_A"))});
  typeIntoValue(w, " edited");
  dialogs_.answerInput("INT_C");
  w.actEntryAdd->trigger();  // remembers INT_C's name in memory
  w.actFileSave->trigger();
  EXPECT_EQ(readText("bad.gxt"), gxtBytes({{"MAIN", {{hashOf("MAIN"), "Main"}}},
                                           {"INTRO",
                                            {{hashOf("INT_A"), "first edited"},
                                             {hashOf("INT_B"), "second"},
                                             {hashOf("INT_C"), ""}}}}));
  EXPECT_EQ(readText("bad.ini"), names);
  w.actFileClose->trigger();
  EXPECT_EQ(readText("bad.ini"), names);
  EXPECT_EQ(shownDialogs().size(), 2u);  // the message at open and the name prompt, nothing at save or close
}

// Save As under the names file's own path (ja.ini beside ja.gxt) puts the
// GXT file there, as the user asked. The names object was read from that
// path, which no longer holds it: neither that save nor the next one writes
// names text over the GXT file, and that is said once.
TEST_F(CmdsTest, SaveAsOverTheNamesFileNeverPutsNamesOverTheGxtFile) {
  const std::vector<GxtTableBytes> tables = {{"MAIN", {{hashOf("MAIN"), "Main"}, {hashOf("BYE"), "Bye"}}}};
  const std::string names = "[MAIN]\r\n" + keyOf("MAIN") + "=MAIN\r\n\r\n";
  writeText("ja.gxt", gxtBytes(tables));
  writeText("ja.ini", names);
  QuilletWindow& w = open(path("ja.gxt"));
  dialogs_.answerInput("HELLO");
  w.actEntryAdd->trigger();  // a name the names file does not hold yet
  dialogs_.answerSave(path("ja.ini"));
  dialogs_.answer(dialogs::Button::Ok);
  w.actFileSaveAs->trigger();
  const std::string afterSaveAs =
      gxtBytes({{"MAIN", {{hashOf("MAIN"), "Main"}, {hashOf("BYE"), "Bye"}, {hashOf("HELLO"), ""}}}});
  EXPECT_EQ(readText("ja.ini"), afterSaveAs);
  const V shown = shownDialogs();
  ASSERT_EQ(shown.size(), 3u);  // the name prompt, the save dialog, the message
  EXPECT_EQ(shown[2], "warning:" + texts::format(en(TextId::NamesFileReplaced), {path("ja.ini")}));

  QuilletWindow::selectRows(w.lstEntries, {rowOfHash(w, hashOf("BYE"))});
  typeIntoValue(w, "!");
  w.actFileSave->trigger();
  w.actFileClose->trigger();
  EXPECT_EQ(readText("ja.ini"),
            gxtBytes({{"MAIN", {{hashOf("MAIN"), "Main"}, {hashOf("BYE"), "Bye!"}, {hashOf("HELLO"), ""}}}}));
  EXPECT_EQ(readText("ja.gxt"), gxtBytes(tables));
  EXPECT_EQ(shownDialogs().size(), 3u);
}

// A GXT file named like a names file (x.ini) has no names file: its
// remembered names go nowhere, and saving it writes the GXT file alone.
TEST_F(CmdsTest, GxtFileNamedLikeANamesFileHasNone) {
  writeText("x.ini", gxtBytes({{"MAIN", {{hashOf("MAIN"), "Main"}}}}));
  QuilletWindow& w = open(path("x.ini"));
  EXPECT_FALSE(w.actSearchMatch->isEnabled());
  dialogs_.answerInput("HELLO");
  w.actEntryAdd->trigger();
  EXPECT_FALSE(w.actSearchMatch->isEnabled());
  w.actFileSave->trigger();
  w.actFileClose->trigger();
  EXPECT_EQ(readText("x.ini"), gxtBytes({{"MAIN", {{hashOf("MAIN"), "Main"}, {hashOf("HELLO"), ""}}}}));
}

// A click on the selected entry row asks for a rename box, which opens after
// the double-click interval. A user who clicks into the value box within it
// and types gets the keys in the value: no box opens over the list, the
// entry keeps its key, and the value holds what was typed.
TEST_F(CmdsTest, TypingIntoTheValueBoxBeforeTheDelayedRenameBoxOpensGoesToTheValue) {
  QStyleHints* hints = QGuiApplication::styleHints();
  const int interval = hints->mouseDoubleClickInterval();
  const scope::ScopeExit restore([&] { hints->setMouseDoubleClickInterval(interval); });
  hints->setMouseDoubleClickInterval(0);  // the box is due at the next turn of the event loop

  const std::vector<GxtTableBytes> tables = {{"MAIN", {{0xE91669D5u, "value"}}}};
  writeText("click.gxt", gxtBytes(tables));
  QuilletWindow& w = open(path("click.gxt"));
  w.window->show();
  w.window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.window));
  w.lstEntries->setFocus();
  ASSERT_EQ(w.lstEntries->singleSelected(), w.lstEntries->row(0));
  const QRect caption = w.lstEntries->visualItemRect(w.lstEntries->row(0));
  QTest::mouseClick(w.lstEntries->viewport(), Qt::LeftButton, {}, QPoint(10, caption.center().y()));
  QTest::mouseClick(w.memText->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
  QuilletWindow::settle();  // the delayed edit comes due
  EXPECT_EQ(w.lstEntries->findChild<QLineEdit*>(), nullptr);
  QWidget* typedInto = QApplication::focusWidget();
  ASSERT_TRUE(typedInto);
  QTest::keyClicks(typedInto, "x");
  w.lstEntries->setFocus();
  QuilletWindow::settle();
  w.actFileSave->trigger();
  EXPECT_EQ(readText("click.gxt"), gxtBytes({{"MAIN", {{0xE91669D5u, "xvalue"}}}}));

  // A click on the selected row that the user leaves alone still opens it.
  QTest::mouseClick(w.lstEntries->viewport(), Qt::LeftButton, {}, QPoint(10, caption.center().y()));
  QuilletWindow::settle();
  EXPECT_NE(w.lstEntries->findChild<QLineEdit*>(), nullptr);
}

// Scripted dialogs that also note, as each box is shown, what the table
// list shows and whether it can draw, and what the model holds.
class WatchingDialogs : public dialogs::ScriptedDialogs {
 public:
  explicit WatchingDialogs(QuilletWindow& w) : w_(w) {}
  dialogs::Button message(const dialogs::Message& m) override {
    V rows;
    for (int i = 0; i < w_.lstTables->rowCount(); ++i) rows.push_back(w_.lstTables->row(i)->text(0).toStdString());
    seen.push_back({rows, w_.lstTables->updatesEnabled()});
    return ScriptedDialogs::message(m);
  }
  std::vector<std::pair<V, bool>> seen;

 private:
  QuilletWindow& w_;
};

// Table > Delete of a selection holding the main table and two others: the
// two others go, from the model and from the screen; the main table stays,
// and the box that says so is shown over a list that draws and shows what
// the model holds. Save writes the main table alone, as it was.
TEST_F(CmdsTest, TableDeleteWithTheMainTableShowsItsMessageOverTheListAsTheModelHoldsIt) {
  const GxtTableBytes mainTable{"MAIN", {{hashOf("MAIN"), "Main"}}};
  writeText("del.gxt", gxtBytes({mainTable, {"ONE", {{hashOf("A"), "a"}}}, {"TWO", {{hashOf("B"), "b"}}}}));
  QuilletWindow& w = open(path("del.gxt"));
  WatchingDialogs watching(w);
  dialogs::ScriptedDialogs::Installed installed(watching);
  w.lstTables->selectAll();
  watching.answer(dialogs::Button::Yes);
  watching.answer(dialogs::Button::Ok);
  w.actTableDelete->trigger();
  EXPECT_EQ(watching.messageTexts(), (V{en(TextId::DeleteTables), en(TextId::MainTableRefused)}));
  ASSERT_EQ(watching.seen.size(), 2u);
  EXPECT_EQ(watching.seen[1], std::make_pair(V{"MAIN"}, true));
  EXPECT_EQ(tableTexts(), V{"MAIN"});
  EXPECT_TRUE(w.lstTables->row(0)->isSelected());
  EXPECT_EQ(w.lstEntries->rowCount(), 1);  // the lone selected table's entries
  w.actFileSave->trigger();
  EXPECT_EQ(readText("del.gxt"), gxtBytes({mainTable}));
  EXPECT_EQ(watching.pending(), 0u);
}

}  // namespace
}  // namespace quillet_cmds_test

// Find Name, Find Value and their Find Next commands on the real window.

#include <QAction>
#include <QHeaderView>

#include "platform/codepage/codepage_qt.h"
#include "tests/textedit/ui/cmds_fixture.h"
#include "textedit/gxt/gxt_model.h"
#include "textedit/gxt/gxt_names.h"
#include "textedit/ui/find_dialog.h"
#include "textedit/ui/names_ini.h"

namespace quillet_cmds_test {
namespace {

using quillet::TFindDialog;
using quillet_test::QuilletWindow;
using V = std::vector<std::string>;

gxt::TGXTEntry* selectedEntry(QuilletWindow& w) {
  auto* row = w.lstEntries->singleSelected();
  return row ? row->entry() : nullptr;
}
std::string selectedTable(QuilletWindow& w) {
  auto* row = w.lstTables->singleSelected();
  return row ? codepage::fromQString(row->text(0)) : "<none>";
}
// Types `value` as the value of entry row `entry` of table row `table`.
void typeValue(QuilletWindow& w, int table, int entry, const QString& value) {
  QuilletWindow::selectRows(w.lstTables, {table});
  QuilletWindow::selectRows(w.lstEntries, {entry});
  w.editValue(value);
}

TEST_F(CmdsTest, FindNameGoesDownWithoutWrapAndRemembersTheName) {
  std::string gxt = writeFile("f.gxt", {{"MAIN", {"A"}, true}, {"T1", {"X", "MAIN"}}, {"T2", {"B"}}, {"T3", {"MAIN"}}});
  writeText("f.ini", "");
  QuilletWindow& w = open(gxt);
  w.lstTables->clearSelection();
  w.dlgFindName->SetFindText("main");
  EXPECT_TRUE(w.actSearchNextName->isEnabled());
  QuilletWindow::findNext(w.dlgFindName);
  EXPECT_EQ(selectedTable(w), "T1");
  ASSERT_TRUE(selectedEntry(w));
  EXPECT_EQ(selectedEntry(w)->Name(), "MAIN");  // listed as MAIN from now on
  EXPECT_EQ(w.lstEntries->singleSelected()->text(0), "MAIN");
  EXPECT_EQ(w.StatusPanelText(0), "7642DF2F");
  EXPECT_FALSE(w.modified());
  saveAsAndRead("f.gxt");  // writes the names file too
  EXPECT_EQ(readText("f.ini"), "[T1]\r\n7642DF2F=MAIN\r\n\r\n");
  dialogs_.clear();

  w.actSearchNextName->trigger();
  EXPECT_EQ(selectedTable(w), "T3");
  EXPECT_EQ(selectedEntry(w)->Name(), "MAIN");
  dialogs_.answer(dialogs::Button::Ok);
  w.actSearchNextName->trigger();
  EXPECT_EQ(shownDialogs(), V{"plain:" + en(TextId::EntryNotFound)});
  EXPECT_EQ(selectedTable(w), "T3");  // unchanged
}

TEST_F(CmdsTest, FindNameUpAndStartRows) {
  std::string gxt = writeFile("u.gxt", {{"MAIN", {"A"}, true}, {"T1", {"MAIN"}}, {"T2", {"B"}}});
  QuilletWindow& w = open(gxt);
  w.actEditRememberNames->setChecked(false);
  w.dlgFindName->SetFindText("MAIN");
  w.dlgFindName->SetOptions(w.dlgFindName->Options() & ~TFindDialog::Down);
  // Up with several tables selected searches the first row only.
  selectRows(w.lstTables, {1, 2});
  dialogs_.answer(dialogs::Button::Ok);
  QuilletWindow::findNext(w.dlgFindName);
  EXPECT_EQ(shownDialogs(), V{"plain:" + en(TextId::EntryNotFound)});
  // Up from the last row reaches row 1; with the option off the entry keeps
  // its hexadecimal name.
  selectRows(w.lstTables, {2});
  QuilletWindow::findNext(w.dlgFindName);
  EXPECT_EQ(selectedTable(w), "T1");
  EXPECT_EQ(w.lstEntries->singleSelected()->text(0), "7642DF2F");
  EXPECT_FALSE(w.actSearchMatch->isEnabled());  // no names object
  // Down from the last row searches that table only.
  w.dlgFindName->SetOptions(w.dlgFindName->Options() | TFindDialog::Down);
  selectRows(w.lstTables, {2});
  dialogs_.answer(dialogs::Button::Ok);
  QuilletWindow::findNext(w.dlgFindName);
  EXPECT_EQ(shownDialogs().size(), 2u);
  // The text 7642DF2F is a name of its own, not the entry listed so.
  selectRows(w.lstTables, {0});
  w.dlgFindName->SetFindText("7642DF2F");
  dialogs_.answer(dialogs::Button::Ok);
  QuilletWindow::findNext(w.dlgFindName);
  EXPECT_EQ(shownDialogs().size(), 3u);
}

TEST_F(CmdsTest, FindValueFindNextSkipsTheRestOfTheTable) {
  std::string gxt = writeFile("v.gxt", {{"MAIN", {"AAA", "BBB"}, true}, {"T1", {"CCC"}}});
  QuilletWindow& w = open(gxt);
  typeValue(w, 0, 0, "a big car");
  typeValue(w, 0, 1, "another car");
  typeValue(w, 1, 0, "CAR");
  w.lstTables->clearSelection();
  w.dlgFindValue->SetFindText("car");
  QuilletWindow::findNext(w.dlgFindValue);
  EXPECT_EQ(selectedTable(w), "MAIN");
  // The table is listed anew, in model order: the hit is its first entry.
  ASSERT_TRUE(selectedEntry(w));
  EXPECT_EQ(w.lstEntries->singleSelected(), w.lstEntries->row(0));
  EXPECT_EQ(selectedEntry(w)->Value(), "a big car");
  w.actSearchNextValue->trigger();
  EXPECT_EQ(selectedTable(w), "T1");
  dialogs_.answer(dialogs::Button::Ok);
  w.actSearchNextValue->trigger();
  EXPECT_EQ(shownDialogs(), V{"plain:" + en(TextId::ValueNotFound)});
  // Whole word and match case.
  selectRows(w.lstTables, {0});
  w.dlgFindValue->SetOptions(TFindDialog::Down | TFindDialog::WholeWord);
  QuilletWindow::findNext(w.dlgFindValue);
  EXPECT_EQ(selectedTable(w), "T1");
  w.dlgFindValue->SetOptions(TFindDialog::Down | TFindDialog::WholeWord | TFindDialog::MatchCase);
  selectRows(w.lstTables, {0});
  dialogs_.answer(dialogs::Button::Ok);
  QuilletWindow::findNext(w.dlgFindValue);
  EXPECT_EQ(shownDialogs().size(), 2u);
}

TEST_F(CmdsTest, FindValueListsTheTableAnewAndFindNameKeepsIt) {
  std::string gxt = writeFile("o.gxt", {{"MAIN", {"AAA", "MAIN"}, true}});
  QuilletWindow& w = open(gxt);
  typeValue(w, 0, 0, "x");
  typeValue(w, 0, 1, "x");
  gxt::TGXTEntry* modelFirst = w.lstEntries->row(0)->entry();  // listed in model order
  // A sorted entry list: a name hit in the listed table keeps its order.
  emit w.lstEntries->header()->sectionClicked(0);
  emit w.lstEntries->header()->sectionClicked(0);
  quillet::TListItem* first = w.lstEntries->row(0);
  w.lstEntries->clearSelection();
  w.dlgFindName->SetFindText("MAIN");
  QuilletWindow::findNext(w.dlgFindName);
  EXPECT_EQ(w.lstEntries->row(0), first);
  EXPECT_EQ(selectedEntry(w)->Name(), "MAIN");
  // A value hit lists the table again, in model order.
  w.dlgFindValue->SetFindText("x");
  w.lstEntries->clearSelection();
  QuilletWindow::findNext(w.dlgFindValue);
  EXPECT_NE(w.lstEntries->row(0), first);
  EXPECT_EQ(w.lstEntries->row(0)->entry(), modelFirst);
}

TEST_F(CmdsTest, FindFollowsTheSortedTableList) {
  std::string gxt = writeFile("s.gxt", {{"AAA", {"MAIN"}, true}, {"MMM", {"X"}}, {"ZZZ", {"MAIN"}}});
  QuilletWindow& w = open(gxt);
  emit w.lstTables->header()->sectionClicked(0);
  emit w.lstTables->header()->sectionClicked(0);  // descending: ZZZ, MMM, AAA
  EXPECT_EQ(tableTexts(), (V{"ZZZ", "MMM", "AAA"}));
  w.lstTables->clearSelection();
  w.dlgFindName->SetFindText("MAIN");
  QuilletWindow::findNext(w.dlgFindName);
  EXPECT_EQ(selectedTable(w), "ZZZ");
  w.actSearchNextName->trigger();
  EXPECT_EQ(selectedTable(w), "AAA");
}

TEST_F(CmdsTest, FindInAFileWithoutTables) {
  QuilletWindow& w = open(writeFile("none.gxt", {}));
  w.dlgFindName->SetFindText("MAIN");
  w.dlgFindValue->SetFindText("x");
  dialogs_.answer(dialogs::Button::Ok);
  dialogs_.answer(dialogs::Button::Ok);
  w.actSearchNextName->trigger();
  w.actSearchNextValue->trigger();
  EXPECT_EQ(shownDialogs(), (V{"plain:" + en(TextId::EntryNotFound), "plain:" + en(TextId::ValueNotFound)}));
}

}  // namespace
}  // namespace quillet_cmds_test

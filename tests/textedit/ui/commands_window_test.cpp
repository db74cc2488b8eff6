// Table and entry commands on the real window: prompts, messages, the main
// table's protection, deletion order, renames and the names file in step.

#include <QAction>
#include <algorithm>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

#include "platform/codepage/codepage_qt.h"
#include "platform/texts/texts.h"
#include "tests/textedit/ui/cmds_fixture.h"
#include "textedit/gxt/gxt_model.h"
#include "textedit/gxt/gxt_names.h"
#include "textedit/ui/names_ini.h"
#include "textedit/ui/value_box.h"

namespace quillet_cmds_test {
namespace {

using quillet_test::QuilletWindow;
using V = std::vector<std::string>;

// Gives the names file's key for a name: the hex text of the name's hash.
std::string key(const std::string& name) { return gxt::HashToText(gxt::EntryHash(name)); }

// The first add is cancelled and marks nothing as changed.
TEST_F(CmdsTest, TableAddPromptsAndAppendsTheNormalisedName) {
  QuilletWindow& w = open(writeFile("t.gxt", {{"MAIN", {"MAIN"}, true}, {"INTRO", {"INT1_A"}}}));
  dialogs_.answerInput(std::nullopt);
  w.actTableAdd->trigger();
  EXPECT_FALSE(w.modified());
  // After the add, the selection returns to the first table alone, and its single entry is listed.
  w.lstTables->row(1)->setSelected(true);
  dialogs_.answerInput("verylongname");
  w.actTableAdd->trigger();
  // Both prompts offer NEWTABLE as the default name.
  EXPECT_EQ(shownDialogs(), (V{"input:" + en(TextId::InsertTable) + "|" + en(TextId::EnterTableName) + "|NEWTABLE",
                               "input:" + en(TextId::InsertTable) + "|" + en(TextId::EnterTableName) + "|NEWTABLE"}));
  EXPECT_EQ(tableTexts(), (V{"MAIN", "INTRO", "VERYLON"}));  // as the file keeps it
  EXPECT_EQ(w.lstTables->selectedRows(), (QList<quillet::TListItem*>{w.lstTables->row(0)}));
  EXPECT_EQ(w.lstEntries->rowCount(), 1);  // the first table's entries
  EXPECT_TRUE(w.modified());
  EXPECT_TRUE(w.actFileSave->isEnabled());
  EXPECT_FALSE(w.actSearchMatch->isEnabled());  // tables leave the names file alone
}

// MAIN and MAIN2 are main tables, and every table except KEEP is selected.
TEST_F(CmdsTest, TableDeleteRefusesEachSelectedMainTable) {
  QuilletWindow& w = open(writeFile("d.gxt", {{"MAIN", {"MAIN"}, true},
                                            {"ONE", {"A"}},
                                            {"MAIN2", {"B"}, true},
                                            {"TWO", {"C"}},
                                            {"KEEP", {"D"}}}));
  w.lstTables->selectAll();
  w.lstTables->row(4)->setSelected(false);
  // With the confirmation answered No, nothing is deleted.
  dialogs_.answer(dialogs::Button::No);
  w.actTableDelete->trigger();
  EXPECT_EQ(tableTexts(), (V{"MAIN", "ONE", "MAIN2", "TWO", "KEEP"}));
  EXPECT_FALSE(w.modified());

  dialogs_.clear();
  // Yes confirms, and each refused main table shows one error that needs an Ok. ONE and TWO are
  // deleted.
  dialogs_.answer(dialogs::Button::Yes);
  dialogs_.answer(dialogs::Button::Ok);
  dialogs_.answer(dialogs::Button::Ok);
  w.actTableDelete->trigger();
  EXPECT_EQ(shownDialogs(), (V{"confirm:" + en(TextId::DeleteTables),
                               "error:" + en(TextId::MainTableRefused), "error:" + en(TextId::MainTableRefused)}));
  EXPECT_EQ(dialogs_.shown()[0].message.buttons, (std::vector<dialogs::Button>{dialogs::Button::Yes, dialogs::Button::No}));
  EXPECT_EQ(tableTexts(), (V{"MAIN", "MAIN2", "KEEP"}));
  // The model's table order matches the list after the deletion.
  EXPECT_EQ(w.table(2)->Name(), "KEEP");
  // The main rows stay selected; two tables selected list no entries.
  EXPECT_TRUE(w.lstTables->row(0)->isSelected());
  EXPECT_TRUE(w.lstTables->row(1)->isSelected());
  EXPECT_FALSE(w.lstTables->row(2)->isSelected());
  EXPECT_EQ(w.lstEntries->rowCount(), 0);
  EXPECT_TRUE(w.modified());
  // The saved copy holds the three remaining tables in order.
  std::unique_ptr<gxt::TGXTFile> saved = saveAsAndRead("d2.gxt");
  ASSERT_EQ(saved->Count(), 3);
  EXPECT_EQ(saved->Tables(2)->Name(), "KEEP");
}

// Deleting every table empties both lists, shows the no-single-entry text, and disables both
// Delete Table and Add Entry.
TEST_F(CmdsTest, TableDeleteOfEverythingLeavesNoSelection) {
  QuilletWindow& w = open(writeFile("all.gxt", {{"ONE", {"A"}}, {"TWO", {"B"}}}));
  w.lstTables->selectAll();
  dialogs_.answer(dialogs::Button::Yes);
  w.actTableDelete->trigger();
  EXPECT_EQ(w.lstTables->rowCount(), 0);
  EXPECT_EQ(w.lstEntries->rowCount(), 0);
  EXPECT_EQ(w.memText->toPlainText().toStdString(), en(TextId::NoSingleEntry));
  EXPECT_FALSE(w.actTableDelete->isEnabled());
  EXPECT_FALSE(w.actEntryAdd->isEnabled());
}

TEST_F(CmdsTest, TableRenameFromTheMenuShowsTheNormalisedName) {
  std::string gxt = writeFile("r.gxt", {{"MAIN", {"MAIN"}, true}, {"OLD", {"A"}}});
  // An empty names file still gives a names object, which enables String List Match.
  writeText("r.ini", "");
  open(gxt);
  selectRows(ui_->lstTables, {1});
  dialogs_.answerInput("intro");
  ui_->actTableRename->trigger();
  // The prompt offers the table's current name.
  EXPECT_EQ(shownDialogs(), V{"input:" + en(TextId::RenameTable) + "|" + en(TextId::EnterTableName) + "|OLD"});
  EXPECT_EQ(tableTexts(), (V{"MAIN", "INTRO"}));
  EXPECT_EQ(ui_->table(1)->Name(), "INTRO");
  // The rename leaves the other table's main flag in place.
  EXPECT_TRUE(ui_->table(0)->IsMain());
  EXPECT_TRUE(ui_->actSearchMatch->isEnabled());  // the names file is held
  // The same name again still counts as a change.
  ui_->actFileSave->trigger();
  ASSERT_FALSE(ui_->modified());
  // Renaming a table adds no names to the names file.
  EXPECT_EQ(readText("r.ini"), "");  // no names in it
  dialogs_.answerInput("INTRO");
  ui_->actTableRename->trigger();
  EXPECT_TRUE(ui_->modified());
}

TEST_F(CmdsTest, EntryAddAppendsSelectsAndRemembers) {
  std::string gxt = writeFile("a.gxt", {{"MAIN", {"NEWENTRY", "ZZZ", "AAA"}, true}});
  writeText("a.ini", "");
  open(gxt);
  // Clicking the Value header sorts by value. The new entry is still placed in the last row,
  // although its empty value would sort first.
  emit ui_->lstEntries->header()->sectionClicked(1);  // sorted by value
  dialogs_.answerInput("intro");
  ui_->actEntryAdd->trigger();
  EXPECT_EQ(shownDialogs(), V{"input:" + en(TextId::InsertEntry) + "|" + en(TextId::EnterEntryName) + "|NEWENTRY"});
  ASSERT_EQ(ui_->lstEntries->rowCount(), 4);
  quillet::TListItem* last = ui_->lstEntries->row(3);
  EXPECT_EQ(last->text(0), "INTRO");
  EXPECT_EQ(last->text(1), "");
  EXPECT_EQ(ui_->lstEntries->selectedRows(), (QList<quillet::TListItem*>{last}));
  EXPECT_EQ(ui_->memText->toPlainText(), "");
  // The first status panel shows the new entry's hex key.
  EXPECT_EQ(ui_->StatusPanelText(0).toStdString(), key("INTRO"));
  EXPECT_TRUE(ui_->modified());
  ui_->actFileSave->trigger();
  // The save writes the table's section with the new key and name, followed by a blank line.
  EXPECT_EQ(readText("a.ini"), "[MAIN]\r\n" + key("INTRO") + "=INTRO\r\n\r\n");
}

TEST_F(CmdsTest, EntryAddOfAPresentHashIsRefusedWithTheNameAsTyped) {
  QuilletWindow& w = open(writeFile("dup.gxt", {{"MAIN", {"NEWENTRY"}, true}}));
  // Both typed names hash as NEWENTRY, so each is refused and the error quotes it as typed.
  for (const char* typed : {"newentry", "NEWENTRYX"}) {
    dialogs_.clear();
    dialogs_.answerInput(typed);
    dialogs_.answer(dialogs::Button::Ok);
    w.actEntryAdd->trigger();
    EXPECT_EQ(shownDialogs(), (V{"input:" + en(TextId::InsertEntry) + "|" + en(TextId::EnterEntryName) + "|NEWENTRY",
                                 "error:" + texts::format(en(TextId::EntryExists), {typed})}));
  }
  EXPECT_EQ(w.lstEntries->rowCount(), 1);
  EXPECT_FALSE(w.modified());
  // Refused names are not remembered, so String List Match stays off.
  EXPECT_FALSE(w.actSearchMatch->isEnabled());  // nothing remembered
}

TEST_F(CmdsTest, EntryDeleteRemovesSelectedEntriesAndForgetsTheirNames) {
  V names{"E0", "E1", "E2", "E3", "E4", "E5", "E6", "E7", "E8"};
  std::string gxt = writeFile("del.gxt", {{"MAIN", names, true}});
  std::string ini = "[MAIN]\r\n";
  for (const auto& n : names) ini += key(n) + "=" + n + "\r\n";
  writeText("del.ini", ini);
  QuilletWindow& w = open(gxt);
  gxt::TGXTTable* table = w.table(0);
  // The rows at model positions 2, 5 and 7, selected in a list sorted
  // descending by name, so that row order and model order differ.
  emit w.lstEntries->header()->sectionClicked(0);
  // Two clicks on the Name header sort the list descending.
  emit w.lstEntries->header()->sectionClicked(0);
  V doomed, kept;
  // The entries to delete are picked by model position, not by row.
  for (int p = 0; p < table->Count(); ++p) (p == 2 || p == 5 || p == 7 ? doomed : kept).push_back(table->Entries(p)->Name());
  w.lstEntries->clearSelection();
  // entryRow maps each name to its row, since the row order differs from the model order.
  for (const auto& n : doomed) w.lstEntries->row(entryRow(n))->setSelected(true);
  dialogs_.answer(dialogs::Button::Yes);
  w.actEntryDelete->trigger();
  EXPECT_EQ(shownDialogs(), V{"confirm:" + en(TextId::DeleteEntries)});
  V left;
  for (int p = 0; p < table->Count(); ++p) left.push_back(table->Entries(p)->Name());
  EXPECT_EQ(left, kept);
  EXPECT_EQ(w.lstEntries->rowCount(), 6);
  // After the deletion one row is selected.
  EXPECT_EQ(w.lstEntries->selectedCount(), 1);
  // The names file, written by a save, keeps the names of the kept entries
  // in its own order.
  std::string keptNames = "[MAIN]\r\n";
  for (const auto& n : names)
    if (std::find(kept.begin(), kept.end(), n) != kept.end()) keptNames += key(n) + "=" + n + "\r\n";
  w.actFileSave->trigger();
  // The names file keeps the kept names in its own order, followed by a blank line.
  EXPECT_EQ(readText("del.ini"), keptNames + "\r\n");

  // Deleting every entry leaves an empty list without a selection.
  w.lstEntries->selectAll();
  dialogs_.answer(dialogs::Button::Yes);
  w.actEntryDelete->trigger();
  EXPECT_EQ(table->Count(), 0);
  EXPECT_EQ(w.lstEntries->rowCount(), 0);
  EXPECT_EQ(w.memText->toPlainText().toStdString(), en(TextId::NoSingleEntry));
  EXPECT_FALSE(w.actEntryDelete->isEnabled());
  w.actFileSave->trigger();
  EXPECT_EQ(readText("del.ini"), "[MAIN]\r\n\r\n");  // the section stays, empty
}

TEST_F(CmdsTest, EntryRenameKeepsTheNamesFileInStep) {
  std::string gxt = writeFile("ren.gxt", {{"MAIN", {"OLDNAME"}, true}});
  writeText("ren.ini", "[MAIN]\r\n" + key("OLDNAME") + "=OLDNAME\r\n");
  QuilletWindow& w = open(gxt);
  // "intro_longer" is cut to eight characters and uppercased, giving INTRO_LO.
  dialogs_.answerInput("intro_longer");
  w.actEntryRename->trigger();
  EXPECT_EQ(shownDialogs(), V{"input:" + en(TextId::RenameEntry) + "|" + en(TextId::EnterEntryName) + "|OLDNAME"});
  EXPECT_EQ(w.lstEntries->row(0)->text(0), "INTRO_LO");
  EXPECT_EQ(w.lstEntries->row(0)->entry()->Hash(), gxt::EntryHash("INTRO_LO"));
  EXPECT_EQ(w.StatusPanelText(0).toStdString(), key("INTRO_LO"));
  // The old key's line is replaced by the key and name of INTRO_LO.
  const std::string renamed = "[MAIN]\r\n" + key("INTRO_LO") + "=INTRO_LO\r\n\r\n";

  // Its own name again: neither the hash nor the key changes; still a change.
  w.actFileSave->trigger();
  ASSERT_FALSE(w.modified());
  EXPECT_EQ(readText("ren.ini"), renamed);
  dialogs_.answerInput("INTRO_LO");
  w.actEntryRename->trigger();
  EXPECT_EQ(w.lstEntries->row(0)->entry()->Hash(), gxt::EntryHash("INTRO_LO"));
  EXPECT_TRUE(w.modified());
  w.actFileSave->trigger();
  EXPECT_EQ(readText("ren.ini"), renamed);
}

// Edits in place go through the list's own editor: Enter commits, and the
// row shows what the command made of the text.
TEST_F(CmdsTest, InPlaceEditsRenameTablesAndTheOneSelectedEntry) {
  QuilletWindow& w = open(writeFile("ip.gxt", {{"MAIN", {"AAA", "BBB"}, true}, {"OLD", {"C"}}}));
  // renameInPlace types the text into the list's editor and commits it with Enter.
  const auto editRow = &QuilletWindow::renameInPlace;
  editRow(w.lstTables, 1, "renamed_table");
  EXPECT_EQ(w.lstTables->row(1)->text(0), "RENAMED");  // as the file keeps it
  EXPECT_EQ(w.table(1)->Name(), "RENAMED");
  EXPECT_TRUE(w.modified());

  selectRows(w.lstTables, {0});
  selectRows(w.lstEntries, {0, 1});
  const QString before = w.lstEntries->row(0)->text(0);
  editRow(w.lstEntries, 0, "newname");
  // With two entries selected, the in-place rename is ignored and the row keeps its text.
  EXPECT_EQ(w.lstEntries->row(0)->text(0), before);
  EXPECT_NE(w.lstEntries->row(0)->entry()->Name(), "NEWNAME");

  selectRows(w.lstEntries, {1});
  // With one entry selected, the rename is applied without any dialog.
  editRow(w.lstEntries, 1, "newname");
  EXPECT_EQ(w.lstEntries->row(1)->text(0), "NEWNAME");
  EXPECT_EQ(w.lstEntries->row(1)->entry()->Hash(), gxt::EntryHash("NEWNAME"));
  EXPECT_TRUE(shownDialogs().empty());
}

TEST_F(CmdsTest, InsertAndDeleteKeysRunTheCommandsOnlyWhenUnmodifiedAndEnabled) {
  QuilletWindow& w = open(writeFile("k.gxt", {{"MAIN", {"AAA"}, true}, {"TWO", {"B"}}}));
  // Insert in the table list: the add prompt, cancelled.
  dialogs_.answerInput(std::nullopt);
  QTest::keyClick(w.lstTables, Qt::Key_Insert);
  EXPECT_EQ(shownDialogs(), V{"input:" + en(TextId::InsertTable) + "|" + en(TextId::EnterTableName) + "|NEWTABLE"});
  // With a modifier held, nothing.
  QTest::keyClick(w.lstTables, Qt::Key_Insert, Qt::ShiftModifier);
  QTest::keyClick(w.lstEntries, Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(shownDialogs().size(), 1u);
  // Delete in the entry list asks first.
  dialogs_.answer(dialogs::Button::No);
  // Delete in the entry list shows the confirmation first, and the answer No keeps the entry.
  QTest::keyClick(w.lstEntries, Qt::Key_Delete);
  EXPECT_EQ(shownDialogs().back(), "confirm:" + en(TextId::DeleteEntries));
  // Nothing selected, or no single table: the disabled commands do nothing.
  w.lstEntries->clearSelection();
  QTest::keyClick(w.lstEntries, Qt::Key_Delete);
  selectRows(w.lstTables, {0, 1});
  QTest::keyClick(w.lstEntries, Qt::Key_Insert);
  w.lstTables->clearSelection();
  QTest::keyClick(w.lstTables, Qt::Key_Delete);
  // None of the disabled commands showed anything, so only the first two dialogs were shown in
  // total.
  EXPECT_EQ(shownDialogs().size(), 2u);
  EXPECT_EQ(tableTexts(), (V{"MAIN", "TWO"}));
  // The saved copy still holds both tables.
  EXPECT_EQ(saveAsAndRead("k2.gxt")->Count(), 2);
}

}  // namespace
}  // namespace quillet_cmds_test

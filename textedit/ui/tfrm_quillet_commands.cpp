// Table and entry commands of the main window: add, delete and rename, from
// the menus, from in-place edits of the list rows and from the Insert and
// Delete keys. Rows, model objects and names-file keys change together.

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <unordered_map>

#include "platform/codepage/codepage_qt.h"
#include "platform/scope/scope_exit.h"
#include "platform/texts/texts.h"
#include "platform/widgets/guarded.h"
#include "textedit/gxt/gxt_model.h"
#include "textedit/gxt/gxt_names.h"
#include "textedit/ui/delete_rules.h"
#include "textedit/ui/list_selection.h"
#include "textedit/ui/list_view.h"
#include "textedit/ui/program_resources.h"
#include "textedit/ui/tfrm_quillet.h"

namespace quillet {
namespace {

// The default names of the add prompts are the same in every language.
constexpr const char* kNewTable = "NEWTABLE";
constexpr const char* kNewEntry = "NEWENTRY";


QString shown(const std::string& s) { return codepage::toQString(s); }

std::optional<QString> ask(TextId caption, TextId prompt, const QString& value) {
  auto text = dialogs::current().input({ResText(caption).toStdString(), ResText(prompt).toStdString(),
                                        value.toStdString()});
  if (!text) return std::nullopt;
  return QString::fromStdString(*text);
}

// The position of the first selected row, or -1.
int selectionIndex(TListView* list) {
  for (int i = 0; i < list->rowCount(); ++i)
    if (list->row(i)->isSelected()) return i;
  return -1;
}

// Marks the row that follows a delete whose first selected row was at
// `index` as selected besides rows still selected; nothing when the list is
// empty.
void reselect(TListView* list, int index) {
  index = RowSelectedAfterDelete(index, list->rowCount());
  if (index < 0) return;
  TListItem* row = list->row(index);
  list->selectionModel()->setCurrentIndex(list->indexFromItem(row), QItemSelectionModel::NoUpdate);
  row->setSelected(true);
}

bool plainKey(Qt::KeyboardModifiers shift) {
  return !(shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) &&
         QApplication::mouseButtons() == Qt::NoButton;
}

void run(QAction* action) {
  if (action->isEnabled()) action->trigger();
}

}  // namespace

// --- Tables ---

void TfrmQuillet::actTableAddExecute() {
  if (!FGXTFile) return;
  auto text = ask(TextId::InsertTable, TextId::EnterTableName, QString::fromLatin1(kNewTable));
  if (!text) return;
  AddTableNamed(TypedName(*text));
}

void TfrmQuillet::AddTableNamed(const std::string& Name) {
  StorePendingValue();  // the new table's row is selected
  // Named as the file will keep it, so the name shown (and the names file's
  // section of the table) is still the table's name after save and reopen.
  FGXTFile->AddTable(gxt::StoredTableName(Name));
  FModified = true;
  ShowTables();
  UpdateActionStates();
}

void TfrmQuillet::actTableDeleteExecute() {
  if (!dialogs::current().confirm(ResText(TextId::DeleteTables).toStdString())) return;
  DeleteSelectedTables();
  UpdateActionStates();
}

void TfrmQuillet::DeleteSelectedTables() {
  StorePendingValue();  // the entry list is filled anew, also when a table stays
  const int index = selectionIndex(lstTables);
  std::vector<DeleteRow> facts;
  facts.reserve(static_cast<std::size_t>(lstTables->rowCount()));
  for (int i = 0; i < lstTables->rowCount(); ++i) {
    TListItem* row = lstTables->row(i);
    facts.push_back({row->isSelected(), row->table()->GetIndex(), row->table()->IsMain()});
  }
  const DeletePlan plan = PlanDelete(facts);
  {
    lstTables->setUpdatesEnabled(false);
    const bool blocked = lstTables->blockSignals(true);
    const scope::ScopeExit restore([&] {
      lstTables->blockSignals(blocked);
      lstTables->setUpdatesEnabled(true);
      reselect(lstTables, index);
      // Lists the entries of the lone selected table, or empties the list;
      // no row is left pointing at a deleted table's entries.
      lstTablesSelectItem();
    });
    for (int i : plan.rows) delete lstTables->row(i);
    // The entry rows may point into a table about to go.
    if (!plan.positions.empty()) lstEntries->setRows({});
    for (std::int32_t p : plan.positions) {
      FGXTFile->Delete(p);
      FModified = true;
    }
  }
  // A main table that stays is told about once the rows and the model agree
  // again and the list draws: a box shown while the list is frozen half-way
  // through the change leaves on the screen rows the model no longer has.
  for (std::size_t i = 0; i < plan.refused.size(); ++i)
    dialogs::current().error(ResText(TextId::MainTableRefused).toStdString());
}

void TfrmQuillet::actTableRenameExecute() {
  TListItem* row = lstTables->singleSelected();
  if (!row) return;
  auto text = ask(TextId::RenameTable, TextId::EnterTableName, row->text(0));
  if (!text) return;
  lstTablesEdited(row, *text);
}

void TfrmQuillet::lstTablesEdited(TListItem* item, QString& S) {
  S = RenameTableItem(S, item);
  if (item) item->setText(0, S);
  UpdateActionStates();
}

QString TfrmQuillet::RenameTableItem(const QString& Text, TListItem* Item) {
  if (!Item) return {};
  gxt::TGXTTable* table = Item->table();
  table->SetName(gxt::StoredTableName(TypedName(Text)));
  FModified = true;
  return shown(table->Name());
}

// --- Entries ---

void TfrmQuillet::actEntryAddExecute() {
  if (!lstTables->singleSelected()) return;
  auto text = ask(TextId::InsertEntry, TextId::EnterEntryName, QString::fromLatin1(kNewEntry));
  if (!text) return;
  AddEntryToSelectedTable(*text);
}

void TfrmQuillet::AddEntryToSelectedTable(const QString& Name) {
  StorePendingValue();  // the new entry's row is selected
  try {
    TListItem* tableRow = lstTables->singleSelected();
    if (!tableRow) return;
    gxt::TGXTTable* table = tableRow->table();
    const std::string name = TypedName(Name);
    // The model refuses a name whose hash is present too; asking first keeps
    // the name in the message as it was typed, in any script.
    if (table->IndexOfName(name) != -1)
      throw texts::Error(texts::format(ResText(TextId::EntryExists).toStdString(), {Name.toStdString()}));
    gxt::TGXTEntry* entry = table->AddEntry(name, "");
    FModified = true;
    auto* row = new TListItem({shown(entry->Name()), QString()}, entry);
    lstEntries->addTopLevelItem(row);  // at the end, even in a sorted list
    SelectRowAlone(lstEntries, row);
    RememberName(table->Name(), entry->Name(), entry->Hash());
  } catch (const std::exception& e) {
    widgets::showException(e);
  }
}

void TfrmQuillet::actEntryDeleteExecute() {
  if (!dialogs::current().confirm(ResText(TextId::DeleteEntries).toStdString())) return;
  DeleteSelectedEntries();
  UpdateActionStates();
}

void TfrmQuillet::DeleteSelectedEntries() {
  StorePendingValue();  // another row is selected after the delete
  const int index = selectionIndex(lstEntries);
  lstEntries->setUpdatesEnabled(false);
  const bool blocked = lstEntries->blockSignals(true);
  const scope::ScopeExit restore([&] {
    lstEntries->blockSignals(blocked);
    lstEntries->setUpdatesEnabled(true);
    reselect(lstEntries, index);
    lstEntriesSelectItem();
  });
  gxt::TGXTTable* table = nullptr;
  std::unordered_map<const gxt::TGXTEntry*, std::int32_t> positionOf;
  std::vector<DeleteRow> facts(static_cast<std::size_t>(lstEntries->rowCount()));
  for (int i = 0; i < lstEntries->rowCount(); ++i) {
    TListItem* row = lstEntries->row(i);
    if (!row->isSelected()) continue;
    gxt::TGXTEntry* entry = row->entry();
    if (!table) {
      // Every entry row belongs to the one table listed; its positions are
      // looked up once rather than by a scan per deleted row.
      table = entry->Owner();
      for (std::int32_t p = 0; p < table->Count(); ++p) positionOf.emplace(table->Entries(p), p);
    }
    facts[static_cast<std::size_t>(i)] = {true, positionOf.at(entry), false};
  }
  const DeletePlan plan = PlanDelete(facts);
  for (int i : plan.rows) delete lstEntries->row(i);
  for (std::int32_t p : plan.positions) {
    gxt::TGXTEntry* entry = table->Entries(p);
    ForgetName(table->Name(), entry->Hash());
    table->Delete(p);
    FModified = true;
  }
}

void TfrmQuillet::actEntryRenameExecute() {
  TListItem* row = lstEntries->singleSelected();
  if (!row) return;
  auto text = ask(TextId::RenameEntry, TextId::EnterEntryName, row->text(0));
  if (!text) return;
  lstEntriesEdited(row, *text);
}

void TfrmQuillet::lstEntriesEdited(TListItem* item, QString& S) {
  if (std::optional<QString> name = RenameSelectedEntry(S)) {
    S = *name;
  } else if (item) {
    S = item->text(0);
  }
  if (item) item->setText(0, S);
  UpdateActionStates();
}

std::optional<QString> TfrmQuillet::RenameSelectedEntry(const QString& Text) {
  TListItem* row = lstEntries->singleSelected();
  if (!row) return std::nullopt;
  gxt::TGXTEntry* entry = row->entry();
  gxt::TGXTTable* table = entry->Owner();
  ForgetName(table->Name(), entry->Hash());
  entry->SetName(TypedName(Text));
  RememberName(table->Name(), entry->Name(), entry->Hash());
  FModified = true;
  // The status bar shows the selected entry's hash, which followed the name.
  StatusPanel0->setText(QString::fromStdString(gxt::HashToText(entry->Hash())));
  return shown(entry->Name());
}

// --- Keys in the lists ---

void TfrmQuillet::lstTablesKeyUp(int key, Qt::KeyboardModifiers shift) {
  if (!plainKey(shift) || lstTables->IsEditing()) return;
  if (key == Qt::Key_Insert) run(actTableAdd);
  if (key == Qt::Key_Delete) run(actTableDelete);
}

void TfrmQuillet::lstEntriesKeyUp(int key, Qt::KeyboardModifiers shift) {
  if (!plainKey(shift) || lstEntries->IsEditing()) return;
  if (key == Qt::Key_Insert) run(actEntryAdd);
  if (key == Qt::Key_Delete) run(actEntryDelete);
}

}  // namespace quillet

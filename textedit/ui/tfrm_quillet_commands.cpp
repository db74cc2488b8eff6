// Table and entry commands of the main window: add, delete and rename, from
// the menus, from in-place edits of the list rows and from the Insert and
// Delete keys. Rows, model objects and names-file keys change together.

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <algorithm>
#include <unordered_map>

#include "platform/codepage/codepage_qt.h"
#include "platform/texts/texts.h"
#include "platform/widgets/guarded.h"
#include "textedit/gxt/gxt_model.h"
#include "textedit/gxt/gxt_names.h"
#include "textedit/ui/list_selection.h"
#include "textedit/ui/list_view.h"
#include "textedit/ui/program_resources.h"
#include "textedit/ui/tfrm_quillet.h"

namespace quillet {
namespace {

// Texts of the string table used here.
constexpr int kEnterEntryName = 65266;     // "Enter a new entry name"
constexpr int kRenameEntry = 65267;        // "Rename Entry..."
constexpr int kRenameTable = 65268;        // "Rename Table..."
constexpr int kEnterTableName = 65269;     // "Enter a new table name"
constexpr int kDeleteEntries = 65270;      // "Are you sure you want to delete the selected entries?"
constexpr int kMainTableRefused = 65271;   // "Main table cannot be deleted!"
constexpr int kDeleteTables = 65272;       // "Are you sure you want to delete the selected tables?"
constexpr int kInsertEntry = 65273;        // "Insert Entry..."
constexpr int kInsertTable = 65274;        // "Insert Table..."
constexpr int kEntryExists = gxt::EntryAlreadyExists;  // "Entry with name '%s' already exists."

// The default names of the add prompts are the same in every language.
constexpr const char* kNewTable = "NEWTABLE";
constexpr const char* kNewEntry = "NEWENTRY";

gxt::TGXTTable* tableOf(TListItem* row) { return static_cast<gxt::TGXTTable*>(row->Data); }
gxt::TGXTEntry* entryOf(TListItem* row) { return static_cast<gxt::TGXTEntry*>(row->Data); }

std::string bytes(const QString& s) { return codepage::fromQString(s); }
QString shown(const std::string& s) { return codepage::toQString(s); }

std::optional<QString> ask(int caption, int prompt, const QString& value) {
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

// Marks the row at `index`, cut down to the last row and raised to 0, as
// selected besides rows still selected; nothing when the list is empty.
void reselect(TListView* list, int index) {
  if (list->rowCount() == 0) return;
  index = std::clamp(index, 0, list->rowCount() - 1);
  TListItem* row = list->row(index);
  list->selectionModel()->setCurrentIndex(list->indexFromItem(row), QItemSelectionModel::NoUpdate);
  row->setSelected(true);
}

// Runs `f` when the scope ends, also when it ends by an error.
template <class F>
struct Finally {
  F f;
  ~Finally() { f(); }
};
template <class F>
Finally(F) -> Finally<F>;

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
  auto text = ask(kInsertTable, kEnterTableName, QString::fromLatin1(kNewTable));
  if (!text) return;
  AddTableNamed(bytes(*text));
}

void TfrmQuillet::AddTableNamed(const std::string& Name) {
  FGXTFile->AddTable(Name);
  FModified = true;
  ShowTables();
  UpdateActionStates();
}

void TfrmQuillet::actTableDeleteExecute() {
  if (!dialogs::current().confirm(ResText(kDeleteTables).toStdString())) return;
  DeleteSelectedTables();
  UpdateActionStates();
}

void TfrmQuillet::DeleteSelectedTables() {
  const int index = selectionIndex(lstTables);
  lstTables->setUpdatesEnabled(false);
  const bool blocked = lstTables->blockSignals(true);
  Finally restore{[&] {
    lstTables->blockSignals(blocked);
    lstTables->setUpdatesEnabled(true);
    reselect(lstTables, index);
    // Lists the entries of the lone selected table, or empties the list;
    // no row is left pointing at a deleted table's entries.
    lstTablesSelectItem();
  }};
  std::vector<std::int32_t> positions;
  for (int i = lstTables->rowCount() - 1; i >= 0; --i) {
    TListItem* row = lstTables->row(i);
    if (!row->isSelected()) continue;
    gxt::TGXTTable* table = tableOf(row);
    if (table->IsMain()) {
      dialogs::current().error(ResText(kMainTableRefused).toStdString());
      continue;
    }
    positions.push_back(table->GetIndex());
    delete row;
  }
  // Highest position first, so the lower ones stay valid.
  std::sort(positions.begin(), positions.end(),
            [](std::int32_t a, std::int32_t b) { return CompareIndexesDescending(a, b) < 0; });
  // The entry rows may point into a table about to go.
  if (!positions.empty()) lstEntries->setRows({});
  for (std::int32_t p : positions) {
    FGXTFile->Delete(p);
    FModified = true;
  }
}

void TfrmQuillet::actTableRenameExecute() {
  TListItem* row = lstTables->singleSelected();
  if (!row) return;
  auto text = ask(kRenameTable, kEnterTableName, row->text(0));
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
  gxt::TGXTTable* table = tableOf(Item);
  table->SetName(bytes(Text));
  FModified = true;
  return shown(table->Name());
}

// --- Entries ---

void TfrmQuillet::actEntryAddExecute() {
  if (!lstTables->singleSelected()) return;
  auto text = ask(kInsertEntry, kEnterEntryName, QString::fromLatin1(kNewEntry));
  if (!text) return;
  AddEntryToSelectedTable(*text);
}

void TfrmQuillet::AddEntryToSelectedTable(const QString& Name) {
  try {
    TListItem* tableRow = lstTables->singleSelected();
    if (!tableRow) return;
    gxt::TGXTTable* table = tableOf(tableRow);
    const std::string name = bytes(Name);
    // The model refuses a name whose hash is present too; asking first keeps
    // the name in the message as it was typed, in any script.
    if (table->IndexOfName(name) != -1)
      throw texts::Error(texts::format(ResText(kEntryExists).toStdString(), {Name.toStdString()}));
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
  if (!dialogs::current().confirm(ResText(kDeleteEntries).toStdString())) return;
  DeleteSelectedEntries();
  UpdateActionStates();
}

void TfrmQuillet::DeleteSelectedEntries() {
  const int index = selectionIndex(lstEntries);
  lstEntries->setUpdatesEnabled(false);
  const bool blocked = lstEntries->blockSignals(true);
  Finally restore{[&] {
    lstEntries->blockSignals(blocked);
    lstEntries->setUpdatesEnabled(true);
    reselect(lstEntries, index);
    lstEntriesSelectItem();
  }};
  gxt::TGXTTable* table = nullptr;
  std::unordered_map<const gxt::TGXTEntry*, std::int32_t> positionOf;
  std::vector<std::int32_t> positions;
  for (int i = lstEntries->rowCount() - 1; i >= 0; --i) {
    TListItem* row = lstEntries->row(i);
    if (!row->isSelected()) continue;
    gxt::TGXTEntry* entry = entryOf(row);
    if (!table) {
      // Every entry row belongs to the one table listed; its positions are
      // looked up once rather than by a scan per deleted row.
      table = entry->Owner();
      for (std::int32_t p = 0; p < table->Count(); ++p) positionOf.emplace(table->Entries(p), p);
    }
    positions.push_back(positionOf.at(entry));
    delete row;
  }
  std::sort(positions.begin(), positions.end(),
            [](std::int32_t a, std::int32_t b) { return CompareIndexesDescending(a, b) < 0; });
  for (std::int32_t p : positions) {
    gxt::TGXTEntry* entry = table->Entries(p);
    ForgetName(table->Name(), entry->Hash());
    table->Delete(p);
    FModified = true;
  }
}

void TfrmQuillet::actEntryRenameExecute() {
  TListItem* row = lstEntries->singleSelected();
  if (!row) return;
  auto text = ask(kRenameEntry, kEnterEntryName, row->text(0));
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
  gxt::TGXTEntry* entry = entryOf(row);
  gxt::TGXTTable* table = entry->Owner();
  ForgetName(table->Name(), entry->Hash());
  entry->SetName(bytes(Text));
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

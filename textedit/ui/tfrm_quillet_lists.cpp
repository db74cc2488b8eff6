// The two lists and the value box of the main window: filling, selection,
// storing an edited value, sorting by column, and the enabled state of the
// commands.

#include <QAction>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QStyleOptionViewItem>
#include <QTextCursor>
#include <algorithm>
#include <unordered_map>

#include "platform/codepage/codepage_qt.h"
#include "platform/locale/ascii_case.h"
#include "platform/scope/scope_exit.h"
#include "platform/texts/texts.h"
#include "textedit/gxt/gxt_model.h"
#include "textedit/gxt/gxt_names.h"
#include "textedit/ui/find_dialog.h"
#include "textedit/ui/list_view.h"
#include "textedit/ui/names_ini.h"
#include "textedit/ui/program_resources.h"
#include "textedit/ui/selection_rules.h"
#include "textedit/ui/tfrm_quillet.h"
#include "textedit/ui/value_box.h"
#include "platform/widgets/wait_cursor.h"

namespace quillet {
namespace {

// The Value column shows the start of a value: more than a column can hold,
// and not a long value whole, whose laying out would stall the list.
constexpr std::size_t kListedValueLength = 1024;

// Every line break as the list shows one: a break of CR alone (or the CR of
// CR LF) would otherwise show as nothing and run two lines together.
QString ListedValue(const std::string& value) {
  QString shown = codepage::toQString(std::string_view(value).substr(0, kListedValueLength));
  shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return shown;
}

}  // namespace

void TfrmQuillet::UpdateActionStates() {
  const CommandStates c = CommandStatesFor({FGXTFile != nullptr, FNames != nullptr, FModified || ValueBoxChanged(),
                                            lstTables->selectedCount(), lstEntries->selectedCount(),
                                            !dlgFindName->FindText().isEmpty(), !dlgFindValue->FindText().isEmpty()});
  memText->setEnabled(c.valueBox);
  actFileSave->setEnabled(c.save);
  for (QAction* a : {actFileSaveAs, actFileClose, actSearchFindName, actSearchFindValue, actTableAdd}) {
    a->setEnabled(c.fileCommands);
  }
  actSearchNextName->setEnabled(c.findNextName);
  actSearchNextValue->setEnabled(c.findNextValue);
  actSearchMatch->setEnabled(c.stringListMatch);
  actEntryAdd->setEnabled(c.addEntry);
  actEntryDelete->setEnabled(c.deleteEntries);
  actEntryRename->setEnabled(c.renameEntry);
  actTableDelete->setEnabled(c.deleteTables);
  actTableRename->setEnabled(c.renameTable);
}

void TfrmQuillet::ShowTables() {
  QList<QTreeWidgetItem*> rows;
  rows.reserve(FGXTFile ? FGXTFile->Count() : 0);
  for (std::int32_t i = 0; FGXTFile && i < FGXTFile->Count(); ++i) {
    gxt::TGXTTable* t = FGXTFile->Tables(i);
    rows.push_back(new TListItem({codepage::toQString(t->Name())}, t));
  }
  lstTables->setRows(rows);
  if (lstTables->rowCount() > 0) {
    lstTables->setCurrentItem(lstTables->row(0));
  } else {
    lstTablesSelectItem();
  }
  RelayoutNavigation();
}

void TfrmQuillet::ShowEntries(TListItem* row) {
  gxt::TGXTTable* table = row->table();
  QList<QTreeWidgetItem*> rows;
  rows.reserve(table->Count());
  for (std::int32_t i = 0; i < table->Count(); ++i) {
    gxt::TGXTEntry* e = table->Entries(i);
    rows.push_back(new TListItem({codepage::toQString(e->Name()), ListedValue(e->Value())}, e));
  }
  lstEntries->setRows(rows);
  if (lstEntries->rowCount() > 0) {
    lstEntries->setCurrentItem(lstEntries->row(0));
  } else {
    lstEntriesSelectItem();
  }
}

void TfrmQuillet::lstTablesSelectItem() {
  widgets::TWaitCursor wait;
  const scope::ScopeExit update([this] { UpdateActionStates(); });
  TListItem* row = FGXTFile ? lstTables->singleSelected() : nullptr;
  if (row) {
    ShowEntries(row);
  } else {
    lstEntries->setRows({});
    lstEntriesSelectItem();
  }
}

void TfrmQuillet::lstEntriesSelectItem() {
  TListItem* row = lstEntries->singleSelected();
  if (!ShowsSelectedEntry(FGXTFile != nullptr, lstTables->selectedCount(), row != nullptr)) row = nullptr;
  if (row) {
    gxt::TGXTEntry* e = row->entry();
    memText->SetValue(std::string_view(e->Value()));
    StatusPanel0->setText(QString::fromStdString(gxt::HashToText(e->Hash())));
  } else {
    memText->SetValue(ResText(TextId::NoSingleEntry));
    StatusPanel0->clear();
  }
  UpdateActionStates();
}

bool TfrmQuillet::ValueBoxChanged() const {
  TListItem* row = lstEntries->singleSelected();
  // Only a text the user edited counts: showing a value and taking it back
  // must give its bytes unchanged.
  if (!FGXTFile || !row || !memText->document()->isModified()) return false;
  return memText->LengthChanged() || memText->CodePageValue() != row->entry()->Value();
}

void TfrmQuillet::memTextExit() {
  TListItem* row = lstEntries->singleSelected();
  if (!FGXTFile || !row || !memText->document()->isModified()) return;
  gxt::TGXTEntry* e = row->entry();
  codepage::Unheld unheld;
  std::string text = memText->CodePageValue(&unheld);
  memText->MarkStored();
  if (text == e->Value()) return;
  e->SetValue(std::move(text));
  row->setText(1, ListedValue(e->Value()));
  FModified = true;
  if (!unheld.empty()) {
    // The box shows what was stored, "?" where a character was lost, with
    // the cursor where it was.
    const int position = memText->textCursor().position();
    memText->SetValue(std::string_view(e->Value()));
    QTextCursor cursor = memText->textCursor();
    cursor.setPosition(std::min(position, memText->document()->characterCount() - 1));
    memText->setTextCursor(cursor);
    SayCharactersReplaced(unheld);
  }
  UpdateActionStates();
}

void TfrmQuillet::SayCharactersReplaced(const codepage::Unheld& unheld) {
  if (unheld.empty()) return;
  dialogs::current().message({{},
                              texts::format(ResText(TextId::CharactersReplaced).toStdString(), {unheld.quotedList()}),
                              dialogs::Kind::Warning,
                              {dialogs::Button::Ok}});
}

std::string TfrmQuillet::TypedName(const QString& text) {
  codepage::Unheld unheld;
  std::string name = codepage::fromQString(text, &unheld);
  SayCharactersReplaced(unheld);
  return name;
}

void TfrmQuillet::ListViewColumnClick(TListView* list, int column) {
  list->Tag = SortTagAfterClick(list->Tag, column);
  // The rows' texts as the code page's bytes, taken once per row.
  std::unordered_map<TListItem*, std::string> keys;
  keys.reserve(static_cast<std::size_t>(list->rowCount()));
  for (int i = 0; i < list->rowCount(); ++i) {
    TListItem* r = list->row(i);
    // The Value column sorts by the whole value, of which it shows the start.
    keys.emplace(r, r->entry() && column == 1 ? r->entry()->Value() : codepage::fromQString(r->text(column)));
  }
  const bool descending = SortDescending(list->Tag);
  list->sortRows([&](TListItem* a, TListItem* b) {
    int r = locales::asciiCompareNoCase(keys[a], keys[b]);
    return descending ? r > 0 : r < 0;
  });
}

void TfrmQuillet::lstTablesCustomDrawItem(TListItem* item, QStyleOptionViewItem& option) {
  if (!FGXTFile) return;
  option.font.setBold(item->table()->IsMain());
}

}  // namespace quillet

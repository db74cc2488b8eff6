// Find Name and Find Value: the two find dialogs of the main window and their
// Find Next commands. Both walk the tables in the order the table list shows.

#include <QAction>

#include "platform/codepage/codepage.h"
#include "platform/codepage/codepage_qt.h"
#include "platform/texts/texts.h"
#include "textedit/gxt/gxt_model.h"
#include "textedit/ui/find_dialog.h"
#include "textedit/ui/find_logic.h"
#include "textedit/ui/list_selection.h"
#include "textedit/ui/list_view.h"
#include "textedit/ui/program_resources.h"
#include "textedit/ui/tfrm_quillet.h"
#include "platform/widgets/wait_cursor.h"

namespace quillet {

void TfrmQuillet::actSearchFindNameExecute() { dlgFindName->Execute(); }
void TfrmQuillet::actSearchNextNameExecute() { dlgFindNameFind(); }
void TfrmQuillet::actSearchFindValueExecute() { dlgFindValue->Execute(); }
void TfrmQuillet::actSearchNextValueExecute() { dlgFindValueFind(); }

TfrmQuillet::FindResult TfrmQuillet::FindAndSelect(Search kind, TFindDialog& dialog) {
  // A hit selects another entry: what is being typed is stored first, as a
  // click on another row would, and the search sees it.
  StorePendingValue();
  codepage::Unheld unheld;
  const std::string text = codepage::fromQString(dialog.FindText(), &unheld);
  if (!unheld.empty()) {
    // No entry holds such a character, and searching for the "?" that
    // stands in for it would find what the user did not look for.
    dialogs::current().message({{},
                                texts::format(ResText(TextId::CharactersNotSearched).toStdString(),
                                              {unheld.quotedList()}),
                                dialogs::Kind::Warning,
                                {dialogs::Button::Ok}});
    return FindResult::NotSearched;
  }
  widgets::TWaitCursor wait;
  std::vector<gxt::TGXTTable*> rows;
  rows.reserve(static_cast<std::size_t>(lstTables->rowCount()));
  for (int i = 0; i < lstTables->rowCount(); ++i)
    rows.push_back(lstTables->row(i)->table());
  TListItem* loneTable = lstTables->singleSelected();
  std::optional<int> start;
  if (loneTable) start = lstTables->indexOfTopLevelItem(loneTable);
  TListItem* loneEntry = lstEntries->singleSelected();
  const auto* selectedEntry = loneEntry ? loneEntry->entry() : nullptr;

  FindCandidate candidate = kind == Search::Name
                                ? NameCandidate(text)
                                : ValueCandidate(text, dialog.IsMatchCase(), dialog.IsWholeWord());
  std::optional<TFindHit> hit = FindInTables(rows, start, dialog.IsDown(), candidate, selectedEntry);
  if (!hit) return FindResult::NotFound;

  gxt::TGXTEntry* entry = hit->entry;
  gxt::TGXTTable* table = entry->Owner();
  if (kind == Search::Name && actEditRememberNames->isChecked()) {
    entry->SetName(text);
    RememberName(table->Name(), entry->Name(), entry->Hash());
  }
  TListItem* tableRow = lstTables->row(hit->row);
  // A name hit in the table already listed keeps the entry list as it is; a
  // value hit always lists the table anew.
  if (kind == Search::Value || tableRow != loneTable) SelectRowAlone(lstTables, tableRow);
  for (int i = 0; i < lstEntries->rowCount(); ++i) {
    TListItem* row = lstEntries->row(i);
    if (row->entry() != entry) continue;
    SelectRowAlone(lstEntries, row);
    if (kind == Search::Name) row->setText(0, codepage::toQString(entry->Name()));
    break;
  }
  return FindResult::Hit;
}

void TfrmQuillet::dlgFindNameFind() {
  if (FindAndSelect(Search::Name, *dlgFindName) == FindResult::NotFound)
    dialogs::current().plain(ResText(TextId::EntryNotFound).toStdString());
}

void TfrmQuillet::dlgFindValueFind() {
  if (FindAndSelect(Search::Value, *dlgFindValue) == FindResult::NotFound)
    dialogs::current().plain(ResText(TextId::ValueNotFound).toStdString());
}

}  // namespace quillet

// The names object of the main window (remembering and forgetting names,
// applying them at open) and String List Match.

#include <QAction>
#include <QFile>
#include <QLabel>

#include "platform/codepage/codepage_qt.h"
#include "platform/texts/texts.h"
#include "textedit/gxt/gxt_model.h"
#include "textedit/ui/list_view.h"
#include "textedit/ui/names_ini.h"
#include "textedit/ui/program_resources.h"
#include "textedit/ui/remembered_names.h"
#include "textedit/ui/string_match.h"
#include "textedit/ui/tfrm_match.h"
#include "textedit/ui/tfrm_quillet.h"
#include "platform/widgets/wait_cursor.h"

namespace quillet {

void TfrmQuillet::RememberName(const std::string& TableName, const std::string& EntryName, std::uint32_t Hash) {
  if (!actEditRememberNames->isChecked()) return;
  if (!FNames) {
    // Without a file name (after a failed open) there is no names file to
    // belong to, and a bare ".ini" in the working folder would be a stray.
    if (FFileName.isEmpty()) return;
    // A GXT file named like its own names file has none.
    const std::optional<std::string> namesFile = OwnNamesFile(QFile::encodeName(FFileName).toStdString());
    if (!namesFile) return;
    CreateNames(*namesFile);
    // An existing file read now was not looked at when the file was opened.
    if (FGXTFile && !FNames->Unreadable()) {
      if (ClaimNamesFile(*FGXTFile, *FNames)) {
        SayBadKey();
      } else {
        SayNamesFile(TextId::NamesFileKept);
      }
    }
    UpdateActionStates();  // String List Match is available from now on
  }
  StoreName(*FNames, TableName, EntryName, Hash);
}

void TfrmQuillet::CreateNames(const std::string& namesFile) {
  FNames = std::make_unique<TNamesIni>(namesFile);
  if (FNames->Unreadable()) SayNamesFile(TextId::NamesFileKept);
}

void TfrmQuillet::SayBadKey() {
  if (const auto& bad = FNames->FirstBadKey())
    SayNamesFile(TextId::NamesFileBadKey, codepage::toQString(bad->key).toStdString(), bad->line);
}

void TfrmQuillet::SayNamesFile(TextId text, const std::string& key, int line) {
  dialogs::current().message(
      {{},
       texts::format(ResText(text).toStdString(),
                     {QFile::decodeName(FNames->FileName().c_str()).toStdString(), key, std::to_string(line)}),
       dialogs::Kind::Warning,
       {dialogs::Button::Ok}});
}

void TfrmQuillet::ForgetName(const std::string& TableName, std::uint32_t Hash) {
  if (FNames && actEditRememberNames->isChecked()) DropName(*FNames, TableName, Hash);
}

void TfrmQuillet::LoadRememberedNames() {
  if (!FGXTFile || !FNames || !actEditRememberNames->isChecked()) return;
  // A file not in the names format was told about when it was read.
  const bool told = FNames->Unreadable();
  if (ApplyRememberedNames(*FGXTFile, *FNames)) {
    if (!told) SayBadKey();
  } else if (!told) {
    SayNamesFile(TextId::NamesFileKept);
  }
}

void TfrmQuillet::WriteNamesFile() {
  // The whole names object, cleaned against the model at open; the file is
  // rewritten only when that differs from what it holds, and never when it
  // is another program's, did not read whole, or is no longer the file read.
  if (FNames && actEditRememberNames->isChecked() && !FNames->UpdateFile()) SayNamesFile(TextId::NamesFileReplaced);
}

void TfrmQuillet::actSearchMatchExecute() {
  if (!FGXTFile) return;
  StorePendingValue();  // the entry list is filled anew at the end
  auto dialog = std::make_unique<TfrmMatch>(this);
  if (dialog->exec() != QDialog::Accepted) return;

  const QStringList lines = dialog->Lines();
  std::vector<std::string> candidates;
  candidates.reserve(static_cast<std::size_t>(lines.size()));
  for (const QString& line : lines) candidates.push_back(codepage::fromQString(line));

  std::vector<std::size_t> left;
  {
    widgets::TWaitCursor wait;
    const int count = FGXTFile->Count();
    const QString progress = ResText(TextId::PercentComplete);
    left = MatchStringList(
        *FGXTFile, candidates,
        [&](int t) {
          StatusPanel0->setText(QString::fromStdString(
              texts::format(progress.toStdString(), {std::to_string(ProgressPercent(t, count))})));
        },
        [&](gxt::TGXTTable& table, gxt::TGXTEntry& entry) { RememberName(table.Name(), entry.Name(), entry.Hash()); });
  }

  if (!left.empty() && dialogs::current().confirm(ResText(TextId::NotMatchedQuestion).toStdString())) {
    QStringList unmatched;
    unmatched.reserve(static_cast<qsizetype>(left.size()));
    for (std::size_t i : left) unmatched.push_back(lines.at(static_cast<qsizetype>(i)));
    dialog->SetLines(unmatched);
    dialog->exec();
  }
  // The entry list shows the new names.
  if (lstTables->selectedCount() > 0) lstTablesSelectItem();
}

}  // namespace quillet

// File commands of the main window: open, close with the save prompt, save
// and save as.

#include <QFileInfo>
#include <QLabel>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/scope/scope_exit.h"
#include "platform/stream/file_io.h"
#include "platform/stream/memory_stream.h"
#include "platform/texts/texts.h"
#include "textedit/gxt/gxt_model.h"
#include "platform/widgets/file_dialog_component.h"
#include "platform/widgets/guarded.h"
#include "textedit/ui/find_dialog.h"
#include "textedit/ui/list_view.h"
#include "textedit/ui/names_ini.h"
#include "textedit/ui/program_resources.h"
#include "textedit/ui/remembered_names.h"
#include "textedit/ui/tfrm_quillet.h"
#include "textedit/ui/value_box.h"
#include "platform/widgets/wait_cursor.h"

namespace quillet {
namespace {

std::string local(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

void TfrmQuillet::actFileOpenExecute() {
  dialogs::FileRequest r = dlgOpen->Request;
  auto files = dialogs::current().openFiles(r);
  if (!files || files->empty()) return;
  dlgOpen->SetFileName(QString::fromStdString(files->front()));
  actFileOpenAccept();
}

void TfrmQuillet::actFileOpenAccept() {
  actFileCloseExecute();
  if (FCloseAnswer == dialogs::Button::Cancel) return;
  FGXTFile = std::make_unique<gxt::TGXTFile>();
  LoadFile(dlgOpen->FileName());
}

void TfrmQuillet::LoadFile(const QString& fileName) {
  {
    widgets::TWaitCursor wait;
    const scope::ScopeExit update([this] { UpdateActionStates(); });
    std::vector<std::uint8_t> bytes = stream::readFile(local(fileName), gxt::kMaxFileSize);
    // A GXT file named like its own names file has none.
    const std::optional<std::string> namesFile = OwnNamesFile(local(fileName));
    if (namesFile && QFileInfo::exists(QFile::decodeName(namesFile->c_str())) && actEditRememberNames->isChecked()) {
      CreateNames(*namesFile);
    } else {
      FNames.reset();
    }
    stream::MemoryStream s(std::move(bytes));
    s.seek(0);
    try {
      FGXTFile->LoadFromStream(s);
    } catch (const texts::Error& e) {
      // The tables read so far stay; a names file is written back only when
      // it is the file's, as it would be after a complete read.
      if (FNames) ClaimNamesFile(*FGXTFile, *FNames);
      // The reader says what is wrong, not with which file.
      texts::raise(texts::FileOpenError, {local(fileName), e.what()});
    }
    LoadRememberedNames();
    ShowTables();
  }
  FFileName = fileName;
}

void TfrmQuillet::StorePendingValue() { memTextExit(); }

void TfrmQuillet::actFileCloseExecute() {
  if (!FGXTFile) return;
  // An open rename box counts like a finished rename: the prompt must know of
  // it, and nothing may reach the rows once they are gone.
  lstTables->FinishEditing();
  lstEntries->FinishEditing();
  StorePendingValue();
  FCloseAnswer = dialogs::Button::No;
  if (FModified) {
    FCloseAnswer = dialogs::current().message({{},
                                               ResText(TextId::SaveChangesPrompt).toStdString(),
                                               dialogs::Kind::Confirmation,
                                               {dialogs::Button::Yes, dialogs::Button::No, dialogs::Button::Cancel}});
  }
  if (FCloseAnswer == dialogs::Button::Cancel) return;
  bool namesTried = false;
  if (FCloseAnswer == dialogs::Button::Yes) {
    try {
      SaveFile();
    } catch (const std::exception& e) {
      // The changes could not be saved: keep the file open and changed rather
      // than discard them, as if the prompt had been cancelled.
      if (FModified) {
        FCloseAnswer = dialogs::Button::Cancel;
        throw;
      }
      // The file is saved and only its names file failed: that is told once
      // and the close goes on.
      widgets::showException(e);
      namesTried = true;
    }
  }
  widgets::TWaitCursor wait;
  const scope::ScopeExit update([this] { UpdateActionStates(); });
  FModified = false;
  dlgFindName->SetFindText(QString());
  dlgFindValue->SetFindText(QString());
  FFileName.clear();
  lstEntries->setRows({});
  lstTables->setRows({});
  memText->clear();
  StatusPanel0->clear();
  FGXTFile.reset();
  // The file is closed whatever happens to its names file: a names file that
  // cannot be written is reported, and the window is in the closed state.
  const scope::ScopeExit dropNames([this] { FNames.reset(); });
  if (!namesTried) {
    try {
      WriteNamesFile();
    } catch (const std::exception& e) {
      widgets::showException(e);
    }
  }
}

void TfrmQuillet::actFileSaveExecute() { SaveFile(); }

void TfrmQuillet::SaveFile() {
  if (!FGXTFile) return;
  StorePendingValue();
  const scope::ScopeExit update([this] { UpdateActionStates(); });
  std::string path = local(FFileName);
  if (path.empty()) texts::raise(texts::FileCreateError, {path, std::strerror(ENOENT)});
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::file_status st = fs::status(path, ec);
  if (!ec && fs::is_regular_file(st) && (st.permissions() & fs::perms::owner_write) == fs::perms::none) {
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, ec);
  }
  stream::MemoryStream s;
  FGXTFile->SaveToStream(s);
  stream::writeFileAtomic(path, s.data());
  // The file holds every change now, also when its names file fails below.
  FModified = false;
  WriteNamesFile();
}

void TfrmQuillet::actFileSaveAsExecute() {
  actFileSaveAsBeforeExecute();
  auto file = dialogs::current().saveFile(dlgSaveAs->Request);
  if (!file) return;
  dlgSaveAs->SetFileName(QString::fromStdString(*file));
  actFileSaveAsAccept();
}

void TfrmQuillet::actFileSaveAsBeforeExecute() { dlgSaveAs->SetFileName(FFileName); }

void TfrmQuillet::actFileSaveAsAccept() {
  FFileName = dlgSaveAs->FileName();
  SaveFile();
}

}  // namespace quillet

// File commands of the main window: open and save of the dictionary, Open,
// Save and Save as, the save prompt, the game target and the header dump.

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>

#include "platform/dialogs/dialogs.h"
#include "platform/scope/scope_exit.h"
#include "platform/stream/file_io.h"
#include "platform/stream/memory_stream.h"
#include "platform/texts/texts.h"
#include "platform/widgets/event_pump.h"
#include "platform/widgets/file_dialog_component.h"
#include "platform/widgets/guarded.h"
#include "texeditor/txd/command_line.h"
#include "texeditor/txd/paths.h"
#include "texeditor/txd/texture_native.h"
#include "texeditor/txd/txd_file.h"
#include "texeditor/ui/imgpanel/img_calls.h"
#include "texeditor/ui/module/program_module.h"
#include "texeditor/ui/module/text_ids.h"
#include "texeditor/ui/twnd_progress.h"
#include "texeditor/ui/twnd_tessary.h"

namespace tessary {
using txd::fileexists;

bool Twnd_tessary::SaveChangesFirst() {
  if (!filechanged_) return true;
  const dialogs::Button answer = dialogs::current().message(
      {{}, ResString(TextFileChanged), dialogs::Kind::Confirmation,
       {dialogs::Button::Yes, dialogs::Button::No, dialogs::Button::Cancel}});
  if (answer == dialogs::Button::Cancel) return false;
  if (answer == dialogs::Button::No) return true;
  return btn_saveClick();
}

void Twnd_tessary::btn_openClick() {
  OpenDialog1->Request.fileName.clear();
  auto files = dialogs::current().openFiles(OpenDialog1->Request);
  if (!files || files->empty()) return;
  OpenDialog1->Request.fileName = files->front();
  OpenTxdFile(files->front(), false);
}

void Twnd_tessary::SelectGameItem(std::uint32_t version) {
  // Not the user's choice: the change handler must not run.
  const QSignalBlocker quiet(gameid);
  gameid->setCurrentIndex(txd::gametarget(version));
}

bool Twnd_tessary::OpenTxdFile(const std::string& path, bool fromimg) {
  if (!SaveChangesFirst()) return false;
  if (txd::lowerextension(path) != ".txd") return false;
  // Read and checked before anything changes: a file that cannot be opened
  // leaves the dictionary, its path and its flags as they were.
  stream::MemoryStream file(stream::readFile(path, txd::kMaxDictionaryFileSize));
  const txd::TxdFrame frame = txd::readtxdframe(file.data());

  txdopenedsinceimg_ = true;
  openedfromimg_ = fromimg;
  imgindex_ = ListBox1->currentRow();
  imgentrygone_ = false;
  filechanged_ = false;
  txd::abortload = false;
  busy_ = true;
  txdpath_ = path;
  SetCaptionFor(path);

  images_.clear();
  thumbnails_.clear();
  TxdList->clear();
  txdview->clear();
  txdview->resize(0, 0);

  if (frame.version) txd::rwversion = *frame.version;
  SelectGameItem(txd::rwversion);

  txd::TxdTextures read;
  if (frame.empty) {
    dialogs::current().info(ResString(TextNoImages));
  } else {
    TxdList->hide();
    TxdList->setUpdatesEnabled(false);
    setEnabled(false);
    Twnd_progress* progress = progresswindow();
    try {
      if (progress) progress->Start(frame.count - 1, ResText(TextLoadingImages));
      QApplication::processEvents();
      read = txd::readtxdtextures(std::move(file), frame, [&](int i, std::size_t position) {
        TxdList->addItem(QString::number(position));
        if (progress) progress->SetPosition(i);
        widgets::processPendingEvents();
      });
    } catch (...) {
      read.error = std::current_exception();
    }
    setEnabled(true);
    if (progress) progress->hide();
    TxdList->setUpdatesEnabled(true);
  }

  // The list holds exactly the textures read, also after an error.
  images_ = std::move(read.textures);
  envelope_ = std::move(read.envelope);
  while (TxdList->count() > imagecount()) delete TxdList->takeItem(TxdList->count() - 1);
  txdcomplete_ = frame.empty || read.complete;
  enableediting();
  filechanged_ = false;
  busy_ = false;
  TxdList->show();
  if (!images_.empty()) {
    {
      const QSignalBlocker once(TxdList);
      TxdList->setCurrentRow(0);
    }
    TxdListClick();
    TxdList->setFocus();
  }
  // A texture that could not be read ends the open with the textures before
  // it listed; its error reaches the error box, named with the file.
  if (read.error) {
    try {
      std::rethrow_exception(read.error);
    } catch (const std::exception& e) {
      // A dictionary taken from the archive is named by its entry, not by
      // the temporary copy.
      const QListWidgetItem* entry = fromimg ? ListBox1->item(imgindex_) : nullptr;
      throw texts::Error(txd::switcherror({entry ? entry->text().toStdString() : path}, e.what()));
    }
  }
  return true;
}

bool Twnd_tessary::SaveTxdFile(const std::string& path) {
  if (openedfromimg_ && !txdopenedsinceimg_) {
    dialogs::current().info(ResString(TextImgReopened));
    return false;
  }
  if (openedfromimg_ && imgentrygone_) {
    dialogs::current().info(ResString(TextImgEntryGone));
    return false;
  }
  busy_ = true;
  const scope::ScopeExit notbusy([&] {
    busy_ = false;
    TxdList->viewport()->update();
  });
  {
    setEnabled(false);
    Twnd_progress* progress = progresswindow();
    const scope::ScopeExit restore([&] {
      setEnabled(true);
      if (progress) progress->hide();
    });
    if (progress) progress->Start(imagecount() - 1, ResText(TextSavingImages));
    QApplication::processEvents();
    // Written into a new file native by native and then put in place in one
    // atomic replacement: after any failure the file on disk is as it was,
    // and the dictionary stays marked changed.
    txd::savetxdfile(
        path, images_, txd::rwversion,
        [&](int i) {
          if (progress) progress->SetPosition(i);
          widgets::processPendingEvents();
        },
        envelope_);
  }
  // The dictionary goes back into the archive entry it was taken from; the
  // changes count as saved only once it is there.
  if (openedfromimg_) {
    TImgCalls().replaceFile(imgindex_, path);
    ListBox1->viewport()->update();  // its new size
  }
  filechanged_ = false;
  txdcomplete_ = true;
  txdpath_ = path;
  SetCaptionFor(path);
  return true;
}

void Twnd_tessary::Savetxd1Click() {
  if (!fileexists(txdpath_)) {
    SaveTXDas1Click();
    return;
  }
  if (!txdcomplete_) {
    dialogs::current().info(ResString(TextIncompleteSave));
    SaveTXDas1Click();
    return;
  }
  SaveTxdFile(txdpath_);
}

bool Twnd_tessary::btn_saveClick() {
  if (txdpath_.empty()) return SaveTXDas1Click();
  if (!txdcomplete_) {
    dialogs::current().info(ResString(TextIncompleteSave));
    return SaveTXDas1Click();
  }
  try {
    return SaveTxdFile(txdpath_);
  } catch (const std::exception& e) {
    // Say why, then offer another name: the changes are still here.
    widgets::showException(e);
    return SaveTXDas1Click();
  }
}

bool Twnd_tessary::SaveTXDas1Click() {
  SaveDialog2->Request.fileName = txdpath_;
  auto file = dialogs::current().saveFile(SaveDialog2->Request);
  if (!file) return false;
  SaveDialog2->Request.fileName = *file;
  openedfromimg_ = false;
  return SaveTxdFile(txd::changefileext(*file, ".txd"));
}

void Twnd_tessary::gameidChange() {
  const int i = gameid->currentIndex();
  if (i < 0 || i >= static_cast<int>(txd::kGameTargets.size())) return;
  txd::rwversion = txd::kGameTargets[static_cast<std::size_t>(i)].version;
  filehaschanged();
}

void Twnd_tessary::BitBtn1Click() { dialogs::current().info(txd::versiontext(txd::rwversion)); }

void Twnd_tessary::Debuginfo1Click() { txd::showheaders = Debuginfo1->isChecked(); }

void Twnd_tessary::filehaschanged() {
  filechanged_ = true;
  thumbnails_.clear();
  TxdList->viewport()->update();
}

}  // namespace tessary

// The texture list commands: delete, duplicate, move up and down, flip, and
// the commands on every texture at once (decompress all, compress all,
// rename alphas). Textures change places only as record copies, so what a
// command leaves is what saving and loading the textures again gives; the
// list's rows carry no data and are only added or removed.

#include <QApplication>
#include <QListWidget>
#include <QSignalBlocker>
#include <algorithm>
#include <exception>
#include <string>

#include "platform/dialogs/dialogs.h"
#include "platform/scope/scope_exit.h"
#include "platform/texts/texts.h"
#include "platform/widgets/event_pump.h"
#include "texeditor/imageio/flip_image.h"
#include "texeditor/imageio/recompress.h"
#include "texeditor/txd/texture_list.h"
#include "texeditor/txd/txd_file.h"
#include "texeditor/ui/module/program_module.h"
#include "texeditor/ui/module/text_ids.h"
#include "texeditor/ui/twnd_progress.h"
#include "texeditor/ui/twnd_tessary.h"

namespace tessary {

void Twnd_tessary::btn_deleteClick() {
  const int s = selectedindex();
  if (s < 0 || s >= imagecount()) return;
  if (TxdList->count() == 1) {
    dialogs::current().plain(ResString(TextOnlyImage));
    return;
  }
  // The list draws nothing while the records change places. The texture is
  // removed also when moving one of those after it fails, so the rows
  // follow in every case before the error is passed on.
  std::exception_ptr error;
  busy_ = true;
  try {
    txd::deletetexture(images_, static_cast<std::size_t>(s));
  } catch (...) {
    error = std::current_exception();
  }
  busy_ = false;
  {
    const QSignalBlocker quiet(TxdList);
    delete TxdList->takeItem(s);
    TxdList->clearSelection();
    TxdList->setCurrentRow(std::min(s, TxdList->count() - 1));
  }
  TxdListClick();
  filehaschanged();
  if (error) std::rethrow_exception(error);
}

void Twnd_tessary::btn_duplicateClick() {
  const int s = selectedindex();
  if (s < 0 || s >= imagecount()) return;
  if (!txd::duplicatetexture(images_, static_cast<std::size_t>(s))) {
    dialogs::current().info(texts::format(ResString(TextImageLimit), {std::to_string(txd::kMaxTextures)}));
    return;
  }
  filehaschanged();
  appendlistrow();
}

void Twnd_tessary::MoveSelected(int step) {
  const int s = selectedindex();
  const int to = s + step;
  if (s < 0 || s >= imagecount() || to < 0 || to >= imagecount()) return;
  txd::exchangetextures(images_, static_cast<std::size_t>(s), static_cast<std::size_t>(to));
  filehaschanged();
  {
    const QSignalBlocker quiet(TxdList);
    TxdList->setCurrentRow(to);
  }
  TxdListClick();
}

void Twnd_tessary::btn_upClick() { MoveSelected(-1); }

void Twnd_tessary::btn_downClick() { MoveSelected(1); }

void Twnd_tessary::btn_flipClick() {
  const int s = selectedindex();
  if (s < 0 || s >= imagecount()) return;
  imageio::flipimage(*images_[static_cast<std::size_t>(s)]);
  filehaschanged();
  TxdListClick();
}

void Twnd_tessary::Decompressallimages1Click() {
  txd::decompressall(images_);
  filehaschanged();
}

void Twnd_tessary::Compressallimages1Click() {
  setEnabled(false);
  Twnd_progress* progress = progresswindow();
  // Also when a texture fails: the textures done so far stay compressed.
  const scope::ScopeExit done([&] {
    filehaschanged();
    setEnabled(true);
    if (progress) progress->hide();
  });
  if (progress) progress->Start(imagecount() - 1, ResText(TextCompressingImages));
  QApplication::processEvents();
  for (int i = 0; i < imagecount(); ++i) {
    txd::Ttxdimagepack& texture = *images_[static_cast<std::size_t>(i)];
    widgets::processPendingEvents();
    if (!imageio::compressforall(texture))
      throw texts::Error(texts::format(ResString(TextCompressFailed), {texture.texturename}));
    if (progress) progress->SetPosition(i + 1);
  }
}

void Twnd_tessary::renamealphastobeZmodelercompatible1Click() {
  txd::renamealphas(images_);
  filehaschanged();
}

}  // namespace tessary

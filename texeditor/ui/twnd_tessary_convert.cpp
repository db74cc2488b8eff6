// The batch converter's command and what the converter drives in the
// window: its visibility, the dictionary's open and save, its textures, and
// Compress all and Decompress all.

#include <QListWidget>

#include "texeditor/ui/convert/twnd_convert.h"
#include "texeditor/ui/twnd_tessary.h"

namespace tessary {

void Twnd_tessary::Batchconvert1Click() {
  // A window of its own, not one of the main window, which a run hides.
  if (!wnd_convert) wnd_convert = std::make_unique<Twnd_convert>(static_cast<TConvertHost&>(*this));
  static_cast<Twnd_convert*>(wnd_convert.get())->ShowModal();
}

void Twnd_tessary::hidemainwindow() { hide(); }

void Twnd_tessary::showmainwindow() { show(); }

bool Twnd_tessary::loaddictionary(const std::string& path) { return OpenTxdFile(path, false); }

bool Twnd_tessary::savedictionary(const std::string& path) { return SaveTxdFile(path); }

void Twnd_tessary::dropchanges(const std::string& path) {
  filechanged_ = false;
  txdpath_ = path;
  SetCaptionFor(path);
  TxdList->viewport()->update();
}

const std::vector<std::unique_ptr<txd::Ttxdimagepack>>& Twnd_tessary::dictionarytextures() { return images_; }

void Twnd_tessary::compressalltextures() { Compressallimages1Click(); }

void Twnd_tessary::decompressalltextures() { Decompressallimages1Click(); }

}  // namespace tessary

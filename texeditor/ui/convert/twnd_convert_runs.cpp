// The four runs of the batch converter and their passes.

#include <QCoreApplication>
#include <exception>
#include <iostream>

#include "platform/codepage/codepage.h"
#include "platform/dialogs/dialogs.h"
#include "platform/scope/scope_exit.h"
#include "platform/texts/texts.h"
#include "texeditor/imageio/image_export.h"
#include "texeditor/txd/paths.h"
#include "texeditor/ui/convert/convert_host.h"
#include "texeditor/ui/convert/twnd_convert.h"
#include "texeditor/ui/module/program_module.h"
#include "texeditor/ui/module/text_ids.h"

namespace tessary {
namespace {

// Writes one file named after a texture or alpha name into `folder`. A name
// that is no bare file name yields no file, so no name taken from a
// dictionary reaches outside the target folder; an error of the export is
// swallowed, and the run goes on with the next file.
// The name is in the games' code page; its file has the UTF-8 name, its
// control characters replaced (said once the run is over).
template <class Write>
void exportnamed(const std::string& folder, const std::string& name, const char* ext, TReplacedNames& replaced,
                 Write write) {
  bool changed = false;
  const std::string file = txd::filenamefromname(name, &changed) + ext;
  if (!txd::isbarename(file)) return;
  if (changed) replaced.add(codepage::toUtf8(name), file);
  try {
    write(folder + file);
  } catch (const std::exception&) {
  }
}

}  // namespace

void Twnd_convert::btn_tgaClick() {
  runbatch([this](int item) { return extractpass(item, false); });
}

void Twnd_convert::btn_bmpClick() {
  runbatch([this](int item) { return extractpass(item, true); });
}

void Twnd_convert::btn_compressClick() {
  runbatch([this](int item) { return convertpass(item, true); });
}

void Twnd_convert::AlignSpeedButton5Click() {
  runbatch([this](int item) { return convertpass(item, false); });
}

void Twnd_convert::runbatch(const std::function<bool(int item)>& pass) {
  abortbatch_ = false;
  notconverted_.clear();
  replaced_ = TReplacedNames();
  const int count = static_cast<int>(names_.size());
  {
    setrunning(true);
    host_.hidemainwindow();
    const scope::ScopeExit end([this] {
      host_.showmainwindow();
      setrunning(false);
    });
    for (int item = 0; item < count && !abortbatch_; ++item) {
      emit passstarted(item);
      if (!pass(item)) break;
    }
  }
  replaced_.report();
  // The run went on past the inputs it could not convert; the window says
  // which they were once it is over.
  if (!notconverted_.empty()) {
    std::string lines;
    for (const std::string& line : notconverted_) lines += "\n" + line;
    dialogs::current().info(texts::format(
        ResString(TextBatchNotConverted), {std::to_string(notconverted_.size()), std::to_string(count), lines}));
  }
}

bool Twnd_convert::loadinput(int item) {
  const std::string path = getfilename(item);
  try {
    if (host_.loaddictionary(path)) return true;
    std::cerr << "file not loaded, skipped - " << path << std::endl;
    notconverted_.push_back(texts::format(ResString(TextBatchNotLoaded), {names_[static_cast<std::size_t>(item)]}));
  } catch (const std::exception& e) {
    // What could be read of a damaged file may be in the editor now; it
    // must not be exported or saved under this input's name.
    std::cerr << "file not loaded, skipped - " << path << " (" << e.what() << ")" << std::endl;
    notconverted_.push_back(
        texts::format(ResString(TextBatchNotRead), {names_[static_cast<std::size_t>(item)], e.what()}));
  }
  return false;
}

bool Twnd_convert::extractpass(int item, bool bmp) {
  if (!loadinput(item)) return true;
  const std::string target = txd::addbackslash(targetfolder());
  const auto& textures = host_.dictionarytextures();
  for (std::size_t i = 0; i < textures.size(); ++i) {
    const txd::Ttxdimagepack& texture = *textures[i];
    if (bmp) {
      exportnamed(target, texture.texturename, ".bmp", replaced_,
                  [&](const std::string& path) { imageio::exportbmp(texture, path, 0); });
      if (texture.hasalpha == 1)
        exportnamed(target, texture.alphaname, ".bmp", replaced_,
                    [&](const std::string& path) { imageio::exportbmp(texture, path, 1); });
    } else {
      exportnamed(target, texture.texturename, ".tga", replaced_,
                  [&](const std::string& path) { imageio::exporttga(texture, path); });
    }
    QCoreApplication::processEvents();
    if (abortbatch_) return false;
  }
  return true;
}

bool Twnd_convert::convertpass(int item, bool compress) {
  if (!loadinput(item)) return true;
  const std::string path = getfilename(item);
  std::cerr << "processing file - " << path << std::endl;
  QCoreApplication::processEvents();
  const std::string output = txd::addbackslash(targetfolder()) + txd::extractfilename(path);
  const std::string name = txd::extractfilename(output);
  bool saved = false;
  try {
    if (compress) {
      host_.compressalltextures();
    } else {
      host_.decompressalltextures();
    }
    saved = host_.savedictionary(output);
    if (!saved) {
      notconverted_.push_back(texts::format(ResString(TextBatchNotSaved), {name}));
      std::cerr << "file not saved - " << output << std::endl;
    }
  } catch (const std::exception& e) {
    // One dictionary that cannot be converted or written (a target the user
    // may not write, a full disk) is told with its reason once the run is
    // over; the run goes on with the next input.
    notconverted_.push_back(texts::format(ResString(TextBatchNotSavedWhy), {name, e.what()}));
    std::cerr << "file not saved - " << output << " (" << e.what() << ")" << std::endl;
  }
  if (!saved) {
    // The pass's own work, not the user's: nothing asks to save it later.
    host_.dropchanges(output);
  }
  QCoreApplication::processEvents();
  if (abortbatch_) return false;
  if (saved) std::cerr << "File done!" << std::endl;
  return true;
}

}  // namespace tessary

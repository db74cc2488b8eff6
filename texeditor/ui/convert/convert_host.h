#pragma once
// What the batch converter needs of the main window: hiding and showing it,
// loading and saving a dictionary in it, its textures, and its Compress all
// and Decompress all commands. The main window implements it privately, so
// the converter drives the editor exactly as its own commands do.

#include <memory>
#include <string>
#include <vector>

#include "texeditor/txd/txd_image_pack.h"

namespace tessary {

class TConvertHost {
 public:
  virtual ~TConvertHost() = default;

  virtual void hidemainwindow() = 0;
  virtual void showmainwindow() = 0;
  // Loads the dictionary at `path` into the editor, asking first to save
  // changed work. True only when the file was read as the dictionary now in
  // the editor; false when nothing was loaded. Errors of the reading are
  // raised.
  virtual bool loaddictionary(const std::string& path) = 0;
  // Saves the dictionary in the editor to `path`; false when the save was
  // refused. Errors of the writing are raised.
  virtual bool savedictionary(const std::string& path) = 0;
  // The dictionary in the editor, converted by a pass but not saved to
  // `path`, stops counting as changed: it names that file, as a saved one
  // would, and nothing asks to save it.
  virtual void dropchanges(const std::string& path) = 0;
  // The textures of the dictionary in the editor, in list order.
  virtual const std::vector<std::unique_ptr<txd::Ttxdimagepack>>& dictionarytextures() = 0;
  // Every texture compressed (DXT3 with alpha, DXT1 without), or every
  // texture stored uncompressed, as the editor's own commands do it.
  virtual void compressalltextures() = 0;
  virtual void decompressalltextures() = 0;
};

}  // namespace tessary

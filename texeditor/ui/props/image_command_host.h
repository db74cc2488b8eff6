#pragma once
// What the image properties and new image commands need of the main window:
// its textures, its texture list and the few operations of the window they
// call. The main window implements it; the commands take it by reference,
// so each of the window's handlers is one call.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "texeditor/txd/txd_image_pack.h"

namespace tessary {

class TImageCommandHost {
 public:
  virtual ~TImageCommandHost() = default;

  // The textures in list order; line i of the texture list shows images()[i].
  virtual std::vector<std::unique_ptr<txd::Ttxdimagepack>>& images() = 0;
  // The selected line of the texture list, or -1.
  virtual int selectedindex() const = 0;
  // The file the dictionary was opened from or saved to; empty for a new one.
  virtual const std::string& txdpath() const = 0;

  // Offers to save changed work: false when the user cancels or the save
  // did not succeed, so that the command must not go on.
  virtual bool SaveChangesFirst() = 0;
  // Shows the game target of this version word in the game choice, without
  // running the choice's change handler.
  virtual void SelectGameItem(std::uint32_t version) = 0;
  // Marks the dictionary changed and repaints the texture list.
  virtual void filehaschanged() = 0;
  // Shows the selected texture in the view.
  virtual void TxdListClick() = 0;
  // Enables the editing controls and shows the file name in the caption.
  virtual void enableediting() = 0;

  // The texture list: one line added at its end without selecting it; all
  // lines removed; repainted; line `index` selected.
  virtual void appendlistrow() = 0;
  virtual void clearlist() = 0;
  virtual void repaintlist() = 0;
  virtual void selectrow(int index) = 0;
  // The file the dictionary is saved to; empty for a new dictionary, which
  // the first save asks a name for.
  virtual void settxdpath(const std::string& path) = 0;
};

}  // namespace tessary

#pragma once
// The image properties command: the selected texture shown in the
// properties window and, on OK, the user's choices applied to it, with a
// recompression when the compression kind changed to DXT1 or DXT3.

#include <cstdint>
#include <string>

#include "texeditor/txd/txd_image_pack.h"

namespace codepage {
class Unheld;
}

namespace tessary {

class TImageCommandHost;
class Twnd_txdproperties;

// What the properties window holds when the user presses OK.
struct TxdPropertiesChoice {
  std::string texturename;
  std::string alphaname;
  bool alphaused = false;
  std::uint8_t kind = 0;  // 0 none, 1 DXT1, 3 DXT3 (5 DXT5, kept only)
  int mipmapcount = 0;
};

// The window's choice; the characters of the names that the code page
// cannot hold (each stored as "?") are gathered in `unheld` when given.
TxdPropertiesChoice propertieschoice(const Twnd_txdproperties& window, codepage::Unheld* unheld = nullptr);

// Applies the choice to the texture: names, mip count, hasalpha 1 or 0 and
// the kind. A new kind other than none recompresses the texture through a
// TGA file of its current pixels in the user's private temporary folder,
// under a name no other run uses, removed however the step ends. When the
// recompression fails the texture is put back exactly as it was (names,
// flag, kind, pixels and compressed data): false after a refusal that has
// shown its message, and the error raised again after an error. True when
// the choice was applied.
bool applytxdproperties(txd::Ttxdimagepack& texture, const TxdPropertiesChoice& choice);

// The main window's btn_propertiesClick: fills the window from the selected
// texture, shows it modally, applies an OK (marking the dictionary changed
// first; characters of the names the code page cannot hold are named in one
// warning) and then repaints the list and shows the selected texture again.
// Without a selected texture nothing happens.
void ShowImageProperties(Twnd_txdproperties& window, TImageCommandHost& host);

}  // namespace tessary

#pragma once
// The new image commands: Image > New appends a placeholder texture of the
// bit depth the user picks in the new image chooser; File > New replaces the
// whole dictionary by one such placeholder. The user fills a placeholder by
// importing a picture into it.

#include <memory>
#include <string>

#include "texeditor/txd/txd_image_pack.h"

namespace tessary {

class TImageCommandHost;
class Twnd_newimage;

// The name of the placeholder of 8, 16 or 32 bits ("32 bit image"), and
// whether a texture name is exactly one of the three (case counts): an
// import into a placeholder names the texture after the imported file.
std::string placeholdername(int bits);
bool isplaceholdername(const std::string& name);

// The placeholder texture of 8, 16 or 32 bits: named "8 bit image",
// "16 bit image" or "32 bit image", no alpha, uncompressed, no mip levels,
// a bitmap of that depth of 32 x 32 pixels holding the placeholder picture,
// and an all-zero palette.
std::unique_ptr<txd::Ttxdimagepack> makeplaceholder(int bits);

// Appends the placeholder of `bits` to the dictionary as its last line,
// unselected; the dictionary does not count as changed until the import
// into it.
void appendplaceholder(TImageCommandHost& host, int bits);

// The main window's New1Click: shows the chooser and appends the chosen
// placeholder; EXIT adds nothing. A dictionary at the limit refuses with a
// message before the chooser opens and stays as it is.
void AddNewImage(Twnd_newimage& chooser, TImageCommandHost& host);

// The main window's CreatenewTXD1Click: offers to save changed work, then
// shows the chooser until the user picks a depth or EXIT, and replaces the
// dictionary by one placeholder of that depth for San Andreas, a new file
// without a name. Cancel, a save that did not succeed, and EXIT all leave
// the open dictionary as it was, with its changes.
void CreateNewDictionary(Twnd_newimage& chooser, TImageCommandHost& host);

}  // namespace tessary

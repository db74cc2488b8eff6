#pragma once
// Reading an image file into an existing texture. An import replaces the
// texture's picture in place: the texture keeps its names, its alpha flag,
// its bitmap's pixel format and its DXT kind, takes the size of the picture
// (stretched to a valid texture dimension where it is not one) and, when it
// is DXT-compressed, is compressed again at once. A file that cannot be read
// raises the platform's error before the texture changes. A picture an
// import refuses (with its message shown) leaves the texture as it was and
// gives false, so that callers count it as not imported.

#include <cstdint>
#include <string>

#include "texeditor/txd/txd_image_pack.h"

namespace imageio {

// Mode 1 reads the file's picture as the texture's alpha (its blue, or for an
// 8-bit texture its palette's red, is the alpha); any other mode reads its
// colours. An 8-bit texture takes only 8-bit files; others are refused with a
// message and the texture stays as it was. A DXT texture is compressed with
// the mode as the library's alpha flag.
bool importbmp(txd::Ttxdimagepack& texture, const std::string& path, std::uint8_t mode);

// Reads a 24 or 32-bit TGA into the texture's colour and, when the texture
// has alpha and the file 32 bits, its alpha. The picture comes out upright
// whichever corner the file starts at. A DXT texture is compressed once, with
// its own alpha flag. Its temporary pictures have names of the run's own in
// the user's private temporary folder and exist only while the import runs.
// A step that fails puts the texture back as it was before raising its error.
bool importtga(txd::Ttxdimagepack& texture, const std::string& path);

// Reads an RGB or RGBA PNG (colour type 2 or 6) into a 32-bit or DXT
// texture: its colour and, when the texture has alpha and the file an alpha
// channel, its alpha. Other textures and other colour types are refused with
// a message.
bool importpng(txd::Ttxdimagepack& texture, const std::string& path);

// Chooses the import by the file name's extension, in any case: ".bmp" (with
// the mode), ".tga" or ".png"; any other extension does nothing and gives
// true, as nothing was refused.
bool importimage(txd::Ttxdimagepack& texture, const std::string& path, std::uint8_t mode);

}  // namespace imageio

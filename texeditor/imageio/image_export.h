#pragma once
// Writing one texture to a BMP, TGA or PNG file. An existing file is replaced
// atomically; one the user may not write (by its permission bits) is refused
// with "Cannot create file" and kept, and a file that cannot be written
// raises the stream's error.

#include <cstdint>
#include <string>

#include "texeditor/txd/txd_image_pack.h"

namespace imageio {

// Mode 1 writes the alpha as a grey picture, any other mode the colour:
//
//   texture bitmap   colour                           alpha (mode 1)
//   8-bit            8-bit: indices, palette R,G,B    8-bit: indices, palette A,A,A
//   16-bit           32-bit: the rendered colours     32-bit grey: bits 15-12 x 16
//   32-bit           24-bit: B, G, R                  24-bit grey: A
//
// The fourth byte of a 32-bit file is 0; the indices of an 8-bit file are
// exactly the texture's.
void exportbmp(const txd::Ttxdimagepack& texture, const std::string& path, std::uint8_t mode);

// A 32-bit TGA (type 2, descriptor 0): 18-byte header, then B, G, R, A per
// pixel, bottom row first. 16-bit pixels with alpha have each nibble shifted
// up four places; without alpha they take their R5G6B5 colours and alpha 0;
// 8-bit pixels take their palette entry.
void exporttga(const txd::Ttxdimagepack& texture, const std::string& path);

// A PNG of colour type 6. Only 32-bit textures (every DXT texture among them)
// can be exported; others are refused with a message and no file is
// written. The alpha is the texture's when hasalpha is 1, else 255.
void exportpng(const txd::Ttxdimagepack& texture, const std::string& path);

}  // namespace imageio

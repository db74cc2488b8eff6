#pragma once
// The four layouts of 16-bit texture words: A1R5G5B5, R5G6B5, A4R4G4B4 and
// X1R5G5B5, each a little-endian word with blue in the low bits.

#include <cstdint>

#include "platform/bitmap/bitmap.h"
#include "texeditor/txd/txd_image_pack.h"

namespace imaging {

// The colour of one word. Channels are widened to 8 bits by repeating their
// top bits (4 bits 0xF give 255, 5 bits 0x1F give 255); layouts without
// alpha give alpha 255. ByAlpha is read as R5G6B5.
bitmap::Color decodeword(unsigned word, txd::Layout16 layout);

// The word of a colour: each channel's top bits.
std::uint16_t encodeword(bitmap::Color colour, txd::Layout16 layout);

// Rewrites every word of a 16-bit bitmap from one layout into another.
void convertwords(bitmap::Bitmap& words, txd::Layout16 from, txd::Layout16 to);

}  // namespace imaging

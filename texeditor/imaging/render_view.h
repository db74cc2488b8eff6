#pragma once
// Rendering a texture into a displayable bitmap in one of the main window's
// view modes. The texture list, the texture view, the template gallery and
// the BMP export all draw through renderview.

#include <cstdint>

#include "platform/bitmap/bitmap.h"
#include "texeditor/txd/txd_image_pack.h"

namespace imaging {

// The view modes: the main window's viewmode and renderview's mode.
enum ViewMode : int { ViewImage = 0, ViewAlpha = 1, ViewMixed = 2 };

// c x a div 255, rounded down.
std::uint8_t scalebyalpha(std::uint8_t c, std::uint8_t a);

// Replaces target's size, format, palette and pixels by the texture's picture
// as the mode shows it:
//
//   texture bitmap         image (0)                 alpha / mask (1)          mixed (2)
//   8-bit                  8-bit, palette R,G,B      8-bit, palette A,A,A      as image
//   16-bit R5G6B5          16-bit copy               32-bit white              as image
//   16-bit other layouts   32-bit, channels widened  32-bit grey: alpha        as image
//   32-bit                 32-bit copy               32-bit grey: A            B,G,R scaled by A
//
// 16-bit words are read in the texture's layout (txd::wordlayout). Any other
// mode value shows the image. Channels narrower than 8 bits are widened by
// repeating their top bits (0xF gives 0xFF); layouts without alpha show it
// as 255. The fourth byte of a 32-bit result is 0 for 16-bit textures and
// the texture's A for 32-bit ones. The texture's indices reach the target
// unchanged; the 8-bit target's palette is built from the texture's palette,
// never from its bitmap's.
void renderview(const txd::Ttxdimagepack& texture, bitmap::Bitmap& target, int mode);

}  // namespace imaging

#pragma once
// Where and what the texture list draws for one texture: three lines of text
// at the left (name; alpha name in red or "No alpha channel."; the size line
// in bold) and a framed thumbnail at the right end. Kept apart from the
// painting so the rules can be checked on their own.

#include <QPoint>
#include <QRect>
#include <QString>

#include "texeditor/txd/txd_image_pack.h"

namespace tessary {

struct TxdListItemLayout {
  QString nameline;   // Name: "<texturename>"
  QString alphaline;  // Alpha: "<alphaname>", or No alpha channel.
  bool alphared = false;  // the alpha line is drawn in red
  QString sizeline;   // Size: <w>*<h>, <format> (bold)
  // Top-left corners of the three lines.
  QPoint namepos, alphapos, sizepos;
  QRect frame;    // the thumbnail's frame, drawn with the list's pen and brush
  QRect picture;  // the rendered texture is stretched into this
  int thumbmode = 0;  // renderview mode of the thumbnail: mixed with alpha, else image
};

// The line of the texture in `item` (the line's whole rectangle, whose height
// is the list's item height), with `textheight` the height of a line of text
// in the list's font.
TxdListItemLayout layoutlistitem(const txd::Ttxdimagepack& texture, const QRect& item, int textheight);

// The size line alone: "Size: 256*128, 32Bit " for an uncompressed texture
// (its pixel format's name and one space), "Size: 256*128, Compressed DXT3"
// for a compressed one.
QString sizeline(const txd::Ttxdimagepack& texture);

}  // namespace tessary

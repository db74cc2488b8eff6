#include "texeditor/ui/list_item_layout.h"

#include "platform/codepage/codepage.h"
#include "platform/texts/texts.h"
#include "texeditor/imaging/pixel_formats.h"
#include "texeditor/imaging/render_view.h"
#include "texeditor/ui/module/program_module.h"
#include "texeditor/ui/module/text_ids.h"

namespace tessary {
namespace {

QString formatted(int id, std::initializer_list<std::string> args) {
  return QString::fromStdString(texts::format(ResString(id), args));
}

}  // namespace

QString sizeline(const txd::Ttxdimagepack& t) {
  const bool compressed = t.dxt != 0;
  // Compressed: "Compressed DXT" and the kind; else the format's name and a space.
  const std::string kind =
      compressed ? ResString(TextCompressedDxt) : std::string(imaging::pixelformatname(t.bitmap.pixelFormat()));
  const std::string detail = compressed ? std::to_string(t.dxt) : std::string(1, ' ');
  return formatted(TextSizeLine,
                   {std::to_string(t.bitmap.width()), std::to_string(t.bitmap.height()), kind, detail});
}

TxdListItemLayout layoutlistitem(const txd::Ttxdimagepack& t, const QRect& item, int textheight) {
  TxdListItemLayout l;
  l.nameline = formatted(TextNameLine, {codepage::toUtf8(t.texturename)});
  if (t.hasalpha == 1) {
    l.alphaline = formatted(TextAlphaLine, {codepage::toUtf8(t.alphaname)});
    l.alphared = true;
  } else {
    l.alphaline = ResText(TextNoAlpha);
  }
  l.sizeline = sizeline(t);

  // The line shrunk by 3 pixels on every side, its left edge 2 further in.
  // right and bottom are exclusive here, as the frame sizes are counted so.
  const int left = item.x() + 5;
  const int top = item.y() + 3;
  const int right = item.x() + item.width() - 3;
  l.namepos = QPoint(left, top);
  l.alphapos = QPoint(left, top + textheight);
  l.sizepos = QPoint(left, top + 2 * textheight);

  const int h = item.height() - 4;
  l.frame = QRect(right - h - 2, top, h, h - 3);
  l.picture = QRect(right - h - 1, top + 1, h - 2, h - 5);
  l.thumbmode = t.hasalpha == 1 ? imaging::ViewMixed : imaging::ViewImage;
  return l;
}

}  // namespace tessary

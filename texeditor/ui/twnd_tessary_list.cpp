// The owner-drawn texture list: each line shows the texture's name, its alpha
// name or that it has none, its size and format, and a framed thumbnail.

#include <QListWidget>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <qdrawutil.h>

#include "platform/widgets/guarded.h"
#include "texeditor/ui/list_item_layout.h"
#include "texeditor/ui/twnd_tessary.h"
#include "texeditor/ui/txd_list_delegate.h"

namespace tessary {

// Drawing is handed to the window; the save and restore keep the pen, brush and bold font it sets
// from carrying over to the next row.
void TxdListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  painter->save();
  owner_->TxdListDrawItem(*painter, index.row(), option.rect, option.state);
  painter->restore();
}

// Every row is the window's item height tall and as wide as the space offered.
QSize TxdListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
  return QSize(option.rect.width(), owner_->itemheight_);
}

// Nothing is drawn while busy_ is set, as during a load, a save or a delete, nor for a row with no
// texture behind it.
void Twnd_tessary::TxdListDrawItem(QPainter& canvas, int index, const QRect& rect, QStyle::State state) {
  if (busy_) return;
  if (index < 0 || index >= imagecount()) return;
  try {
    const QPalette& pal = TxdList->palette();
    const bool selected = state & QStyle::State_Selected;
    canvas.fillRect(rect, selected ? pal.brush(QPalette::Highlight) : pal.brush(QPalette::Button));
    // The panel looks sunken when the row is selected.
    qDrawShadePanel(&canvas, rect, pal, selected, 1);
    const QColor text = pal.color(selected ? QPalette::HighlightedText : QPalette::ButtonText);
    if (state & QStyle::State_HasFocus) {
      QStyleOptionFocusRect focus;
      focus.initFrom(TxdList);
      focus.rect = rect.adjusted(2, 2, -2, -2);
      focus.backgroundColor = pal.color(selected ? QPalette::Highlight : QPalette::Button);
      TxdList->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &canvas, TxdList);
    }

    const txd::Ttxdimagepack& t = *images_[static_cast<std::size_t>(index)];
    const QFontMetrics fm(canvas.font());
    const TxdListItemLayout l = layoutlistitem(t, rect, fm.height());
    // Text that would run under the thumbnail ends in an ellipsis.
    const int textwidth = std::max(0, l.frame.left() - 3 - l.namepos.x());
    // The metrics come from the font in use at each call, so the bold size line is measured and
    // elided in bold.
    auto line = [&](const QPoint& at, const QString& s, const QColor& colour) {
      canvas.setPen(colour);
      const QFontMetrics m(canvas.font());
      canvas.drawText(QRect(at, QSize(textwidth, m.height())), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                      m.elidedText(s, Qt::ElideRight, textwidth));
    };
    line(l.namepos, l.nameline, text);
    line(l.alphapos, l.alphaline, l.alphared ? QColor(Qt::red) : text);
    QFont bold = canvas.font();
    bold.setBold(true);
    canvas.setFont(bold);
    line(l.sizepos, l.sizeline, text);

    canvas.setPen(text);
    canvas.setBrush(pal.brush(selected ? QPalette::Highlight : QPalette::Button));
    // Shrinking by one pixel keeps the outline inside l.frame, since a rectangle drawn with a
    // one-pixel pen reaches one pixel past its right and bottom edges.
    canvas.drawRect(l.frame.adjusted(0, 0, -1, -1));
    // The thumbnail comes from the cache, which filehaschanged empties; a null image leaves the
    // frame only filled.
    const QImage& thumb = thumbnails_.get(t, l.thumbmode, l.picture.size());
    if (!thumb.isNull()) canvas.drawImage(l.picture.topLeft(), thumb);
  } catch (...) {
    // A line that cannot be drawn stays as far as it got.
  }
}

}  // namespace tessary

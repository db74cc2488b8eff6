#include "texeditor/ui/imgpanel/img_entry_list.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "texeditor/ui/imgpanel/img_icons.h"

namespace tessary {

namespace {
constexpr int kItemHeight = 18;
constexpr int kTextLeft = 18;
constexpr int kSizeFromRight = 38;
}  // namespace

void TImgEntryDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const bool selected = option.state & QStyle::State_Selected;
  const QRect r = option.rect;
  p->save();
  p->fillRect(r, selected ? option.palette.highlight() : option.palette.base());
  p->setFont(option.font);
  const QString name = index.data(Qt::DisplayRole).toString();
  // The size stands 38 pixels from the right edge, or further left when the
  // font needs more for it: it is always shown whole.
  const std::uint32_t sectors = sectors_ ? sectors_(index.row()) : 0;
  const QString size = QString::fromStdString(entrysizetext(sectors));
  const int sizeWidth = std::max(kSizeFromRight, option.fontMetrics.horizontalAdvance(size) + 1);
  // The name stops short of the size column, which stays readable.
  p->setPen(selected ? QColor(Qt::white) : QColor(Qt::black));
  const QRect nameRect(r.left() + kTextLeft, r.top(), r.width() - kTextLeft - sizeWidth - 2, r.height());
  p->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
              option.fontMetrics.elidedText(name, Qt::ElideRight, nameRect.width()));
  p->setPen(selected ? QColor(0, 255, 0) : QColor(0, 128, 0));
  p->drawText(QRect(r.right() - sizeWidth, r.top(), sizeWidth, r.height()),
              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, size);
  p->drawImage(QPoint(r.left(), r.top() + (r.height() - 16) / 2), entryicon(entryiconindex(name.toStdString())));
  if (option.state & QStyle::State_HasFocus) {
    QPen dotted(selected ? QColor(Qt::white) : QColor(Qt::black));
    dotted.setStyle(Qt::DotLine);
    p->setPen(dotted);
    p->setBrush(Qt::NoBrush);
    p->drawRect(r.adjusted(0, 0, -1, -1));
  }
  p->restore();
}

QSize TImgEntryDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
  // Lines take the list's width and draw within it: asking for no width of
  // their own, they never bring in a horizontal scroll bar.
  return QSize(0, kItemHeight);
}

TImgEntryList::TImgEntryList(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setUniformItemSizes(true);
  setMinimumWidth(100);
}

void TImgEntryList::setSizeSource(std::function<std::uint32_t(int)> sectors) {
  setItemDelegate(new TImgEntryDelegate(std::move(sectors), this));
}

void TImgEntryList::setFocusedRow(int row) {
  selectionModel()->setCurrentIndex(model()->index(row, 0), QItemSelectionModel::NoUpdate);
}

void TImgEntryList::addToSelection(int row) {
  selectionModel()->select(model()->index(row, 0), QItemSelectionModel::Select);
}

void TImgEntryList::keyPressEvent(QKeyEvent* e) {
  const int before = currentRow();
  QListWidget::keyPressEvent(e);
  if (currentRow() != before && currentRow() >= 0) emit chosen();
}

void TImgEntryList::mouseReleaseEvent(QMouseEvent* e) {
  const bool onItem = itemAt(e->position().toPoint()) != nullptr;
  QListWidget::mouseReleaseEvent(e);
  if (onItem && e->button() == Qt::LeftButton) emit chosen();
}

}  // namespace tessary

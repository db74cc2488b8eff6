#include "platform/widgets/splitter.h"

#include <QLayout>
#include <QMouseEvent>
#include <algorithm>

namespace widgets {

TSplitter::TSplitter(Qt::Orientation orientation, QWidget* target, QWidget* parent)
    : QWidget(parent), orientation_(orientation), target_(target) {
  if (orientation_ == Qt::Horizontal) {
    setFixedWidth(2);
    setCursor(Qt::SplitHCursor);
  } else {
    setFixedHeight(2);
    setCursor(Qt::SplitVCursor);
  }
}

void TSplitter::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  dragging_ = true;
  QPoint p = e->globalPosition().toPoint();
  startPos_ = orientation_ == Qt::Horizontal ? p.x() : p.y();
  startExtent_ = orientation_ == Qt::Horizontal ? target_->width() : target_->height();
}

void TSplitter::mouseMoveEvent(QMouseEvent* e) {
  if (!dragging_) return;
  QPoint p = e->globalPosition().toPoint();
  int delta = (orientation_ == Qt::Horizontal ? p.x() : p.y()) - startPos_;
  // Room on the far side: what the parent has beyond the target and the bar.
  const bool horizontal = orientation_ == Qt::Horizontal;
  QWidget* area = parentWidget();
  int total = area ? (horizontal ? area->width() : area->height()) : startExtent_ + delta;
  int offset = horizontal ? target_->x() : target_->y();
  int max = total - offset - (horizontal ? width() : height()) - MinSize;
  if (area && area->layout()) {
    // The other controls keep at least their minimum size: what the layout
    // needs besides the target. Going past it would make the layout grow
    // the window, beyond the screen at the edge.
    QSize need = area->layout()->minimumSize();
    int others = (horizontal ? need.width() - target_->minimumWidth() : need.height() - target_->minimumHeight());
    max = std::min(max, total - others);
  }
  max = std::max(MinSize, max);
  int extent = std::clamp(startExtent_ + delta, MinSize, max);
  if (horizontal) {
    target_->setFixedWidth(extent);
  } else {
    target_->setFixedHeight(extent);
  }
}

void TSplitter::mouseReleaseEvent(QMouseEvent*) { dragging_ = false; }

}  // namespace widgets

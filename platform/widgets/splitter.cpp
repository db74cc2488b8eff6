#include "platform/widgets/splitter.h"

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
  QWidget* area = parentWidget();
  int total = area ? (orientation_ == Qt::Horizontal ? area->width() : area->height()) : startExtent_ + delta;
  int offset = orientation_ == Qt::Horizontal ? target_->x() : target_->y();
  int max = std::max(MinSize, total - offset - (orientation_ == Qt::Horizontal ? width() : height()) - MinSize);
  int extent = std::clamp(startExtent_ + delta, MinSize, max);
  if (orientation_ == Qt::Horizontal) {
    target_->setFixedWidth(extent);
  } else {
    target_->setFixedHeight(extent);
  }
}

void TSplitter::mouseReleaseEvent(QMouseEvent*) { dragging_ = false; }

}  // namespace widgets

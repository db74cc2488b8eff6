/*
 * Draws a 13 by 12 style size grip for the bottom-right corner. Unless OnMouseDown reports the
 * press handled, it resizes its top-level window by how far the mouse has travelled since the
 * press.
 */
#include "texeditor/ui/size_grip.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

namespace tessary {

TSizeGrip::TSizeGrip(QWidget* parent) : QWidget(parent) {
  setFixedSize(13, 12);
  setCursor(Qt::SizeFDiagCursor);
}

void TSizeGrip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QStyleOptionSizeGrip o;
  o.initFrom(this);
  o.corner = Qt::BottomRightCorner;
  style()->drawControl(QStyle::CE_SizeGrip, &o, &p, this);
}

void TSizeGrip::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  // When OnMouseDown returns true no drag starts, and the move events that follow are ignored.
  if (OnMouseDown && OnMouseDown()) return;
  dragging_ = true;
  start_ = e->globalPosition().toPoint();
  startSize_ = window()->size();
}

void TSizeGrip::mouseMoveEvent(QMouseEvent* e) {
  if (!dragging_) return;
  const QPoint d = e->globalPosition().toPoint() - start_;
  // Example: 400x300 dragged by (+20, -50) becomes 420x250; the size never goes below the window's
  // minimum size.
  window()->resize((startSize_ + QSize(d.x(), d.y())).expandedTo(window()->minimumSize()));
}

void TSizeGrip::mouseReleaseEvent(QMouseEvent*) { dragging_ = false; }

}  // namespace tessary

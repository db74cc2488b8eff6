/*
 * Draws the bevel's four one-pixel edges in the palette's light and dark colours, swapped between
 * the two styles, optionally clipped.
 */
#include "texeditor/ui/controls/bevel.h"

#include <QPainter>

namespace controls {

TBevel::TBevel(TBevelStyle style, QWidget* parent) : QWidget(parent), FStyle(style) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setCursor(Qt::ArrowCursor);
}

void TBevel::setClipRect(const QRect& parentArea) {
  FClip = parentArea;
  update();
}

void TBevel::paintEvent(QPaintEvent*) {
  if (width() <= 0 || height() <= 0) return;
  QPainter p(this);
  // FClip is in parent coordinates; moving it by -pos() gives widget coordinates: a clip at
  // (10,10) for a bevel at (5,5) becomes (5,5).
  if (!FClip.isEmpty()) p.setClipRect(FClip.translated(-pos()));
  QColor light = palette().color(QPalette::Light);
  QColor dark = palette().color(QPalette::Dark);
  QColor topLeft = FStyle == TBevelStyle::bsRaised ? light : dark;
  QColor bottomRight = FStyle == TBevelStyle::bsRaised ? dark : light;
  // The last pixel column and row, so every edge stays inside the widget.
  int r = width() - 1, b = height() - 1;
  p.setPen(topLeft);
  p.drawLine(0, 0, r, 0);
  p.drawLine(0, 0, 0, b);
  p.setPen(bottomRight);
  p.drawLine(r, 0, r, b);
  p.drawLine(0, b, r, b);
}

}  // namespace controls

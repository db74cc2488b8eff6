/*
 * Paints the bar with a vertical gradient from the palette's Light colour at the top to its Button
 * colour at the bottom, then, when bevelled, with two one-pixel shade frames.
 */
#include "texeditor/ui/picture_panel.h"

#include <QLinearGradient>
#include <QPainter>
#include <qdrawutil.h>

namespace tessary {

TPicturePanel::TPicturePanel(QWidget* parent, bool bevelled) : QWidget(parent), bevelled_(bevelled) {
  // The gradient covers every pixel, so Qt need not clear the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPicturePanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QLinearGradient shade(0, 0, 0, height());
  shade.setColorAt(0, palette().color(QPalette::Light));
  shade.setColorAt(1, palette().color(QPalette::Button));
  p.fillRect(rect(), shade);
  if (bevelled_) {
    qDrawShadePanel(&p, rect(), palette(), true, 1);
    qDrawShadePanel(&p, rect().adjusted(1, 1, -1, -1), palette(), false, 1);
  }
}

}  // namespace tessary

#include "texeditor/ui/templates/templates_pictures.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

// The pictures live in a static library: its resources are registered by
// hand before the first use.
static void InitTemplatesResources() { Q_INIT_RESOURCE(templates); }

namespace tessary {

QIcon templatespicture(const char* name) {
  static const bool registered = (InitTemplatesResources(), true);
  (void)registered;
  QPixmap picture(16, 16);
  picture.fill(Qt::transparent);
  QSvgRenderer svg(QStringLiteral(":/tessary/templates/%1.svg").arg(QLatin1String(name)));
  QPainter p(&picture);
  svg.render(&p, QRectF(0, 0, 16, 16));
  p.end();
  return QIcon(picture);
}

}  // namespace tessary

#include "texeditor/ui/props/props_pictures.h"

#include <QPainter>
#include <QString>
#include <QSvgRenderer>

// The pictures live in a static library: its resources are registered by
// hand before the first use.
static void InitPropsResources() { Q_INIT_RESOURCE(props); }

namespace tessary {
namespace {

// The SVG file `name` of the library's resources rendered at 32 x 32 over
// `background`.
QImage Render(const char* name, QColor background) {
  static const bool registered = (InitPropsResources(), true);
  (void)registered;
  QImage image(32, 32, QImage::Format_ARGB32);
  image.fill(background);
  QSvgRenderer svg(QStringLiteral(":/tessary/props/%1.svg").arg(QLatin1String(name)));
  QPainter p(&image);
  svg.render(&p, QRectF(0, 0, 32, 32));
  return image;
}

}  // namespace

QImage compressionicon(int index) {
  static const QImage icons[2] = {Render("uncompressed", Qt::transparent), Render("compressed", Qt::transparent)};
  return icons[index == 0 ? 0 : 1];
}

QImage newimages(int index) {
  static const QImage pictures[3] = {Render("placeholder-8", Qt::white), Render("placeholder-16", Qt::white),
                                     Render("placeholder-32", Qt::white)};
  return pictures[index < 0 ? 0 : index > 2 ? 2 : index];
}

QImage exitpicture() {
  static const QImage picture = Render("exit", Qt::transparent);
  return picture;
}

}  // namespace tessary

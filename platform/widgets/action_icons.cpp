#include "platform/widgets/action_icons.h"

#include <QImage>
#include <QPixmap>
#include <QStandardPaths>
#include <QStringList>

namespace widgets {
namespace {

void ensureTheme() {
  static bool done = false;
  if (done) return;
  done = true;
  if (!QIcon::hasThemeIcon("document-open")) {
    // Without a desktop platform theme Qt knows no icon folders.
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString& dir : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, "icons",
                                                        QStandardPaths::LocateDirectory)) {
      if (!paths.contains(dir)) paths << dir;
    }
    QIcon::setThemeSearchPaths(paths);
    QIcon::setThemeName("Adwaita");
    if (!QIcon::hasThemeIcon("document-open")) QIcon::setThemeName("hicolor");
  }
}

}  // namespace

QIcon ActionIcon(const char* themeName) {
  ensureTheme();
  return QIcon::fromTheme(QString::fromLatin1(themeName));
}

QPixmap DisabledLook(const QPixmap& normal) {
  QImage picture = normal.toImage().convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < picture.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < picture.width(); ++x) {
      // Grey lifted towards white, at a third of the opacity.
      const int grey = 128 + qGray(row[x]) / 2;
      row[x] = qRgba(grey, grey, grey, qAlpha(row[x]) / 3);
    }
  }
  QPixmap out = QPixmap::fromImage(picture);
  out.setDevicePixelRatio(normal.devicePixelRatio());
  return out;
}

QIcon ProgramIcon(const QString& path) {
  const QIcon file(path);
  QIcon icon;
  for (int side : {16, 22, 24, 32, 48}) {
    const QPixmap normal = file.pixmap(QSize(side, side));
    if (normal.isNull()) continue;
    icon.addPixmap(normal, QIcon::Normal);
    icon.addPixmap(DisabledLook(normal), QIcon::Disabled);
  }
  return icon;
}

}  // namespace widgets

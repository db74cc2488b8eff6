#include "platform/widgets/action_icons.h"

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

}  // namespace widgets

#pragma once
// Saves one picture of the picture tools (not tests) as <folder>/<name>.png
// and prints the file's path, so a run lists what it drew.

#include <QPixmap>
#include <QString>
#include <cstdio>

namespace test_support {

inline bool saveShot(const QPixmap& picture, const QString& folder, const QString& name) {
  const QString file = QString("%1/%2.png").arg(folder, name);
  if (!picture.save(file)) return false;
  std::printf("%s\n", qPrintable(file));
  return true;
}

}  // namespace test_support

// Saves a picture of the main window with the export button's menu open, as
// a user sees it after a click on "Export":
//   tessary_export_shots <dictionary> <folder>
// Not a test; run it on a real display, under Xvfb or offscreen.

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <cstdio>

#include "tests/support/scripted_dialogs.h"
#include "texeditor/ui/twnd_progress.h"
#include "texeditor/ui/twnd_tessary.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: tessary_export_shots <dictionary> <folder>\n");
    return 2;
  }
  dialogs::ScriptedDialogs dialogs;
  dialogs::ScriptedDialogs::Installed installed(dialogs);
  tessary::Twnd_tessary w({QString::fromLocal8Bit(argv[1])});
  tessary::Twnd_progress progress;
  w.show();
  QApplication::processEvents();
  w.findChild<QToolButton*>("btn_export1")->click();
  QMenu* menu = w.findChild<QMenu*>("exportmenu");
  if (!menu || !menu->isVisible()) return 1;
  QApplication::processEvents();
  QPixmap shot = w.grab();
  QPainter(&shot).drawPixmap(menu->pos() - w.mapToGlobal(QPoint(0, 0)), menu->grab());
  const QString file = QString("%1/tessary-export-menu.png").arg(argv[2]);
  if (!shot.save(file)) return 1;
  std::printf("%s\n", qPrintable(file));
  return 0;
}

// Saves pictures of the main window on a dictionary, in both item heights
// and the three view modes, and with the export button's menu open, for
// looking at the window as a user sees it:
//   tessary_shots <dictionary> <folder>
// Not a test; run it on a real display or under Xvfb.

#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <cstdio>

#include "tests/support/scripted_dialogs.h"
#include "tests/support/shots.h"
#include "texeditor/ui/twnd_progress.h"
#include "texeditor/ui/twnd_tessary.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: tessary_shots <dictionary> <folder>\n");
    return 2;
  }
  dialogs::ScriptedDialogs dialogs;
  dialogs::ScriptedDialogs::Installed installed(dialogs);
  tessary::Twnd_tessary w({QString::fromLocal8Bit(argv[1])});
  tessary::Twnd_progress progress;
  w.show();
  QApplication::processEvents();
  w.findChild<QListWidget*>("TxdList")->setCurrentRow(1);
  auto button = [&](const char* name) { return w.findChild<QToolButton*>(name); };
  const char* modes[] = {"btn_view_image", "btn_view_alpha", "btn_view_alphamix"};
  for (const char* height : {"48", "118"}) {
    if (height[0] == '1') button("lt")->click();
    for (const char* mode : modes) {
      button(mode)->click();
      QApplication::processEvents();
      if (!test_support::saveShot(w.grab(), argv[2], QString("tessary-%1-%2").arg(height, mode + 9))) return 1;
    }
  }
  // The menu a click on "Export" opens below the button, drawn where it is.
  button("btn_export1")->click();
  QMenu* menu = w.findChild<QMenu*>("exportmenu");
  if (!menu || !menu->isVisible()) return 1;
  QPixmap shot = w.grab();
  QPainter(&shot).drawPixmap(menu->pos() - w.mapToGlobal(QPoint(0, 0)), menu->grab());
  if (!test_support::saveShot(shot, argv[2], "tessary-export-menu")) return 1;
  return 0;
}

// Saves pictures of the batch converter, at its first size and enlarged,
// with `source` as its source folder, for looking at it as a user sees it:
//   tessary_convert_shots <source folder> <folder>
// Not a test; run it on a real display or under Xvfb.

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QFileSystemModel>
#include <QTimer>
#include <QTreeView>
#include <cstdio>

#include "tests/support/scripted_dialogs.h"
#include "tests/support/shots.h"
#include "texeditor/ui/convert/twnd_convert.h"
#include "texeditor/ui/twnd_progress.h"
#include "texeditor/ui/twnd_tessary.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: tessary_convert_shots <source folder> <folder>\n");
    return 2;
  }
  dialogs::ScriptedDialogs dialogs;
  dialogs::ScriptedDialogs::Installed installed(dialogs);
  tessary::Twnd_tessary w;
  tessary::Twnd_progress progress;
  w.show();
  QApplication::processEvents();
  int status = 1;
  QTimer::singleShot(0, &w, [&] {
    auto* wnd = qobject_cast<tessary::Twnd_convert*>(QApplication::activeModalWidget());
    if (!wnd) return;
    auto* tree = wnd->findChild<QTreeView*>("dir_in");
    auto* model = qobject_cast<QFileSystemModel*>(tree->model());
    tree->setCurrentIndex(model->index(QString::fromLocal8Bit(argv[1])));
    status = 0;
    tree->scrollTo(tree->currentIndex());
    for (const char* size : {"first", "large"}) {
      if (size[0] == 'l') wnd->resize(760, 560);
      // The folder trees fill in the background; give them a moment.
      QEventLoop settle;
      QTimer::singleShot(700, &settle, &QEventLoop::quit);
      settle.exec();
      if (!test_support::saveShot(wnd->grab(), argv[2], QString("convert-") + size)) status = 1;
    }
    wnd->reject();
  });
  w.findChild<QAction*>("Batchconvert1")->trigger();
  return status;
}

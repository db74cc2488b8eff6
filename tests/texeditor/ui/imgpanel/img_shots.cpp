// Saves pictures of the main window with an archive open in its panel, some
// entries selected and a dictionary entry opened, for looking at the panel
// as a user sees it:
//   tessary_img_shots <archive .img or .dir> <folder>
// Not a test; run it on a real display or under Xvfb.

#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QToolButton>
#include <cstdio>

#include "tests/support/scripted_dialogs.h"
#include "tests/support/shots.h"
#include "texeditor/ui/twnd_progress.h"
#include "texeditor/ui/twnd_tessary.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: tessary_img_shots <archive> <folder>\n");
    return 2;
  }
  dialogs::ScriptedDialogs dialogs(dialogs::ScriptedDialogs::OkBoxes::AnswerOk);
  dialogs::ScriptedDialogs::Installed installed(dialogs);
  tessary::Twnd_tessary w;
  tessary::Twnd_progress progress;
  w.resize(900, 600);
  w.show();
  QApplication::processEvents();
  dialogs.answerOpen(std::vector<std::string>{argv[1]});
  w.findChild<QToolButton*>("btn_openimg")->click();
  for (const std::string& m : dialogs.messageTexts()) std::fprintf(stderr, "%s\n", m.c_str());
  auto* list = w.findChild<QListWidget*>("ListBox1");
  list->setFocus();
  if (list->count() > 3) {
    list->item(1)->setSelected(true);
    list->item(3)->setSelected(true);
    list->selectionModel()->setCurrentIndex(list->model()->index(2, 0), QItemSelectionModel::NoUpdate);
  }
  QApplication::processEvents();
  if (!test_support::saveShot(w.grab(), argv[2], "img-panel")) return 1;
  w.findChild<QLineEdit*>("inp_find")->setText("car");
  QApplication::processEvents();
  if (!test_support::saveShot(w.grab(), argv[2], "img-search")) return 1;
  auto* menu = w.findChild<QMenu*>("imgactionmenu");
  menu->adjustSize();
  if (!test_support::saveShot(menu->grab(), argv[2], "img-actions")) return 1;
  return 0;
}

// Saves pictures of the main window and its find dialogs, without a file and
// on a small file, and of the String List Match, About and translation
// credits windows, for comparing the windows as a user sees them:
//   quillet_shots <folder>
// Not a test. The components are found by objectName, as a user finds them
// by their place; the registry is a fresh one in <folder>.

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTreeWidget>
#include <cstdio>
#include <memory>

#include "tests/support/scripted_dialogs.h"
#include "tests/support/shots.h"
#include "textedit/gxt/gxt_model.h"
#include "textedit/ui/tfrm_about.h"
#include "textedit/ui/tfrm_about_translation.h"
#include "textedit/ui/tfrm_match.h"
#include "textedit/ui/tfrm_quillet.h"

namespace {

bool save(QWidget& w, const QString& folder, const char* name) {
  QApplication::processEvents();
  return test_support::saveShot(w.grab(), folder, name);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: quillet_shots <folder>\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  qputenv("GTA_REGISTRY_DIR", (folder + "/registry").toLocal8Bit());
  dialogs::ScriptedDialogs dialogs;
  dialogs::ScriptedDialogs::Installed installed(dialogs);

  {
    quillet::TfrmQuillet empty;
    empty.show();
    if (!save(empty, folder, "quillet-empty")) return 1;
  }

  gxt::TGXTFile f;
  gxt::TGXTTable* main = f.AddTable("MAIN");
  main->AddEntry("GREET", "Hello ~g~there~w~, and welcome.");
  main->AddEntry("BYE", "Goodbye");
  f.AddTable("EXTRA")->AddEntry("E_ONE", "An extra line");
  const QString file = folder + "/shots.gxt";
  f.SaveToFile(file.toStdString());

  quillet::TfrmQuillet w(file);
  w.show();
  if (!save(w, folder, "quillet-file")) return 1;
  auto* tables = w.findChild<QTreeWidget*>("lstTables");
  auto* entries = w.findChild<QTreeWidget*>("lstEntries");
  tables->clearSelection();
  tables->topLevelItem(1)->setSelected(true);
  if (!save(w, folder, "quillet-second-table")) return 1;
  tables->clearSelection();
  tables->topLevelItem(0)->setSelected(true);
  entries->selectAll();
  if (!save(w, folder, "quillet-two-entries")) return 1;
  for (const char* find : {"Name", "Value"}) {
    w.findChild<QAction*>(QString("actSearchFind%1").arg(find))->trigger();
    auto* dialog = w.findChild<QDialog*>(QString("dlgFind%1").arg(find));
    if (!dialog || !save(*dialog, folder, find[0] == 'N' ? "quillet-find-name" : "quillet-find-value")) return 1;
    dialog->hide();
  }
  {
    quillet::TfrmMatch match(&w);
    match.SetLines({"GREET", "BYE", "NOT_THERE"});
    match.show();
    if (!save(match, folder, "quillet-match")) return 1;
  }
  for (bool splash : {false, true}) {
    quillet::TfrmAbout about(&w);
    about.SetSplash(splash);
    about.show();
    if (!save(about, folder, splash ? "quillet-splash" : "quillet-about")) return 1;
  }
  {
    quillet::TfrmAboutTranslation credits(&w);
    credits.show();
    if (!save(credits, folder, "quillet-translation-credits")) return 1;
  }
  // Leave without the close question.
  w.findChild<QAction*>("actFileClose")->trigger();
  return 0;
}

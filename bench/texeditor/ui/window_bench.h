#pragma once
// What the benchmarks of tessary's main window share: a scratch folder of
// the run and the window with its progress window and scripted dialogs.

#include <QApplication>
#include <QListWidget>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/scripted_dialogs.h"
#include "texeditor/ui/twnd_progress.h"
#include "texeditor/ui/twnd_tessary.h"

namespace benchtools {

// A folder of this run in the system's temporary folder, named after the
// benchmark program; the program removes it at its end.
inline const std::filesystem::path& runFolder(const char* program) {
  static const std::filesystem::path dir = [program] {
    std::filesystem::path d = std::filesystem::temp_directory_path() / (program + ("-" + std::to_string(::getpid())));
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

struct TessaryWindow {
  dialogs::ScriptedDialogs dialogs;
  dialogs::ScriptedDialogs::Installed installed{dialogs};
  tessary::Twnd_tessary w;
  tessary::Twnd_progress progress;
  TessaryWindow() {
    w.resize(1000, 900);
    w.show();
    QApplication::processEvents();
  }
  QListWidget* list() { return w.findChild<QListWidget*>("TxdList"); }
};

}  // namespace benchtools

// The main window on a file of the size of the game's own: 45,000 entries in
// 1,000 tables. Measures opening the file until its largest (first) table is
// listed and drawn, and selecting a table of 2,000 entries.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/scripted_dialogs.h"
#include "textedit/gxt/gxt_model.h"
#include "textedit/ui/list_view.h"
#include "textedit/ui/tfrm_quillet.h"

namespace {

constexpr int kTables = 1000;
constexpr int kEntries = 45000;
constexpr int kLargest = 10000;  // table 0, like the game's main table
constexpr int kSelected = 2000;  // table 1

// Generated once: values of game-like length and names that hash apart.
const std::string& sampleFile() {
  static QTemporaryDir dir;
  static std::string path = [] {
    gxt::TGXTFile f;
    int left = kEntries - kLargest - kSelected;
    int serial = 0;
    for (int t = 0; t < kTables; ++t) {
      std::string tableName = "T";
      tableName += std::to_string(t);
      gxt::TGXTTable* table = f.AddTable(tableName);
      int n = t == 0 ? kLargest : t == 1 ? kSelected : left / (kTables - 2) + (t - 2 < left % (kTables - 2) ? 1 : 0);
      for (int e = 0; e < n; ++e, ++serial) {
        std::string name = "E";
        name += std::to_string(serial);
        std::string value = "Mission text number ";
        value += std::to_string(serial);
        value += ": ~r~Get in the car~w~ and drive home.";
        table->AddEntry(name, value);
      }
    }
    std::string p = dir.filePath("big.gxt").toStdString();
    f.SaveToFile(p);
    return p;
  }();
  return path;
}

// The dialogs of the program while it runs: no dialog is expected but the
// open dialog, answered beforehand; any other would fail loudly.
dialogs::ScriptedDialogs& benchDialogs() {
  static dialogs::ScriptedDialogs dialogs;
  return dialogs;
}

// The window's components, found by objectName as in the window tests.
template <class T>
T* part(QObject& window, const char* name) {
  return window.findChild<T*>(QString::fromLatin1(name));
}

void BM_OpenAndShowLargestTable(benchmark::State& state) {
  const std::string& file = sampleFile();
  quillet::TfrmQuillet w;
  w.show();
  QApplication::processEvents();
  auto* open = part<QAction>(w, "actFileOpen");
  auto* close = part<QAction>(w, "actFileClose");
  auto* entries = part<quillet::TListView>(w, "lstEntries");
  for (auto _ : state) {
    benchDialogs().answerOpen(std::vector<std::string>{file});
    open->trigger();
    QApplication::processEvents();  // layout and drawing of the filled lists
    state.PauseTiming();
    if (entries->rowCount() != kLargest) state.SkipWithError("largest table not shown");
    close->trigger();
    QApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenAndShowLargestTable)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_SelectTableOf2000Entries(benchmark::State& state) {
  quillet::TfrmQuillet w(QString::fromStdString(sampleFile()));
  w.show();
  QApplication::processEvents();
  auto* tables = part<quillet::TListView>(w, "lstTables");
  auto* entries = part<quillet::TListView>(w, "lstEntries");
  for (auto _ : state) {
    state.PauseTiming();
    tables->setCurrentItem(tables->row(2));  // a small table
    QApplication::processEvents();
    state.ResumeTiming();
    tables->setCurrentItem(tables->row(1));
    QApplication::processEvents();
    state.PauseTiming();
    if (entries->rowCount() != kSelected) state.SkipWithError("table not shown");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SelectTableOf2000Entries)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  dialogs::setCurrent(&benchDialogs());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  dialogs::setCurrent(nullptr);
  return 0;
}

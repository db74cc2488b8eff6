// The main window on a file of the size of the game's own: 45,000 entries in
// 1,000 tables. Measures opening the file until its largest (first) table is
// listed and drawn, and selecting a table of 2,000 entries. And opening a file
// whose one value is 5 MB or 50 MB long until the value box shows it, against
// one of 5 KB; and saving such a file after one letter was typed into the
// value, against the library's save of the same model.

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTextCursor>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/median_reporter.h"
#include "tests/support/scripted_dialogs.h"
#include "textedit/gxt/gxt_model.h"
#include "textedit/ui/list_view.h"
#include "textedit/ui/tfrm_quillet.h"
#include "textedit/ui/value_box.h"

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

// A file of one table with one entry whose value is `length` bytes of words.
std::string longValueFile(std::size_t length) {
  static QTemporaryDir dir;
  std::string value;
  value.reserve(length);
  static const char kWords[] = "Get in the car and drive home, ~r~CJ~w~. ";
  while (value.size() < length) value.push_back(kWords[value.size() % (sizeof kWords - 1)]);
  gxt::TGXTFile f;
  f.AddTable("MAIN")->AddEntry("LONG", value);
  std::string p = dir.filePath(QString("value%1.gxt").arg(length)).toStdString();
  f.SaveToFile(p);
  return p;
}

void BM_OpenAndShowValue(benchmark::State& state) {
  const std::size_t length = static_cast<std::size_t>(state.range(0));
  const std::string file = longValueFile(length);
  quillet::TfrmQuillet w;
  w.resize(640, 480);
  w.show();
  QApplication::processEvents();
  auto* open = part<QAction>(w, "actFileOpen");
  auto* close = part<QAction>(w, "actFileClose");
  auto* box = part<quillet::TValueBox>(w, "memText");
  for (auto _ : state) {
    benchDialogs().answerOpen(std::vector<std::string>{file});
    open->trigger();
    QApplication::processEvents();  // layout and drawing of the lists and the value box
    state.PauseTiming();
    if (static_cast<std::size_t>(box->Value().size()) != length) state.SkipWithError("value not shown");
    close->trigger();
    QApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenAndShowValue)->Arg(5000)->Arg(5000000)->Arg(50000000)->Unit(benchmark::kMillisecond)->Iterations(5)
    ->Repetitions(5)->ReportAggregatesOnly(true);

// A letter typed at the end of the long value (not timed), then Save: the
// typed value is stored into the entry and the file written.
void BM_EditAndSaveValue(benchmark::State& state) {
  const std::size_t length = static_cast<std::size_t>(state.range(0));
  const std::string file = longValueFile(length);
  quillet::TfrmQuillet w(QString::fromStdString(file));
  w.resize(640, 480);
  w.show();
  QApplication::processEvents();
  auto* save = part<QAction>(w, "actFileSave");
  auto* box = part<quillet::TValueBox>(w, "memText");
  for (auto _ : state) {
    state.PauseTiming();
    box->setFocus();
    box->moveCursor(QTextCursor::End);
    QTest::keyClick(box, Qt::Key_A);
    if (!save->isEnabled()) state.SkipWithError("the letter typed is no change");
    state.ResumeTiming();
    save->trigger();
    state.PauseTiming();
    if (save->isEnabled()) state.SkipWithError("not saved");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_EditAndSaveValue)->Arg(50000000)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The floor: the library writes the same model to the same file.
void BM_LibrarySaveValue(benchmark::State& state) {
  const std::size_t length = static_cast<std::size_t>(state.range(0));
  const std::string file = longValueFile(length);
  gxt::TGXTFile f;
  f.LoadFromFile(file);
  const std::string out = file + ".out";
  for (auto _ : state) f.SaveToFile(out);
}
BENCHMARK(BM_LibrarySaveValue)->Arg(50000000)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  dialogs::setCurrent(&benchDialogs());
  benchmark::Initialize(&argc, argv);
  benchtools::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatios({{"BM_OpenAndShowValue/5000000", "BM_OpenAndShowValue/5000"},
                        {"BM_OpenAndShowValue/50000000", "BM_OpenAndShowValue/5000000"}}, "/iterations:5/repeats:5");
  reporter.printRatios({{"BM_EditAndSaveValue/50000000", "BM_LibrarySaveValue/50000000"}}, "/iterations:3/repeats:5");
  benchmark::Shutdown();
  dialogs::setCurrent(nullptr);
  return 0;
}

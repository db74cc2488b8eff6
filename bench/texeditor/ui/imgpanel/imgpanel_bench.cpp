// The archive panel on an archive of San Andreas's size: 16,000 entries of
// the usual kinds in a VER2 archive. Measures opening it through "Open IMG"
// up to the painted entry list, against the library alone loading it and
// fetching every entry, and one keystroke in the search box on it, which
// searches all names for a text only the last entries hold.

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "bench/support/median_reporter.h"
#include "bench/texeditor/ui/window_bench.h"
#include "platform/stream/file_io.h"
#include "platform/stream/memory_stream.h"
#include "texeditor/archive/img_library.h"

namespace {

namespace fs = std::filesystem;
constexpr int kEntries = 16000;

const fs::path& folder() { return benchtools::runFolder("bench_tessary_img"); }

// One sector per entry, after the directory.
const std::string& bigArchive() {
  static const std::string path = [] {
    constexpr const char* kKinds[] = {".dff", ".txd", ".col", ".ifp", ".dat"};
    const std::uint32_t first = (8 + 32 * kEntries + 2047) / 2048;
    std::vector<std::uint8_t> img((first + kEntries) * std::size_t{2048}, 0);
    std::copy_n("VER2", 4, img.begin());
    stream::storeU32(img.data() + 4, kEntries);
    for (int i = 0; i < kEntries; ++i) {
      std::uint8_t* e = img.data() + 8 + 32 * i;
      stream::storeU32(e, first + i);
      stream::storeU32(e + 4, 1);
      const std::string name = "entry" + std::to_string(10000 + i) + kKinds[i % 5];
      std::copy(name.begin(), name.end(), e + 8);
    }
    const std::string p = (folder() / "gta3.img").string();
    stream::writeFileAtomic(p, img);
    return p;
  }();
  return path;
}

// The main window with its archive panel.
struct Window : benchtools::TessaryWindow {
  QListWidget* entries() { return w.findChild<QListWidget*>("ListBox1"); }
  QLineEdit* search() { return w.findChild<QLineEdit*>("inp_find"); }
  void open() {
    dialogs.answerOpen(std::vector<std::string>{bigArchive()});
    w.findChild<QToolButton*>("btn_openimg")->click();
  }
};

std::unique_ptr<Window> theWindow;
Window& window() {
  if (!theWindow) theWindow = std::make_unique<Window>();
  return *theWindow;
}

void BM_OpenArchiveUntilListPainted(benchmark::State& state) {
  Window& w = window();
  w.search()->clear();
  for (auto _ : state) {
    w.open();
    w.entries()->viewport()->repaint();
    if (w.entries()->count() != kEntries) state.SkipWithError("incomplete");
  }
}

// The floor: the library loads the archive and gives every entry.
void BM_LibraryLoadsAndFetchesEntries(benchmark::State& state) {
  archive::ImgLibrary lib;
  for (auto _ : state) {
    lib.loadImg(bigArchive());
    std::uint32_t sum = 0;
    for (int i = 0; i < lib.fileCount(); ++i) sum += lib.getThisFile(i).name[5];
    benchmark::DoNotOptimize(sum);
  }
}

void key(QWidget* target, int code, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
  QApplication::sendEvent(target, &release);
}

// Typing and taking back the last character of a text that only the last
// ten entries hold: every keystroke searches nearly all 16,000 names.
void BM_SearchKeystroke(benchmark::State& state) {
  Window& w = window();
  if (w.entries()->count() != kEntries) w.open();
  w.search()->setText("ntry2599");
  bool typed = false;
  for (auto _ : state) {
    if (typed) key(w.search(), Qt::Key_Backspace, {});
    else key(w.search(), Qt::Key_9, QStringLiteral("9"));
    typed = !typed;
  }
  if (w.entries()->currentRow() < kEntries - 10) state.SkipWithError("search did not find the last entries");
}

#define IMG_BENCH(name) \
  BENCHMARK(name)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMillisecond)
IMG_BENCH(BM_OpenArchiveUntilListPainted);
IMG_BENCH(BM_LibraryLoadsAndFetchesEntries);
IMG_BENCH(BM_SearchKeystroke);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  std::printf("archive: %d entries, %.1f MB\n", kEntries, fs::file_size(bigArchive()) / 1e6);
  benchtools::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatios({{"BM_OpenArchiveUntilListPainted", "BM_LibraryLoadsAndFetchesEntries"}},
                       "/repeats:9/real_time");
  theWindow.reset();
  fs::remove_all(folder());
  benchmark::Shutdown();
  return 0;
}

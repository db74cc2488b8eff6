// The main window on a San Andreas dictionary of the size the game's own
// reach: 500 textures (DXT1, DXT3 and 32-bit, 64 x 64 to 1024 x 1024, every
// fourth with its mip levels, about 60 MB). Measures the open up to the
// first painted list against the libraries alone reading the same texture
// natives from the same file, the save against writing the same bytes (and
// the dictionary writer alone, without the window), and painting one screen
// of thumbnails of 1024 x 1024 textures.

#include <QApplication>
#include <QListWidget>
#include <QToolButton>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

#include "bench/support/median_reporter.h"
#include "bench/texeditor/ui/window_bench.h"
#include "platform/dxt/dxt.h"
#include "platform/stream/file_io.h"
#include "tests/platform/dxt/pictures.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/texeditor/txd/dictionary_fixtures.h"
#include "texeditor/txd/txd_file.h"
#include "texeditor/ui/twnd_progress.h"
#include "texeditor/ui/twnd_tessary.h"

namespace {

namespace fs = std::filesystem;
constexpr int kTextures = 500;

const fs::path& folder() { return benchtools::runFolder("bench_tessary_ui"); }

// Most textures are small, a few are large.
int sideOf(int i) {
  constexpr int kSides[20] = {64,  64,  64,  64,  64,  128, 128, 128, 128, 128,
                              128, 256, 256, 256, 256, 256, 512, 512, 512, 1024};
  return kSides[(i * 7) % 20];
}

// One texture as another writer stores it for San Andreas: kind 0 32-bit with
// alpha, 1 DXT1, 2 DXT3.
txdtest::Native sanAndreasNative(int i, int kind, int side, bool mips) {
  static std::map<std::pair<int, int>, std::vector<std::uint8_t>> blocks;  // (side, kind) -> first level
  txdtest::Native n;
  n.platform = 9;
  n.filter = 0x1101;
  n.name = "texture" + std::to_string(i);
  n.width = n.height = static_cast<std::uint16_t>(side);
  const std::vector<std::uint8_t> picture = kind == 0 || blocks[{side, kind}].empty()
                                                ? dxttest::smoothPicture(side, side)
                                                : std::vector<std::uint8_t>{};
  if (kind == 0) {
    n.setAlpha(n.name + "a");
    n.raster = 0x500;
    n.alphaUsed = 0x15;
    n.compression = 1;
    n.data = picture;
  } else {
    auto& b = blocks[{side, kind}];
    if (b.empty()) b = dxt::compressPicture(picture.data(), side, side, kind == 1 ? 1 : 3, kind == 2);
    n.raster = kind == 1 ? 0x200 : 0x300;
    n.alphaUsed = kind == 1 ? 0x31545844 : 0x33545844;
    n.depth = 16;
    n.compression = kind == 1 ? 8 : 9;
    if (kind == 2) n.alpha.assign(txd::sadxtalphafill.begin(), txd::sadxtalphafill.end());
    n.data = b;
  }
  if (mips) {
    const std::size_t perBlock = kind == 0 ? 64 : kind == 1 ? 8 : 16;
    for (int s = side / 2; s >= 4; s /= 2) n.levels.emplace_back(std::size_t(s / 4) * (s / 4) * perBlock, 0x5A);
  }
  return n;
}

const std::string& bigDictionary() {
  static const std::string path = [] {
    std::vector<txdtest::Native> natives;
    for (int i = 0; i < kTextures; ++i) {
      const int kind = i % 3;
      natives.push_back(sanAndreasNative(i, kind, kind == 0 ? std::min(sideOf(i), 256) : sideOf(i), i % 4 == 0));
    }
    const std::string p = (folder() / "big.txd").string();
    stream::writeFileAtomic(p, txdtest::dictionaryFile(txd::kVersionSanAndreas, 2, natives));
    return p;
  }();
  return path;
}

// Twelve 1024 x 1024 textures, more than one screen of the tall lines holds.
const std::string& largeTextures() {
  static const std::string path = [] {
    std::vector<txdtest::Native> natives;
    for (int i = 0; i < 12; ++i) natives.push_back(sanAndreasNative(i, i % 3, 1024, false));
    const std::string p = (folder() / "large.txd").string();
    stream::writeFileAtomic(p, txdtest::dictionaryFile(txd::kVersionSanAndreas, 2, natives));
    return p;
  }();
  return path;
}

using Window = benchtools::TessaryWindow;

// Made on first use and freed before the application ends.
std::unique_ptr<Window> theWindow;
Window& window() {
  if (!theWindow) theWindow = std::make_unique<Window>();
  return *theWindow;
}

void BM_OpenUntilListPainted(benchmark::State& state) {
  Window& w = window();
  for (auto _ : state) {
    w.w.OpenTxdFile(bigDictionary(), false);
    w.list()->viewport()->repaint();
    if (w.w.imagecount() != kTextures) state.SkipWithError("incomplete");
  }
}

// The floor: the file read whole and its natives read one by one with the
// texture-native reader. As in the window, the textures of the previous read
// are freed after the new file is in memory and before its natives are read,
// so both reuse the memory the same way (freeing them at the end of each
// round instead lets the allocator give the pages back, and the next round
// pays for every page anew, which is not what the window does).
void BM_LibraryReadsNatives(benchmark::State& state) {
  std::vector<std::unique_ptr<txd::Ttxdimagepack>> textures;
  for (auto _ : state) {
    stream::MemoryStream s(stream::readFile(bigDictionary()));
    s.seek(16);
    textures.clear();
    for (int i = 0; i < kTextures; ++i) {
      textures.push_back(std::make_unique<txd::Ttxdimagepack>());
      txd::readtexturenative(*textures.back(), s);
    }
    benchmark::DoNotOptimize(textures.data());
  }
}

const std::string& saveTarget() {
  static const std::string p = (folder() / "saved.txd").string();
  return p;
}

void BM_SaveFromWindow(benchmark::State& state) {
  Window& w = window();
  if (w.w.imagecount() != kTextures) w.w.OpenTxdFile(bigDictionary(), false);
  for (auto _ : state) w.w.SaveTxdFile(saveTarget());
}

// The dictionary writer alone, without the window and its progress.
void BM_LibrarySaves(benchmark::State& state) {
  Window& w = window();
  if (w.w.imagecount() != kTextures) w.w.OpenTxdFile(bigDictionary(), false);
  for (auto _ : state) txd::savetxdfile(saveTarget(), w.w.images(), txd::kVersionSanAndreas);
}

void BM_WriteSameBytes(benchmark::State& state) {
  Window& w = window();
  if (w.w.imagecount() != kTextures) w.w.OpenTxdFile(bigDictionary(), false);
  const std::vector<std::uint8_t> bytes = txd::writetxd(w.w.images(), txd::kVersionSanAndreas);
  for (auto _ : state) stream::writeFileAtomic(saveTarget(), bytes);
}

// One screen of the tall lines (118 pixels) of 1024 x 1024 textures; `cold`
// renders every thumbnail anew, else they come from the cache.
void paintScreen(benchmark::State& state, bool cold) {
  Window& w = window();
  // The cold runs mark the dictionary changed to empty the cache: drop that.
  if (w.w.filechanged()) w.dialogs.answer(dialogs::Button::No);
  w.w.OpenTxdFile(largeTextures(), false);
  auto* lt = w.w.findChild<QToolButton*>("lt");
  if (!lt->isChecked()) lt->click();
  w.list()->viewport()->repaint();
  for (auto _ : state) {
    if (cold) w.w.filehaschanged();
    w.list()->viewport()->repaint();
  }
  state.counters["lines"] = w.list()->viewport()->height() / 118.0;
  lt->click();
}

void BM_PaintThumbnailsCached(benchmark::State& state) { paintScreen(state, false); }
void BM_PaintThumbnailsRendered(benchmark::State& state) { paintScreen(state, true); }

#define UI_BENCH(name) \
  BENCHMARK(name)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMillisecond)
UI_BENCH(BM_OpenUntilListPainted);
UI_BENCH(BM_LibraryReadsNatives);
UI_BENCH(BM_SaveFromWindow);
UI_BENCH(BM_LibrarySaves);
UI_BENCH(BM_WriteSameBytes);
UI_BENCH(BM_PaintThumbnailsCached);
UI_BENCH(BM_PaintThumbnailsRendered);

}  // namespace

int main(int argc, char** argv) {
  // Freed memory stays with the allocator for the next round. Without this,
  // whether glibc hands freed pages back to the system depends on what else
  // lies at the top of its heap: the window's list items keep the heap from
  // shrinking, a bare library loop lets it shrink every round, and the floor
  // would then pay for every fresh page the window does not.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  std::printf("dictionary: %d textures, %.1f MB\n", kTextures, fs::file_size(bigDictionary()) / 1e6);
  benchtools::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatios(
      {{"BM_OpenUntilListPainted", "BM_LibraryReadsNatives"}, {"BM_SaveFromWindow", "BM_WriteSameBytes"}},
      "/repeats:9/real_time");
  theWindow.reset();
  fs::remove_all(folder());
  benchmark::Shutdown();
  return 0;
}

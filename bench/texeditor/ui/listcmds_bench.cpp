// The main window's whole-dictionary list commands on San Andreas
// dictionaries:
// - Compress all of 64 textures of 256 x 256 (32-bit, half with alpha),
//   each going through its temporary TGA file, against the DXT library
//   compressing the same pixels directly.
// - Delete of the first of 500 DXT1 textures of 256 x 256, which moves the
//   other 499 as record copies, against the texture library making the same
//   record copies; the window's textures are checked to be exactly those.

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "bench/support/median_reporter.h"
#include "bench/texeditor/ui/window_bench.h"
#include "platform/dxt/dxt.h"
#include "platform/stream/file_io.h"
#include "tests/platform/dxt/pictures.h"
#include "tests/texeditor/txd/dictionary_fixtures.h"
#include "texeditor/txd/texture_list.h"
#include "texeditor/txd/texture_native.h"
#include "texeditor/txd/txd_file.h"

namespace {

namespace fs = std::filesystem;
constexpr int kSide = 256;
constexpr int kCompressed = 64;
constexpr int kDeleted = 500;

const fs::path& folder() { return benchtools::runFolder("bench_tessary_listcmds"); }

const std::vector<std::uint8_t>& picture() {
  static const std::vector<std::uint8_t> p = dxttest::smoothPicture(kSide, kSide);
  return p;
}

// Texture i of the compress-all dictionary: 32-bit, with alpha when odd.
bool withAlpha(int i) { return i % 2 == 1; }

txdtest::Native native32(int i) {
  txdtest::Native n;
  n.platform = 9;
  n.name = "texture" + std::to_string(i);
  n.width = n.height = kSide;
  n.raster = withAlpha(i) ? 0x500 : 0x600;
  n.alphaUsed = withAlpha(i) ? 1 : 0;
  n.compression = withAlpha(i) ? 1 : 0;
  n.data = picture();
  return n;
}

txdtest::Native nativeDxt1(int i) {
  static const std::vector<std::uint8_t> blocks = dxt::compressPicture(picture().data(), kSide, kSide, 1, false);
  txdtest::Native n;
  n.platform = 9;
  n.filter = 0x1101;
  n.name = "texture" + std::to_string(i);
  n.width = n.height = kSide;
  n.raster = 0x200;
  n.alphaUsed = 0x31545844;  // "DXT1"
  n.depth = 16;
  n.compression = 8;
  n.data = blocks;
  return n;
}

std::string dictionary(const char* name, int count, txdtest::Native (*native)(int)) {
  std::vector<txdtest::Native> natives;
  for (int i = 0; i < count; ++i) natives.push_back(native(i));
  const std::string p = (folder() / name).string();
  stream::writeFileAtomic(p, txdtest::dictionaryFile(txd::kVersionSanAndreas, 2, natives));
  return p;
}

const std::string& compressDictionary() {
  static const std::string p = dictionary("compress.txd", kCompressed, native32);
  return p;
}

const std::string& deleteDictionary() {
  static const std::string p = dictionary("delete.txd", kDeleted, nativeDxt1);
  return p;
}

struct Window : benchtools::TessaryWindow {
  void trigger(const char* action) { w.findChild<QAction*>(action)->trigger(); }
};

std::unique_ptr<Window> theWindow;
// A new window on the file: the changes of the run before are dropped
// with the window that holds them.
Window& windowOn(const std::string& path) {
  theWindow.reset();
  theWindow = std::make_unique<Window>();
  theWindow->w.OpenTxdFile(path, false);
  return *theWindow;
}

void BM_CompressAllFromWindow(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    windowOn(compressDictionary());
    state.ResumeTiming();
    theWindow->trigger("Compressallimages1");
  }
  Window& w = *theWindow;
  for (int i = 0; i < w.w.imagecount(); ++i)
    if (w.w.images()[static_cast<std::size_t>(i)]->dxt != (withAlpha(i) ? 3 : 1)) state.SkipWithError("not compressed");
}

// The floor: the same 64 pictures compressed by the DXT library directly.
void BM_LibdxtCompressesSamePixels(benchmark::State& state) {
  for (auto _ : state)
    for (int i = 0; i < kCompressed; ++i) {
      auto blocks = dxt::compressPicture(picture().data(), kSide, kSide, withAlpha(i) ? 3 : 1, withAlpha(i));
      benchmark::DoNotOptimize(blocks.data());
    }
}

// The textures of the delete dictionary as the library reads them.
txd::TextureList readDeleteDictionary() {
  stream::MemoryStream file(stream::readFile(deleteDictionary()));
  return txd::readtxdtextures(file, txd::readtxdframe(file.data())).textures;
}

std::vector<std::uint8_t> stored(const txd::Ttxdimagepack& t) {
  stream::MemoryStream s;
  txd::writetexturenative(t, s, 0);
  return s.take();
}

void BM_DeleteFirstFromWindow(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    windowOn(deleteDictionary()).w.findChild<QListWidget*>("TxdList")->setCurrentRow(0);
    state.ResumeTiming();
    theWindow->trigger("btn_delete");
  }
  Window& w = *theWindow;
  // Exactly what the record copies give: texture i is texture i + 1 of the
  // file written and read back.
  const txd::TextureList original = readDeleteDictionary();
  if (w.w.imagecount() != kDeleted - 1) state.SkipWithError("not deleted");
  for (int i = 0; i < w.w.imagecount(); ++i)
    if (stored(*w.w.images()[static_cast<std::size_t>(i)]) !=
        stored(*txd::copytexture(*original[static_cast<std::size_t>(i) + 1])))
      state.SkipWithError("not the record copies");
}

// The floor: the texture library deleting the first of the same textures.
void BM_LibraryDeletesFirst(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    txd::TextureList textures = readDeleteDictionary();
    state.ResumeTiming();
    txd::deletetexture(textures, 0);
    benchmark::DoNotOptimize(textures.data());
  }
}

#define LIST_BENCH(name) \
  BENCHMARK(name)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMillisecond)
LIST_BENCH(BM_CompressAllFromWindow);
LIST_BENCH(BM_LibdxtCompressesSamePixels);
LIST_BENCH(BM_DeleteFirstFromWindow);
LIST_BENCH(BM_LibraryDeletesFirst);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchtools::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatios({{"BM_CompressAllFromWindow", "BM_LibdxtCompressesSamePixels"},
                        {"BM_DeleteFirstFromWindow", "BM_LibraryDeletesFirst"}},
                       "/repeats:9/real_time");
  theWindow.reset();
  fs::remove_all(folder());
  benchmark::Shutdown();
  return 0;
}

// Opening and saving San Andreas dictionaries, against the floor of the same
// work without the dictionary layer: the file read whole and its texture
// natives read one by one with the texture-native reader, and the saved
// bytes written to the file as they are. Two dictionaries: a mixed one of
// 500 textures (DXT1, DXT3 and 32-bit, 64 x 64 to 1024 x 1024, every fourth
// with its mip levels, about 60 MB) and one of 200 32-bit A8R8G8B8 textures
// (64 x 64 to 512 x 512, every fourth with its levels, about 60 MB).
//
//   bench_texeditor_txd_file --write-dictionaries DIR
// writes the two as DIR/mixed.txd and DIR/8888.txd and ends, so that whole
// programs can be timed on them.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>

#include "bench/support/median_reporter.h"
#include "bench/support/temp_folder.h"
#include "platform/dxt/dxt.h"
#include "platform/stream/file_io.h"
#include "tests/platform/dxt/pictures.h"
#include "tests/texeditor/txd/dictionary_fixtures.h"
#include "texeditor/txd/txd_file.h"

namespace {

enum class Kind { Mixed, Only8888 };

constexpr int kMixedTextures = 500;
constexpr int k8888Textures = 200;

int texturesOf(Kind kind) { return kind == Kind::Mixed ? kMixedTextures : k8888Textures; }

// Sides by share: most textures are small, a few are large.
int sideOf(int i) {
  constexpr int kSides[20] = {64, 64, 64, 64, 64, 128, 128, 128, 128, 128, 128, 256, 256, 256, 256, 256, 512, 512, 512,
                              1024};
  return kSides[(i * 7) % 20];
}

// A 32-bit A8R8G8B8 texture with alpha as San Andreas stores it.
txdtest::Native native8888(int i, int side) {
  txdtest::Native n;
  n.platform = 9;
  n.filter = 0x1101;
  n.name = "texture" + std::to_string(i);
  n.width = n.height = static_cast<std::uint16_t>(side);
  n.setAlpha(n.name + "a");
  n.raster = 0x500;
  n.alphaUsed = 0x15;
  n.compression = 1;
  n.data = txdtest::pattern(std::size_t(side) * side * 4, static_cast<std::uint8_t>(i));
  return n;
}

// Every texture of the file as another writer stores it for San Andreas.
std::vector<std::uint8_t> makeDictionary(Kind kind) {
  std::map<std::pair<int, int>, std::vector<std::uint8_t>> blocks;  // (side, kind) -> first level
  auto compressed = [&](int side, int dxt) -> const std::vector<std::uint8_t>& {
    auto& b = blocks[{side, dxt}];
    if (b.empty()) b = dxt::compressPicture(dxttest::smoothPicture(side, side).data(), side, side, dxt, dxt == 3);
    return b;
  };
  std::vector<txdtest::Native> natives;
  for (int i = 0; i < texturesOf(kind); ++i) {
    // 0 32-bit with alpha, 1 DXT1, 2 DXT3
    const int format = kind == Kind::Mixed ? i % 3 : 0;
    const int side = format != 0 ? sideOf(i) : std::min(sideOf(i), kind == Kind::Mixed ? 256 : 512);
    txdtest::Native n;
    if (format == 0) {
      n = native8888(i, side);
    } else {
      n.platform = 9;
      n.filter = 0x1101;
      n.name = "texture" + std::to_string(i);
      n.width = n.height = static_cast<std::uint16_t>(side);
      n.raster = format == 1 ? 0x200 : 0x300;
      n.alphaUsed = format == 1 ? 0x31545844 : 0x33545844;
      n.depth = 16;
      n.compression = format == 1 ? 8 : 9;
      if (format == 2) n.alpha.assign(txd::sadxtalphafill.begin(), txd::sadxtalphafill.end());
      n.data = compressed(side, format == 1 ? 1 : 3);
    }
    if (i % 4 == 0) {
      const std::size_t bytesPerPixel4x4 = format == 0 ? 64 : format == 1 ? 8 : 16;
      for (int s = side / 2; s >= 4; s /= 2)
        n.levels.push_back(std::vector<std::uint8_t>(std::size_t(s / 4) * (s / 4) * bytesPerPixel4x4, 0x5A));
    }
    natives.push_back(std::move(n));
  }
  return txdtest::dictionaryFile(txd::kVersionSanAndreas, 2, natives);
}

const std::vector<std::uint8_t>& dictionary(Kind kind) {
  static const std::vector<std::uint8_t> mixed = makeDictionary(Kind::Mixed);
  static const std::vector<std::uint8_t> only8888 = makeDictionary(Kind::Only8888);
  return kind == Kind::Mixed ? mixed : only8888;
}

const std::string& folder() {
  static const std::string dir = benchtools::makeTempFolder("bench_txdfile");
  return dir;
}

// The dictionary as a file, for opens that read it as the window does.
const std::string& fileOf(Kind kind) {
  static const std::string mixed = (std::filesystem::path(folder()) / "mixed.txd").string();
  static const std::string only8888 = (std::filesystem::path(folder()) / "8888.txd").string();
  const std::string& path = kind == Kind::Mixed ? mixed : only8888;
  if (!std::filesystem::exists(path)) stream::writeFileAtomic(path, dictionary(kind));
  return path;
}

// The records read once, for the saves.
const std::vector<std::unique_ptr<txd::Ttxdimagepack>>& records() {
  static const auto r = [] {
    stream::MemoryStream s(dictionary(Kind::Mixed));
    auto read = txd::readtxdtextures(std::move(s), txd::readtxdframe(dictionary(Kind::Mixed)));
    if (!read.complete) std::abort();
    return std::move(read.textures);
  }();
  return r;
}

std::string target() { return (std::filesystem::path(folder()) / "big.txd").string(); }

// As the window opens a file: read whole, then its textures, which take over
// the file's bytes. The textures of the previous round are freed after the
// new file is read, as the window frees the dictionary it replaces.
void BM_OpenDictionary(benchmark::State& state, Kind kind) {
  const std::string& path = fileOf(kind);
  txd::TxdTextures read;
  for (auto _ : state) {
    stream::MemoryStream s(stream::readFile(path, txd::kMaxDictionaryFileSize));
    const txd::TxdFrame frame = txd::readtxdframe(s.data());
    read = {};
    read = txd::readtxdtextures(std::move(s), frame, [](int, std::size_t) {});
    if (!read.complete) state.SkipWithError("incomplete");
    benchmark::DoNotOptimize(read.textures.data());
  }
}

// The floor: the same file read whole and its natives read one after
// another, the records pointing into the file's bytes.
void BM_NativesOneByOne(benchmark::State& state, Kind kind) {
  const std::string& path = fileOf(kind);
  std::vector<std::unique_ptr<txd::Ttxdimagepack>> textures;
  for (auto _ : state) {
    stream::MemoryStream s(stream::readFile(path, txd::kMaxDictionaryFileSize));
    s.seek(16);
    textures.clear();
    const auto owner = std::make_shared<std::vector<std::uint8_t>>();
    for (int i = 0; i < texturesOf(kind); ++i) {
      textures.push_back(std::make_unique<txd::Ttxdimagepack>());
      txd::readtexturenative(*textures.back(), s, owner);
    }
    owner->swap(s.data());
    benchmark::DoNotOptimize(textures.data());
  }
}

void BM_SaveDictionary(benchmark::State& state) {
  const auto& textures = records();
  for (auto _ : state) txd::savetxdfile(target(), textures, txd::kVersionSanAndreas, [](int) {});
}

void BM_WriteSameBytes(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = txd::writetxd(records(), txd::kVersionSanAndreas);
  for (auto _ : state) stream::writeFileAtomic(target(), bytes);
}

// The save's memory part alone: the natives into one buffer.
void BM_DictionaryBytes(benchmark::State& state) {
  const auto& textures = records();
  for (auto _ : state) benchmark::DoNotOptimize(txd::writetxd(textures, txd::kVersionSanAndreas).data());
}

#define TXD_BENCH(name) \
  BENCHMARK(name)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMillisecond)
#define TXD_BENCH_OF(name, kind) \
  BENCHMARK_CAPTURE(name, kind, Kind::kind)                                                           \
      ->Repetitions(9)                                                                                  \
      ->ReportAggregatesOnly(true)                                                                      \
      ->UseRealTime()                                                                                   \
      ->Unit(benchmark::kMillisecond)
TXD_BENCH_OF(BM_OpenDictionary, Mixed);
TXD_BENCH_OF(BM_NativesOneByOne, Mixed);
TXD_BENCH_OF(BM_OpenDictionary, Only8888);
TXD_BENCH_OF(BM_NativesOneByOne, Only8888);
TXD_BENCH(BM_SaveDictionary);
TXD_BENCH(BM_WriteSameBytes);
TXD_BENCH(BM_DictionaryBytes);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--write-dictionaries") == 0) {
    stream::writeFileAtomic((std::filesystem::path(argv[2]) / "mixed.txd").string(), dictionary(Kind::Mixed));
    stream::writeFileAtomic((std::filesystem::path(argv[2]) / "8888.txd").string(), dictionary(Kind::Only8888));
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  std::printf("dictionaries: mixed %d textures, %.1f MB; 8888 %d textures, %.1f MB\n", kMixedTextures,
              dictionary(Kind::Mixed).size() / 1e6, k8888Textures, dictionary(Kind::Only8888).size() / 1e6);
  benchtools::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatios({{"BM_OpenDictionary/Mixed", "BM_NativesOneByOne/Mixed"},
                        {"BM_OpenDictionary/Only8888", "BM_NativesOneByOne/Only8888"},
                        {"BM_SaveDictionary", "BM_WriteSameBytes"}},
                       "/repeats:9/real_time");
  std::filesystem::remove_all(folder());
  benchmark::Shutdown();
  return 0;
}

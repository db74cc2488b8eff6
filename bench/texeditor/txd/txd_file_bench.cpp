// Opening and saving a San Andreas dictionary of 500 textures (DXT1, DXT3
// and 32-bit, 64 x 64 to 1024 x 1024, every fourth with its mip levels,
// about 60 MB), against the floor of the same work without the dictionary
// layer: the texture natives read one by one with the texture-native reader,
// and the saved bytes written to the file as they are.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

#include "bench/support/median_reporter.h"
#include "platform/dxt/dxt.h"
#include "platform/stream/file_io.h"
#include "tests/platform/dxt/pictures.h"
#include "tests/texeditor/txd/dictionary_fixtures.h"
#include "texeditor/txd/txd_file.h"

namespace {

constexpr int kTextures = 500;

// Sides by share: most textures are small, a few are large.
int sideOf(int i) {
  constexpr int kSides[20] = {64, 64, 64, 64, 64, 128, 128, 128, 128, 128, 128, 256, 256, 256, 256, 256, 512, 512, 512,
                              1024};
  return kSides[(i * 7) % 20];
}

// Every texture of the file as another writer stores it for San Andreas.
std::vector<std::uint8_t> makeDictionary() {
  std::map<std::pair<int, int>, std::vector<std::uint8_t>> blocks;  // (side, kind) -> first level
  auto compressed = [&](int side, int kind) -> const std::vector<std::uint8_t>& {
    auto& b = blocks[{side, kind}];
    if (b.empty()) b = dxt::compressPicture(dxttest::smoothPicture(side, side).data(), side, side, kind, kind == 3);
    return b;
  };
  std::vector<txdtest::Native> natives;
  for (int i = 0; i < kTextures; ++i) {
    const int kind = i % 3;  // 0 32-bit with alpha, 1 DXT1, 2 DXT3
    const int side = kind == 0 ? std::min(sideOf(i), 256) : sideOf(i);
    txdtest::Native n;
    n.platform = 9;
    n.filter = 0x1101;
    n.name = "texture" + std::to_string(i);
    n.width = n.height = static_cast<std::uint16_t>(side);
    if (kind == 0) {
      n.setAlpha(n.name + "a");
      n.raster = 0x500;
      n.alphaUsed = 0x15;
      n.compression = 1;
      n.data = txdtest::pattern(std::size_t(side) * side * 4, static_cast<std::uint8_t>(i));
    } else {
      n.raster = kind == 1 ? 0x200 : 0x300;
      n.alphaUsed = kind == 1 ? 0x31545844 : 0x33545844;
      n.depth = 16;
      n.compression = kind == 1 ? 8 : 9;
      if (kind == 2) n.alpha.assign(txd::sadxtalphafill.begin(), txd::sadxtalphafill.end());
      n.data = compressed(side, kind == 1 ? 1 : 3);
    }
    if (i % 4 == 0) {
      const std::size_t bytesPerPixel4x4 = kind == 0 ? 64 : kind == 1 ? 8 : 16;
      for (int s = side / 2; s >= 4; s /= 2) n.levels.push_back(std::vector<std::uint8_t>(std::size_t(s / 4) * (s / 4) * bytesPerPixel4x4, 0x5A));
    }
    natives.push_back(std::move(n));
  }
  return txdtest::dictionaryFile(txd::kVersionSanAndreas, 2, natives);
}

const std::vector<std::uint8_t>& dictionary() {
  static const std::vector<std::uint8_t> d = makeDictionary();
  return d;
}

// The records read once, for the saves.
const std::vector<std::unique_ptr<txd::Ttxdimagepack>>& records() {
  static const auto r = [] {
    stream::MemoryStream s(dictionary());
    auto read = txd::readtxdtextures(s, txd::readtxdframe(dictionary()));
    if (!read.complete) std::abort();
    return std::move(read.textures);
  }();
  return r;
}

std::string target() {
  static const std::string path = [] {
    const auto dir = std::filesystem::temp_directory_path() / ("bench_txdfile-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return (dir / "big.txd").string();
  }();
  return path;
}

void BM_OpenDictionary(benchmark::State& state) {
  stream::MemoryStream s(dictionary());
  for (auto _ : state) {
    const txd::TxdFrame frame = txd::readtxdframe(s.data());
    txd::TxdTextures read = txd::readtxdtextures(s, frame, [](int, std::size_t) {});
    if (!read.complete) state.SkipWithError("incomplete");
    benchmark::DoNotOptimize(read.textures.data());
  }
}

void BM_NativesOneByOne(benchmark::State& state) {
  stream::MemoryStream s(dictionary());
  for (auto _ : state) {
    s.seek(16);
    std::vector<std::unique_ptr<txd::Ttxdimagepack>> textures;
    for (int i = 0; i < kTextures; ++i) {
      textures.push_back(std::make_unique<txd::Ttxdimagepack>());
      txd::readtexturenative(*textures.back(), s);
    }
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
TXD_BENCH(BM_OpenDictionary);
TXD_BENCH(BM_NativesOneByOne);
TXD_BENCH(BM_SaveDictionary);
TXD_BENCH(BM_WriteSameBytes);
TXD_BENCH(BM_DictionaryBytes);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::printf("dictionary: %d textures, %.1f MB\n", kTextures, dictionary().size() / 1e6);
  benchtools::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatios(
      {{"BM_OpenDictionary", "BM_NativesOneByOne"}, {"BM_SaveDictionary", "BM_WriteSameBytes"}},
      "/repeats:9/real_time");
  std::filesystem::remove_all(std::filesystem::path(target()).parent_path());
  benchmark::Shutdown();
  return 0;
}

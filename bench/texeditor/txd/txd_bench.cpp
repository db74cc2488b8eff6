// Reading 200 compressed 512 x 512 textures (half DXT1, half DXT3) from one
// memory stream, against libsquish decoding the same blocks on their own.
// The reader decodes on one thread; libsquish's own image call runs on
// OpenMP, which is held to one thread here so that both do the same work.

#include <benchmark/benchmark.h>
#include <omp.h>
#include <squish.h>

#include <cstdio>
#include <memory>

#include "bench/support/median_reporter.h"
#include "platform/dxt/dxt.h"
#include "tests/platform/dxt/pictures.h"
#include "texeditor/txd/texture_native.h"

namespace {

constexpr int kSide = 512;
constexpr int kTextures = 200;

struct Dictionary {
  std::vector<std::uint8_t> blocks[2];  // DXT1, DXT3
  stream::MemoryStream stream;
};

// Texture i is DXT1 when i is even, DXT3 when odd.
const Dictionary& dictionary() {
  static const Dictionary d = [] {
    Dictionary d;
    const auto picture = dxttest::smoothPicture(kSide, kSide);
    txd::Ttxdimagepack t;
    t.bitmap = bitmap::Bitmap(kSide, kSide, bitmap::PixelFormat::Bit32);
    for (int k = 0; k < 2; ++k) d.blocks[k] = dxt::compressPicture(picture.data(), kSide, kSide, k ? 3 : 1, true);
    for (int i = 0; i < kTextures; ++i) {
      t.texturename = "texture" + std::to_string(i);
      t.dxt = i % 2 ? 3 : 1;
      t.hasalpha = 1;
      t.dxtdata = stream::MemoryStream(d.blocks[i % 2]);
      txd::writetexturenative(t, d.stream, i == 0 ? kTextures : 0, txd::kVersionSanAndreas);
    }
    return d;
  }();
  return d;
}

void BM_ReadTextures(benchmark::State& state) {
  stream::MemoryStream s(dictionary().stream.data());
  for (auto _ : state) {
    s.seek(0);
    std::vector<std::unique_ptr<txd::Ttxdimagepack>> records;
    for (int i = 0; i < kTextures; ++i) {
      records.push_back(std::make_unique<txd::Ttxdimagepack>());
      txd::readtexturenative(*records.back(), s);
    }
    benchmark::DoNotOptimize(records.data());
  }
}

void BM_SquishDecodeAlone(benchmark::State& state) {
  const Dictionary& d = dictionary();
  std::vector<std::uint8_t> rgba(std::size_t{kSide} * kSide * 4);
  for (auto _ : state) {
    for (int i = 0; i < kTextures; ++i)
      squish::DecompressImage(rgba.data(), kSide, kSide, d.blocks[i % 2].data(), i % 2 ? squish::kDxt3 : squish::kDxt1);
    benchmark::DoNotOptimize(rgba.data());
  }
}

// The same, each texture into a new picture kept to the end, as the reader's
// records are: the cost of fresh memory shows on both sides.
void BM_SquishDecodeIntoNewPictures(benchmark::State& state) {
  const Dictionary& d = dictionary();
  for (auto _ : state) {
    std::vector<std::vector<std::uint8_t>> pictures;
    for (int i = 0; i < kTextures; ++i) {
      pictures.emplace_back(std::size_t{kSide} * kSide * 4);
      squish::DecompressImage(pictures.back().data(), kSide, kSide, d.blocks[i % 2].data(),
                              i % 2 ? squish::kDxt3 : squish::kDxt1);
    }
    benchmark::DoNotOptimize(pictures.data());
  }
}

BENCHMARK(BM_ReadTextures)->Repetitions(7)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SquishDecodeAlone)->Repetitions(7)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SquishDecodeIntoNewPictures)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  omp_set_num_threads(1);
  benchmark::Initialize(&argc, argv);
  benchtools::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto read = reporter.median("BM_ReadTextures/repeats:7/real_time");
  const auto baselines = {std::pair{"libsquish alone, one buffer", "BM_SquishDecodeAlone/repeats:7/real_time"},
                          std::pair{"libsquish alone, new pictures", "BM_SquishDecodeIntoNewPictures/repeats:7/real_time"}};
  for (const auto& [label, name] : baselines) {
    const auto alone = reporter.median(name);
    if (read.real > 0 && alone.real > 0)
      std::printf("200 textures of 512x512, medians: reading %.1f ms (CPU %.1f), %s %.1f ms (CPU %.1f), ratio %.2f\n",
                  read.real, read.cpu, label, alone.real, alone.cpu, read.real / alone.real);
  }
  benchmark::Shutdown();
  return 0;
}

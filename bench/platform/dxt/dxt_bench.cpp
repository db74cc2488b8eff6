// Compressing a 2048 x 2048 picture to DXT1 and DXT3 on one thread and on all
// cores, with the RMSE of each channel after decoding beside the time.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <thread>

#include "bench/support/median_reporter.h"
#include "platform/dxt/dxt.h"
#include "tests/platform/dxt/pictures.h"

namespace {

constexpr int kSide = 2048;

const std::vector<std::uint8_t>& picture() {
  // Built on the first call and kept for every run and repetition, so making the picture is never
  // timed.
  static const auto p = dxttest::smoothPicture(kSide, kSide);
  return p;
}

void BM_Compress(benchmark::State& state) {
  // range(0) is the DXT kind, 1 or 3; range(1) is the thread count handed to compressImage.
  const int kind = static_cast<int>(state.range(0));
  const auto threads = static_cast<unsigned>(state.range(1));
  const auto& src = picture();
  std::vector<std::uint8_t> out(dxt::storageSize(kSide, kSide, kind));
  for (auto _ : state) {
    dxt::compressImage(src.data(), kSide, kSide, kind, true, out.data(), threads);
    benchmark::DoNotOptimize(out.data());
  }
  // After timing, the last output is decoded once and compared with the source channel by channel.
  const auto back = dxt::decompressPicture(out.data(), out.size(), kSide, kSide, kind, true);
  auto want = src;
  // DXT1 keeps one bit of alpha, so the reference is reduced to what it can hold: a pixel (10, 20,
  // 30, 100) becomes (0, 0, 0, 0), and one with alpha 200 gets alpha 255.
  if (kind == 1)
    for (std::size_t i = 0; i < want.size(); i += 4) {
      if (want[i + 3] < 128) want[i] = want[i + 1] = want[i + 2] = want[i + 3] = 0;
      else want[i + 3] = 255;
    }
  const auto r = dxttest::rmse(want, back);
  state.counters["rmseB"] = r.channel[0];
  state.counters["rmseG"] = r.channel[1];
  state.counters["rmseR"] = r.channel[2];
  state.counters["rmseA"] = r.channel[3];
  state.counters["threads"] = threads;
}

// hardware_concurrency may report 0; the floor of 1 keeps the thread count and the per-core ratio
// valid.
const unsigned kCores = std::max(1u, std::thread::hardware_concurrency());

// One iteration per repetition, timed on the wall clock, since CPU time would add up the work of
// all threads and hide the speed-up.
BENCHMARK(BM_Compress)
    ->ArgNames({"dxt", "threads"})
    ->Args({1, 1})
    ->Args({1, kCores})
    ->Args({3, 1})
    ->Args({3, kCores})
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchtools::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (int kind : {1, 3}) {
    const auto name = [&](unsigned t) {
      return "BM_Compress/dxt:" + std::to_string(kind) + "/threads:" + std::to_string(t) + "/iterations:1/repeats:5/real_time";
    };
    // A missing median reads as 0, so a line is printed only when both runs exist; 800 ms on one
    // thread and 200 ms on 8 cores print speed-up 4.00 and 0.50 x cores.
    const double one = reporter.median(name(1)).real, all = reporter.median(name(kCores)).real;
    if (one > 0 && all > 0)
      std::printf("DXT%d 2048x2048 median: 1 thread %.0f ms, %u threads %.0f ms, speed-up %.2f (%.2f x cores)\n",
                  kind, one, kCores, all, one / all, one / all / kCores);
  }
  benchmark::Shutdown();
  return 0;
}

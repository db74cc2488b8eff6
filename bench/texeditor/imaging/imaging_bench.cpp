// Rendering textures of the largest common size (1024 x 1024) in the views
// the texture view and the list thumbnails use.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "platform/bitmap/bitmap.h"
#include "texeditor/imaging/render_view.h"
#include "texeditor/txd/txd_image_pack.h"

using bitmap::PixelFormat;

namespace {

// Every byte of the 1024 x 1024 picture comes from a generator seeded 7, so each run renders the
// same pixels whatever the format.
void fill(txd::Ttxdimagepack& t, PixelFormat f, std::uint8_t hasalpha) {
  t.bitmap = bitmap::Bitmap(1024, 1024, f);
  t.hasalpha = hasalpha;
  std::uint32_t s = 7;
  for (auto& byte : t.bitmap.bits()) {
    s = s * 1664525u + 1013904223u;
    byte = static_cast<std::uint8_t>(s >> 24);
  }
}

void BM_RenderView(benchmark::State& state) {
  txd::Ttxdimagepack t;
  fill(t, static_cast<PixelFormat>(state.range(0)), static_cast<std::uint8_t>(state.range(1)));
  // Made empty once and passed to every renderview call; only its data pointer is kept live after
  // each pass.
  bitmap::Bitmap target;
  for (auto _ : state) {
    imaging::renderview(t, target, static_cast<int>(state.range(2)));
    benchmark::DoNotOptimize(target.bits().data());
  }
}
// Format, hasalpha, mode.
BENCHMARK(BM_RenderView)
    ->ArgNames({"format", "alpha", "mode"})
    ->Args({int(PixelFormat::Bit32), 1, imaging::ViewMixed})
    ->Args({int(PixelFormat::Bit32), 1, imaging::ViewAlpha})
    ->Args({int(PixelFormat::Bit16), 1, imaging::ViewImage})
    ->Args({int(PixelFormat::Bit16), 0, imaging::ViewAlpha})
    ->Args({int(PixelFormat::Bit8), 0, imaging::ViewImage})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

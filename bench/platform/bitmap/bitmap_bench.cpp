// Bitmap conversions and BMP reading and writing on pictures of texture size.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/bitmap/bitmap.h"
#include "platform/bitmap/bmp.h"

using bitmap::Bitmap;
using bitmap::PixelFormat;

namespace {

// A picture with varied pixels, the same on every run.
Bitmap noise(int w, int h, PixelFormat f) {
  // Every byte comes from a fixed seed stepped by one multiply-add per byte, keeping the top eight
  // bits of the state, so each run and each benchmark sees the same pixels.
  Bitmap b(w, h, f);
  std::uint32_t s = 12345;
  for (auto& byte : b.bits()) {
    s = s * 1664525u + 1013904223u;
    byte = static_cast<std::uint8_t>(s >> 24);
  }
  return b;
}

// An RLE8 file of runs of 16 pixels, as a paint program writes flat areas.
std::vector<std::uint8_t> rle8(int w, int h) {
  // A written 1 x 1 eight-bit picture supplies the headers and palette. The 1078 bytes kept are
  // the 14-byte file header, the 40-byte info header and 256 four-byte palette entries; the pixel
  // it held is dropped.
  Bitmap pal(1, 1, PixelFormat::Bit8);
  std::vector<std::uint8_t> f = bitmap::writeBmp(pal);
  f.resize(1078);
  f[30] = 1;  // RLE8
  // Only the low 16 bits of width and height are patched, at header offsets 18 and 22; their
  // higher bytes stay as the 1 x 1 picture wrote them.
  f[18] = static_cast<std::uint8_t>(w);
  f[19] = static_cast<std::uint8_t>(w >> 8);
  f[22] = static_cast<std::uint8_t>(h);
  f[23] = static_cast<std::uint8_t>(h >> 8);
  // Each row is runs of (count 16, index x + y kept to a byte) and then the end-of-line pair (0,
  // 0). For w = 1024 that is 64 runs, or 130 bytes a row, and the final (0, 1) ends the picture.
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; x += 16) f.insert(f.end(), {16, static_cast<std::uint8_t>(x + y)});
    f.insert(f.end(), {0, 0});
  }
  f.insert(f.end(), {0, 1});
  return f;
}

void BM_ReadBmp24(benchmark::State& state) {
  // The file is made once, outside the loop, so only readBmp is timed; throughput counts the whole
  // file, headers included.
  auto file = bitmap::writeBmp(noise(1024, 1024, PixelFormat::Bit24));
  for (auto _ : state) benchmark::DoNotOptimize(bitmap::readBmp(file));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.size()));
}
BENCHMARK(BM_ReadBmp24)->Unit(benchmark::kMillisecond);

void BM_ReadBmpRle8(benchmark::State& state) {
  auto file = rle8(1024, 1024);
  for (auto _ : state) benchmark::DoNotOptimize(bitmap::readBmp(file));
}
BENCHMARK(BM_ReadBmpRle8)->Unit(benchmark::kMillisecond);

void BM_WriteBmp32(benchmark::State& state) {
  Bitmap b = noise(1024, 1024, PixelFormat::Bit32);
  for (auto _ : state) benchmark::DoNotOptimize(bitmap::writeBmp(b));
}
BENCHMARK(BM_WriteBmp32)->Unit(benchmark::kMillisecond);

void BM_Convert16To32(benchmark::State& state) {
  Bitmap src = noise(1024, 1024, PixelFormat::Bit16);
  for (auto _ : state) {
    // A fresh copy on each pass, so every pass converts from 16-bit; the copy's cost is part of
    // the time.
    Bitmap b = src;
    b.setPixelFormat(PixelFormat::Bit32);
    benchmark::DoNotOptimize(b.bits().data());
  }
}
BENCHMARK(BM_Convert16To32)->Unit(benchmark::kMillisecond);

void BM_Convert32To8(benchmark::State& state) {
  Bitmap src = noise(512, 512, PixelFormat::Bit32);
  for (auto _ : state) {
    Bitmap b = src;
    b.setPixelFormat(PixelFormat::Bit8);
    benchmark::DoNotOptimize(b.bits().data());
  }
}
BENCHMARK(BM_Convert32To8)->Unit(benchmark::kMillisecond);

// The import's size fix-up: a 1000 x 1000 picture stretched to 1024 x 1024.
void BM_StretchDraw24To32(benchmark::State& state) {
  Bitmap src = noise(1000, 1000, PixelFormat::Bit24);
  Bitmap dst(1024, 1024, PixelFormat::Bit32);
  for (auto _ : state) {
    dst.stretchDraw(0, 0, 1024, 1024, src);
    benchmark::DoNotOptimize(dst.bits().data());
  }
}
BENCHMARK(BM_StretchDraw24To32)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

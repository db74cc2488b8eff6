// Import of a 2048 x 2048 32-bit TGA into a DXT3 texture and export of a
// 4096 x 4096 texture as PNG, with the steps they are made of, so that the
// time of each step shows where the whole goes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/bitmap/bmp.h"
#include "platform/stream/file_io.h"
#include "tests/support/scripted_dialogs.h"
#include "texeditor/imageio/dxt_compress.h"
#include "texeditor/imageio/flip_image.h"
#include "texeditor/imageio/image_export.h"
#include "texeditor/imageio/image_import.h"
#include "texeditor/imageio/png_file.h"
#include "texeditor/imageio/tga_reader.h"
#include "texeditor/imaging/temp_dir.h"

namespace {

// A texture photo-like enough for the compressors: smooth gradients with a
// little noise, and an alpha ramp.
std::unique_ptr<txd::Ttxdimagepack> makeTexture(int size, std::uint8_t dxt) {
  auto t = std::make_unique<txd::Ttxdimagepack>();
  t->bitmap = bitmap::Bitmap(size, size, bitmap::PixelFormat::Bit32);
  t->hasalpha = 1;
  t->dxt = dxt;
  std::uint32_t seed = 12345;
  // row[0] and row[1] ramp across x and y with 0 to 7 added from the generator's top three bits,
  // and row[2] ramps along the diagonal. row[3] is 255 on the left half and ramps down the rows on
  // the right: at size 2048, y = 1024 gives 127.
  for (int y = 0; y < size; ++y) {
    std::uint8_t* row = t->bitmap.scanLine(y);
    for (int x = 0; x < size; ++x, row += 4) {
      seed = seed * 1664525u + 1013904223u;
      const int noise = static_cast<int>(seed >> 29);
      row[0] = static_cast<std::uint8_t>(x * 255 / size + noise);
      row[1] = static_cast<std::uint8_t>(y * 255 / size + noise);
      row[2] = static_cast<std::uint8_t>((x + y) * 127 / size);
      row[3] = static_cast<std::uint8_t>(x < size / 2 ? 255 : y * 255 / size);
    }
  }
  return t;
}

struct Files {
  Files() {
    dir = imaging::gettempdir() + "imageio-bench/";
    std::filesystem::create_directories(dir);
    auto t = makeTexture(2048, 3);
    tga = dir + "big.tga";
    imageio::exporttga(*t, tga);
  }
  dialogs::InstalledOkDialogs reports;  // none are expected
  std::string dir, tga;
};

// Function-local static: the folder and the TGA are made on the first call, by whichever benchmark
// comes first, and are shared after that.
Files& files() {
  static Files f;
  return f;
}

void BM_ImportTgaIntoDxt3(benchmark::State& state) {
  auto t = makeTexture(2048, 3);
  // The same texture is imported into on every pass; its dxtdata size is used after the loop so
  // the work is kept.
  for (auto _ : state) imageio::importtga(*t, files().tga);
  benchmark::DoNotOptimize(t->dxtdata.size());
}

// The steps of the import, one by one.
void BM_Step_LoadTGA_DecodeAndWriteTwoBmps(benchmark::State& state) {
  // Decoding plus writing the two BMP files that the import reads back, test.bmp and testa.bmp.
  for (auto _ : state) imageio::LoadTGA(files().tga, files().dir + "test.bmp", true);
}

// LoadTGA without the files: decoding and building the two pictures.
void BM_Step_DecodeTgaAndBuildPictures(benchmark::State& state) {
  // The file is read once, so only decoding and building the pictures are timed. tgapicture is
  // called with false and then with true, which gives the two pictures.
  const std::vector<std::uint8_t> bytes = stream::readFile(files().tga);
  for (auto _ : state) {
    auto image = imageio::decodetga(bytes, files().tga);
    benchmark::DoNotOptimize(imageio::tgapicture(*image, false).bits().data());
    benchmark::DoNotOptimize(imageio::tgapicture(*image, true).bits().data());
  }
}

void BM_Step_ImportBmpColourAndAlpha(benchmark::State& state) {
  // Run once, before the loop, to leave test.bmp and testa.bmp on disk for the loop to read.
  imageio::LoadTGA(files().tga, files().dir + "test.bmp", true);
  auto t = makeTexture(2048, 0);
  for (auto _ : state) {
    imageio::importbmp(*t, files().dir + "test.bmp", 0);
    imageio::importbmp(*t, files().dir + "testa.bmp", 1);
  }
}

void BM_Step_FlipOnly(benchmark::State& state) {
  auto t = makeTexture(2048, 0);
  // Flipping the same texture again only alternates its orientation, so every pass does the same
  // work.
  for (auto _ : state) imageio::flipimage(*t);
}

void BM_Step_CompressDxt3(benchmark::State& state) {
  auto t = makeTexture(2048, 3);
  // Compresses the whole 2048 x 2048 bitmap into t's dxtdata on each pass.
  for (auto _ : state) imageio::compressdxtimage(1, 3, t->bitmap, t->dxtdata);
}

void BM_ExportPng4096(benchmark::State& state) {
  auto t = makeTexture(4096, 0);
  const std::string path = files().dir + "big.png";
  for (auto _ : state) imageio::exportpng(*t, path);
  // The size of the file that the last pass wrote.
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}

void BM_Step_PngEncodeInMemory4096(benchmark::State& state) {
  const int size = 4096;
  // The bitmap's bytes are copied into a plain buffer of 4096 x 4096 x 4 = 67,108,864 bytes, so
  // only encoding in memory is timed and no file is written.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4);
  auto t = makeTexture(size, 0);
  std::copy(t->bitmap.bits().begin(), t->bitmap.bits().end(), rgba.begin());
  for (auto _ : state) benchmark::DoNotOptimize(imageio::writePng(size, size, rgba).size());
}

// Five repetitions, reporting only aggregates. The macro yields the builder, so a use can append
// more, as Iterations(1) does for the two 4096 PNG cases, which then run once per repetition.
#define IMAGEIO_BENCH(fn) BENCHMARK(fn)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)
IMAGEIO_BENCH(BM_ImportTgaIntoDxt3);
IMAGEIO_BENCH(BM_Step_LoadTGA_DecodeAndWriteTwoBmps);
IMAGEIO_BENCH(BM_Step_DecodeTgaAndBuildPictures);
IMAGEIO_BENCH(BM_Step_ImportBmpColourAndAlpha);
IMAGEIO_BENCH(BM_Step_FlipOnly);
IMAGEIO_BENCH(BM_Step_CompressDxt3);
IMAGEIO_BENCH(BM_ExportPng4096)->Iterations(1);
IMAGEIO_BENCH(BM_Step_PngEncodeInMemory4096)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

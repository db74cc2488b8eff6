// Load and save of a file the size of the game's largest text file (1,000
// tables, 45,000 entries, values of 10-60 bytes), against the floor of
// reading the same bytes into memory and writing them out again.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "platform/stream/file_io.h"
#include "platform/stream/memory_stream.h"
#include "textedit/gxt/gxt_model.h"

namespace {

const std::string& benchFile() {
  static const std::string path = [] {
    std::string p = (std::filesystem::temp_directory_path() / "bench_gxt_large.gxt").string();
    std::mt19937 rng(42);
    gxt::TGXTFile f;
    int entry = 0;
    for (int t = 0; t < 1000; ++t) {
      gxt::TGXTTable* table = f.AddTable("T" + std::to_string(t));
      for (int i = 0; i < 45; ++i, ++entry) {
        std::string value(10 + rng() % 51, ' ');
        for (char& c : value) c = static_cast<char>('A' + rng() % 58);
        table->AddEntry("E" + std::to_string(entry), value);
      }
    }
    f.SaveToFile(p);
    return p;
  }();
  return path;
}

void BM_FloorReadFile(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(stream::readFile(benchFile()));
  state.SetBytesProcessed(state.iterations() * std::filesystem::file_size(benchFile()));
}

void BM_LoadFile(benchmark::State& state) {
  for (auto _ : state) {
    gxt::TGXTFile f;
    f.LoadFromFile(benchFile());
    benchmark::DoNotOptimize(f.Count());
  }
  state.SetBytesProcessed(state.iterations() * std::filesystem::file_size(benchFile()));
}

void BM_FloorWriteFile(benchmark::State& state) {
  auto bytes = stream::readFile(benchFile());
  std::string out = benchFile() + ".out";
  for (auto _ : state) stream::writeFileAtomic(out, bytes);
}

void BM_SaveFile(benchmark::State& state) {
  gxt::TGXTFile f;
  f.LoadFromFile(benchFile());
  std::string out = benchFile() + ".out";
  for (auto _ : state) f.SaveToFile(out);
}

// The same without the file system: parsing and serialising alone.
void BM_FloorCopyInMemory(benchmark::State& state) {
  auto bytes = stream::readFile(benchFile());
  for (auto _ : state) {
    std::vector<std::uint8_t> copy(bytes);
    benchmark::DoNotOptimize(copy.data());
  }
}

void BM_LoadFromMemory(benchmark::State& state) {
  auto bytes = stream::readFile(benchFile());
  for (auto _ : state) {
    stream::MemoryStream s(bytes);
    gxt::TGXTFile f;
    f.LoadFromStream(s);
    benchmark::DoNotOptimize(f.Count());
  }
}

void BM_SaveToMemory(benchmark::State& state) {
  gxt::TGXTFile f;
  f.LoadFromFile(benchFile());
  for (auto _ : state) {
    stream::MemoryStream s;
    f.SaveToStream(s);
    benchmark::DoNotOptimize(s.data().data());
  }
}

}  // namespace

BENCHMARK(BM_FloorReadFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorWriteFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorCopyInMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFromMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveToMemory)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

// IMG archive library: opening a large directory and fetching every record;
// replacing one entry of a 1 GB (sparse) archive, counting the bytes the
// process writes (wchar of /proc/self/io), which must stay near the entry's
// size plus one directory, never the archive's.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/support/temp_folder.h"
#include "tests/texeditor/archive/img_builder.h"
#include "texeditor/archive/img_library.h"

namespace {

namespace fs = std::filesystem;

// A v1 archive of `count` entries of `sectors` each; the data file is sparse.
void writeSparseV1(const std::string& base, int count, std::uint32_t sectors) {
  std::vector<std::uint8_t> dir;
  for (int i = 0; i < count; ++i)
    imgtest::putEntry(dir, static_cast<std::uint32_t>(i) * sectors, sectors, "entry" + std::to_string(i) + ".txd");
  imgtest::writeBytes(base + ".dir", dir);
  imgtest::writeBytes(base + ".img", {});
  fs::resize_file(base + ".img", std::uint64_t{static_cast<std::uint32_t>(count)} * sectors * imgtest::kSector);
}

long long bytesWritten() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long long value = 0;
  while (io >> key >> value)
    if (key == "wchar:") return value;
  return -1;
}

void BM_LoadDirectoryAndFetchEveryRecord(benchmark::State& state) {
  std::string dir = benchtools::makeTempFolder("bench-img");
  const int count = static_cast<int>(state.range(0));
  bool v2 = state.range(1) != 0;
  if (v2) {
    std::vector<imgtest::Item> items(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) items[i] = {"entry" + std::to_string(i) + ".txd", {1, 2, 3}};
    imgtest::writeV2(dir + "/gta3.img", items, items.size());
  } else {
    writeSparseV1(dir + "/gta3", count, 1);
  }
  ::sync();  // measure an archive at rest, not one still being written back
  archive::ImgLibrary lib;
  for (auto _ : state) {
    lib.loadImg(dir + "/gta3.dir");
    std::uint64_t sum = 0;
    for (int i = 0, n = lib.fileCount(); i < n; ++i) sum += lib.getThisFile(i).size;
    benchmark::DoNotOptimize(sum);
  }
  if (lib.fileCount() != count) state.SkipWithError("archive did not open");
  state.SetLabel(v2 ? "version 2" : "version 1");
  fs::remove_all(dir);
}
BENCHMARK(BM_LoadDirectoryAndFetchEveryRecord)->Args({16000, 0})->Args({16000, 1})->Unit(benchmark::kMillisecond);

void BM_ReplaceOneEntryOf1GBArchive(benchmark::State& state) {
  std::string dir = benchtools::makeTempFolder("bench-img");
  writeSparseV1(dir + "/gta3", 1024, 512);  // 1024 entries of 1 MB: 1 GB
  std::string sources[2] = {dir + "/a.txd", dir + "/b.txd"};
  imgtest::writeBytes(sources[0], imgtest::pattern(200 * 1024, 1));
  imgtest::writeBytes(sources[1], imgtest::pattern(180 * 1024, 2));
  archive::ImgLibrary lib;
  lib.loadImg(dir + "/gta3.dir");
  long long written = 0;
  int n = 0;
  for (auto _ : state) {
    long long before = bytesWritten();
    lib.replaceFile(500, sources[n++ % 2]);
    written += bytesWritten() - before;
  }
  state.counters["bytes_written_per_replace"] = static_cast<double>(written) / n;
  state.counters["archive_growth_bytes"] =
      static_cast<double>(fs::file_size(dir + "/gta3.img")) - 1024.0 * 512 * imgtest::kSector;
  fs::remove_all(dir);
}
BENCHMARK(BM_ReplaceOneEntryOf1GBArchive)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

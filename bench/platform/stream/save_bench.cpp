// The atomic save of a whole file (1 MB and 50 MB, as texture dictionaries
// and IMG archives come) against the least an atomic save can do: write a
// new file beside the target, flush it and rename it over the target; and
// the same save with its bytes made as they are written (a producer), which
// never holds the whole file in memory.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bench/support/median_reporter.h"
#include "bench/support/temp_folder.h"
#include "platform/stream/file_io.h"
#include "platform/stream/file_system.h"
#include "platform/stream/temporaries.h"

namespace {

std::vector<std::uint8_t> contents(std::size_t size) {
  std::vector<std::uint8_t> v(size);
  std::uint32_t s = 12345;
  for (auto& b : v) {
    s = s * 1664525u + 1013904223u;
    b = static_cast<std::uint8_t>(s >> 24);
  }
  return v;
}

// A folder with the target and `others` further files, as a game's folder of
// models holds them; removed at the end.
struct Folder {
  explicit Folder(int others) : path(benchtools::makeTempFolder("save-bench")) {
    for (int i = 0; i < others; ++i) std::ofstream(path + "/model" + std::to_string(i) + ".dff") << i;
  }
  ~Folder() { std::filesystem::remove_all(path); }
  std::string path;
};

// A file system without unnamed files (vfat, exFAT, NTFS).
class NoUnnamedFiles : public stream::FileSystem {
 public:
  NoUnnamedFiles() { stream::setFileSystem(this); }
  ~NoUnnamedFiles() override { stream::setFileSystem(nullptr); }
  int openUnnamed(const char*, mode_t) override {
    errno = EOPNOTSUPP;
    return -1;
  }
};

// Args: megabytes, other files in the folder, unnamed files (1) or not (0).
void BM_Save(benchmark::State& state) {
  const auto bytes = contents(static_cast<std::size_t>(state.range(0)) << 20);
  Folder folder(static_cast<int>(state.range(1)));
  const std::string target = folder.path + "/a.txd";
  stream::writeFileAtomic(target, bytes);
  std::optional<NoUnnamedFiles> noUnnamed;
  if (state.range(2) == 0) noUnnamed.emplace();
  for (auto _ : state) stream::writeFileAtomic(target, bytes);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

// The bytes made in pieces of 64 KiB as the save writes them, as the
// dictionary writer hands over one texture after another.
void BM_SaveProduced(benchmark::State& state) {
  const std::size_t size = static_cast<std::size_t>(state.range(0)) << 20;
  Folder folder(static_cast<int>(state.range(1)));
  const std::string target = folder.path + "/a.txd";
  const auto produce = [size](stream::ByteSink& sink) {
    std::vector<std::uint8_t> piece(65536);
    std::uint32_t s = 12345;
    for (std::size_t done = 0; done < size; done += piece.size()) {
      for (auto& b : piece) {
        s = s * 1664525u + 1013904223u;
        b = static_cast<std::uint8_t>(s >> 24);
      }
      sink.write(std::span(piece).first(std::min(piece.size(), size - done)));
    }
  };
  stream::writeFileAtomic(target, produce);
  std::optional<NoUnnamedFiles> noUnnamed;
  if (state.range(2) == 0) noUnnamed.emplace();
  for (auto _ : state) stream::writeFileAtomic(target, produce);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}

// The floor: a new file, written, flushed and renamed over the target.
void BM_PlainReplace(benchmark::State& state) {
  const auto bytes = contents(static_cast<std::size_t>(state.range(0)) << 20);
  Folder folder(static_cast<int>(state.range(1)));
  const std::string target = folder.path + "/a.txd", temporary = folder.path + "/.a.txd.new";
  for (auto _ : state) {
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temporary.c_str(), target.c_str()) != 0)
      std::abort();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

// What each save adds for the leftovers of killed saves: a look through
// the target's folder (none there to remove).
void BM_LeftoverScan(benchmark::State& state) {
  Folder folder(static_cast<int>(state.range(0)));
  for (auto _ : state) stream::removeLeftoverTemporaries(folder.path, ".a.txd.tmp-");
}
BENCHMARK(BM_LeftoverScan)->ArgName("others")->Arg(0)->Arg(10000)->Repetitions(7)->ReportAggregatesOnly(true)->Unit(
    benchmark::kMillisecond);

void sizes(benchmark::internal::Benchmark* b, bool unnamedChoice) {
  b->ArgNames({"mb", "others", "unnamed"});
  for (int unnamed : unnamedChoice ? std::vector<int>{1, 0} : std::vector<int>{1}) {
    b->Args({1, 0, unnamed});
    b->Args({1, 10000, unnamed});
    b->Args({50, 0, unnamed});
  }
  b->Repetitions(7)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMillisecond);
}

// 100 MB, a large archive, for the bytes and the producer alike.
void large(benchmark::internal::Benchmark* b) {
  b->ArgNames({"mb", "others", "unnamed"});
  b->Args({100, 0, 1});
  b->Repetitions(7)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Save)->Apply([](benchmark::internal::Benchmark* b) { sizes(b, true); });
BENCHMARK(BM_Save)->Apply(large);
BENCHMARK(BM_SaveProduced)->Apply([](benchmark::internal::Benchmark* b) { sizes(b, true); });
BENCHMARK(BM_SaveProduced)->Apply(large);
BENCHMARK(BM_PlainReplace)->Apply([](benchmark::internal::Benchmark* b) { sizes(b, false); });

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchtools::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const std::string suffix = "/repeats:7/real_time";
  reporter.printRatios({{"BM_Save/mb:1/others:0/unnamed:1", "BM_PlainReplace/mb:1/others:0/unnamed:1"},
                        {"BM_Save/mb:1/others:10000/unnamed:1", "BM_PlainReplace/mb:1/others:10000/unnamed:1"},
                        {"BM_Save/mb:50/others:0/unnamed:1", "BM_PlainReplace/mb:50/others:0/unnamed:1"},
                        {"BM_Save/mb:1/others:0/unnamed:0", "BM_PlainReplace/mb:1/others:0/unnamed:1"},
                        {"BM_Save/mb:1/others:10000/unnamed:0", "BM_PlainReplace/mb:1/others:10000/unnamed:1"},
                        {"BM_Save/mb:50/others:0/unnamed:0", "BM_PlainReplace/mb:50/others:0/unnamed:1"},
                        {"BM_SaveProduced/mb:1/others:0/unnamed:1", "BM_Save/mb:1/others:0/unnamed:1"},
                        {"BM_SaveProduced/mb:50/others:0/unnamed:1", "BM_Save/mb:50/others:0/unnamed:1"},
                        {"BM_SaveProduced/mb:50/others:0/unnamed:0", "BM_Save/mb:50/others:0/unnamed:0"},
                        {"BM_SaveProduced/mb:100/others:0/unnamed:1", "BM_Save/mb:100/others:0/unnamed:1"}},
                       suffix);
  benchmark::Shutdown();
  return 0;
}

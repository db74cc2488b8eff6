// Changing a version 2 archive. The adds: 1,000 adds into one of 100,000
// entries against 1,000 into one of 1,000 (the cost of an add must not grow
// with the archive), and 2,000, 4,000 and 8,000 adds into an empty one (the
// time should double, not more). The adds are timed alone, and once more
// with the one directory write that follows them, as the panel's Add does.
//
// The archives: entries of 1 to 4 sectors, a gap of 1 to 3 sectors after
// every 50th, the directory area exactly full, so the added 2-sector files
// fill gaps first and the directory has to grow.
//
// Single changes of a San Andreas sized archive (16,000 entries), each with
// its directory write: a rename, which rewrites one entry, a delete near the
// start, which rewrites nearly all of them, and a replace.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bench/support/median_reporter.h"
#include "bench/support/temp_folder.h"
#include "platform/arkwell/arkwell.h"
#include "tests/texeditor/archive/img_builder.h"

namespace {

namespace fs = std::filesystem;

// The gaps are written, as in a real archive: only the entries' data is a
// hole in the file, and filling a gap allocates nothing.
void writeSparseV2(const std::string& path, int count) {
  std::vector<std::uint8_t> img{'V', 'E', 'R', '2'};
  imgtest::putU32(img, static_cast<std::uint32_t>(count));
  std::uint32_t at = imgtest::sectors(8 + std::size_t(count) * 32);
  std::vector<std::pair<std::uint32_t, std::uint32_t>> gaps;
  for (int i = 0; i < count; ++i) {
    const std::uint32_t size = 1 + static_cast<std::uint32_t>(i % 4);
    imgtest::putEntry(img, at, size, "entry" + std::to_string(i) + ".txd");
    at += size;
    if (i % 50 == 49) {
      gaps.push_back({at, 1 + static_cast<std::uint32_t>(i / 50 % 3)});
      at += gaps.back().second;
    }
  }
  imgtest::writeBytes(path, img);
  fs::resize_file(path, std::uint64_t{at} * imgtest::kSector);
  const int fd = ::open(path.c_str(), O_WRONLY);
  if (fd < 0) std::abort();
  const std::vector<std::uint8_t> zeros(3 * imgtest::kSector);
  for (const auto& [offset, size] : gaps)
    if (::pwrite(fd, zeros.data(), size * imgtest::kSector, off_t{offset} * off_t{imgtest::kSector}) < 0) std::abort();
  // On disk before the timing starts, so that the directory write's flush
  // does not carry the building of the archive.
  if (::fsync(fd) != 0) std::abort();
  ::close(fd);
}

int g_reports = 0;
void countReport(const char* message, void*) {
  if (g_reports++ == 0) std::fprintf(stderr, "arkwell: %s\n", message);
}

// A folder with the archive's path and a file to add, reports counted while
// it lasts.
struct Workspace {
  Workspace() {
    imgtest::writeBytes(source, imgtest::pattern(3000, 1));
    g_reports = 0;
    IMGSetReportHook(&countReport, nullptr);
  }
  ~Workspace() {
    IMGSetReportHook(nullptr, nullptr);
    fs::remove_all(dir);
  }
  const std::string dir = benchtools::makeTempFolder("bench-arkwell");
  const std::string img = dir + "/gta3.img", source = dir + "/car.dff";
};

// range(0): entries before, range(1): adds; range(2): whether the directory
// write is timed too.
void BM_Adds(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0)), adds = static_cast<int>(state.range(1));
  const bool timeDirectory = state.range(2) != 0;
  const Workspace w;
  const std::string &img = w.img, &source = w.source;
  for (auto _ : state) {
    state.PauseTiming();
    writeSparseV2(img, entries);
    IMGLoadImg(img.c_str());
    state.ResumeTiming();
    for (int i = 0; i < adds; ++i) IMGAddFile(source.c_str());
    if (!timeDirectory) state.PauseTiming();
    IMGReDoDir();
    if (!timeDirectory) state.ResumeTiming();
  }
  IMGLoadImg(img.c_str());
  if (g_reports != 0 || IMGFileCount() != entries + adds) state.SkipWithError("the adds did not reach the archive");
}

// range(0): 0 rename, 1 delete (of entry 2), 2 replace.
void BM_OneChange(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  const Workspace w;
  const std::string &img = w.img, &source = w.source;
  for (auto _ : state) {
    state.PauseTiming();
    writeSparseV2(img, 16000);
    IMGLoadImg(img.c_str());
    TImgEntry e{};
    IMGGetThisFile(&e, 100);
    e.name[0] = 'x';
    state.ResumeTiming();
    if (kind == 0) {
      IMGSetThisFile(100, &e);
    } else if (kind == 1) {
      IMGRemoveFile(2);
      IMGReDoDir();
    } else {
      IMGReplaceFile(100, source.c_str(), 0);
    }
  }
  if (g_reports != 0) state.SkipWithError("the change failed");
}

BENCHMARK(BM_OneChange)
    ->ArgNames({"kind"})
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_Adds)
    ->ArgNames({"entries", "adds", "dir"})
    ->Args({1000, 1000, 0})
    ->Args({100000, 1000, 0})
    ->Args({1000, 1000, 1})
    ->Args({100000, 1000, 1})
    ->Args({0, 2000, 0})
    ->Args({0, 4000, 0})
    ->Args({0, 8000, 0})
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
  const std::string suffix = "/iterations:1/repeats:5/real_time";
  reporter.printRatios({{"BM_Adds/entries:100000/adds:1000/dir:0", "BM_Adds/entries:1000/adds:1000/dir:0"},
                        {"BM_Adds/entries:100000/adds:1000/dir:1", "BM_Adds/entries:1000/adds:1000/dir:1"},
                        {"BM_Adds/entries:0/adds:4000/dir:0", "BM_Adds/entries:0/adds:2000/dir:0"},
                        {"BM_Adds/entries:0/adds:8000/dir:0", "BM_Adds/entries:0/adds:4000/dir:0"}},
                       suffix);
  benchmark::Shutdown();
  return 0;
}

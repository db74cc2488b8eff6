// String List Match, the names file cleaning and Find Name on a generated file
// the size of the game's largest text file (1,000 tables, 45,000 entries),
// named from a list of 200,000 candidate lines (every entry's name among
// 155,000 that match nothing). The match runs at that size and at twice it;
// the ratio of the two medians shows whether the cost grows with lines plus
// entries (about 2) or with their product (about 4).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/textedit/ui/model_fixture.h"
#include "textedit/gxt/gxt_model.h"
#include "textedit/gxt/gxt_names.h"
#include "textedit/ui/find_logic.h"
#include "textedit/ui/names_ini.h"
#include "textedit/ui/remembered_names.h"
#include "textedit/ui/string_match.h"

namespace {

std::string entryName(int i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "E%07d", i);
  return buf;
}

// A model as read from a file: entries named by their hash only.
std::unique_ptr<gxt::TGXTFile> makeFile(int tables, int perTable) {
  std::vector<TableSpec> specs(static_cast<std::size_t>(tables));
  int entry = 0;
  for (int t = 0; t < tables; ++t) {
    specs[static_cast<std::size_t>(t)].name = "T" + std::to_string(t);
    for (int i = 0; i < perTable; ++i) specs[static_cast<std::size_t>(t)].entries.push_back(entryName(entry++));
  }
  return makeModel(specs);
}

std::vector<std::string> makeLines(int entries, int lines) {
  std::vector<std::string> out;
  out.reserve(static_cast<std::size_t>(lines));
  for (int i = 0; i < entries; ++i) out.push_back(std::string(2, ' ').append(entryName(i)));
  for (int i = entries; i < lines; ++i) out.push_back("X" + std::to_string(i));
  std::shuffle(out.begin(), out.end(), std::mt19937(7));
  return out;
}

// scale 1: 1,000 tables of 45 entries and 200,000 lines; scale 2 doubles both.
void BM_StringListMatch(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  const std::vector<std::string> lines = makeLines(45000 * scale, 200000 * scale);
  for (auto _ : state) {
    state.PauseTiming();
    auto file = makeFile(1000 * scale, 45);
    auto names = std::make_unique<quillet::TNamesIni>("");
    state.ResumeTiming();
    auto left = quillet::MatchStringList(
        *file, lines, [](int) {},
        [&](gxt::TGXTTable& t, gxt::TGXTEntry& e) { quillet::StoreName(*names, t.Name(), e.Name(), e.Hash()); });
    benchmark::DoNotOptimize(left.data());
    // Freeing the model and the names belongs to closing the file, not to the match.
    state.PauseTiming();
    names.reset();
    file.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StringListMatch)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Opening with a names file that names every entry.
void BM_ApplyRememberedNames(benchmark::State& state) {
  quillet::TNamesIni full("");
  int i = 0;
  for (int t = 0; t < 1000; ++t)
    for (int e = 0; e < 45; ++e, ++i)
      quillet::StoreName(full, "T" + std::to_string(t), entryName(i), gxt::EntryHash(entryName(i)));
  const std::string text = full.GetText();
  for (auto _ : state) {
    state.PauseTiming();
    auto file = makeFile(1000, 45);
    quillet::TNamesIni names("");
    names.SetText(text);
    state.ResumeTiming();
    quillet::ApplyRememberedNames(*file, names);
  }
}
BENCHMARK(BM_ApplyRememberedNames)->Unit(benchmark::kMillisecond);

// A name in no table: the walk visits all 1,000 tables.
void BM_FindNameAllTables(benchmark::State& state) {
  auto file = makeFile(1000, 45);
  std::vector<gxt::TGXTTable*> rows;
  for (int t = 0; t < file->Count(); ++t) rows.push_back(file->Tables(t));
  for (auto _ : state) {
    auto hit = quillet::FindInTables(rows, std::nullopt, true, quillet::NameCandidate("NOSUCHNM"), nullptr);
    benchmark::DoNotOptimize(hit);
  }
}
BENCHMARK(BM_FindNameAllTables)->Unit(benchmark::kMicrosecond);

// Keeps the medians of the repeated runs, for the growth ratio.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
        medians[r.run_name.str()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> medians;
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  std::string reps = "--benchmark_repetitions=7";
  bool hasReps = std::any_of(args.begin(), args.end(), [](const char* a) {
    return std::string(a).rfind("--benchmark_repetitions", 0) == 0;
  });
  if (!hasReps) args.push_back(reps.data());
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto one = reporter.medians.find("BM_StringListMatch/1");
  auto two = reporter.medians.find("BM_StringListMatch/2");
  if (one != reporter.medians.end() && two != reporter.medians.end() && one->second > 0)
    std::printf("String List Match growth at twice the lines and entries: %.2fx (2 = linear, 4 = product)\n",
                two->second / one->second);
  benchmark::Shutdown();
  return 0;
}

#pragma once
// A console reporter that also keeps the median real and CPU times of each
// benchmark (in the benchmark's own time unit), so a program can print ratios
// between them after the run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace benchtools {

class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Aggregate || r.aggregate_name != "median") continue;
      // The name without its "_median" ending.
      std::string name = r.benchmark_name();
      name.resize(name.size() - std::string("_median").size());
      medians[name] = {r.GetAdjustedRealTime(), r.GetAdjustedCPUTime()};
    }
  }
  struct Times {
    double real = 0, cpu = 0;
  };
  Times median(const std::string& name) const {
    auto it = medians.find(name);
    return it == medians.end() ? Times{} : it->second;
  }
  std::map<std::string, Times> medians;

  // Prints "medians: ours, floor, ratio" for each pair of benchmarks run with
  // `suffix` (for example "/repeats:9/real_time") that both have a median.
  void printRatios(const std::vector<std::pair<const char*, const char*>>& pairs, const std::string& suffix) const {
    for (const auto& [ours, floor] : pairs) {
      const double a = median(ours + suffix).real, b = median(floor + suffix).real;
      if (a > 0 && b > 0) std::printf("medians: %s %.1f ms, %s %.1f ms, ratio %.2f\n", ours, a, floor, b, a / b);
    }
  }
};

}  // namespace benchtools

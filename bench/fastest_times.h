// A console reporter that also keeps each benchmark's fastest CPU time per
// iteration, so that a bench can end with its summary lines (ours beside
// the other library, a frame against its target).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace bench {

class FastestTimes : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.iterations <= 0 || run.run_type != Run::RT_Iteration) continue;
      auto [at, added] = times_.emplace(run.run_name.str(), run.GetAdjustedCPUTime());
      if (!added) at->second = std::min(at->second, run.GetAdjustedCPUTime());
    }
    ConsoleReporter::ReportRuns(runs);
  }
  // In the benchmark's own unit; -1 when it did not run.
  double Time(const std::string& name) const {
    auto at = times_.find(name);
    return at != times_.end() ? at->second : -1.0;
  }

 private:
  std::map<std::string, double> times_;
};

// The benchmarks of the command line, then the summary.
inline int RunBenchmarks(int argc, char** argv, const std::function<void(const FastestTimes&)>& summary) {
  benchmark::Initialize(&argc, argv);
  FastestTimes reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  summary(reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench

// The benchmarks' main: Google Benchmark's console table, then one line per
// declared ratio, computed from the CPU time per iteration.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <utility>
#include <vector>

#include "ratio_report.h"

namespace velmora::bench {
namespace {

std::vector<std::pair<std::string, std::string>>& Ratios() {
  static std::vector<std::pair<std::string, std::string>> ratios;
  return ratios;
}

double Seconds(const benchmark::BenchmarkReporter::Run& run) {
  return run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
}

// The console table, keeping each benchmark's time: its median when it was
// repeated, else its one run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const std::string name =
          run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
        medians_[name] = Seconds(run);
      else if (run.run_type == Run::RT_Iteration && run.repetitions <= 1)
        medians_[name] = Seconds(run);
    }
  }

  void PrintRatios() const {
    std::printf("\n");
    for (const auto& [subject, yardstick] : Ratios()) {
      const auto a = medians_.find(subject), b = medians_.find(yardstick);
      if (a == medians_.end() || b == medians_.end()) continue;
      std::printf("ratio %-28s / %-32s %6.2f\n", subject.c_str(), yardstick.c_str(), a->second / b->second);
    }
  }

 private:
  std::map<std::string, double> medians_;
};

}  // namespace

bool DeclareRatio(std::string subject, std::string yardstick) {
  Ratios().emplace_back(std::move(subject), std::move(yardstick));
  return true;
}

}  // namespace velmora::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  velmora::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}

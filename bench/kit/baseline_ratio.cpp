// The ratio reporter: the library's output as usual, the median of every case kept from
// the aggregates the library computes over all repetitions, and the comparisons printed
// at the end from those medians only.
#include "baseline_ratio.h"

#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace bench {
namespace {

// The defaults added to the command line when it does not set them.
struct DefaultFlag {
  const char* name;
  std::string value;
};
const DefaultFlag kDefaults[] = {
    {"--benchmark_repetitions", std::to_string(kRepetitions)},
    {"--benchmark_min_warmup_time", std::to_string(kWarmUpSeconds)},
    {"--benchmark_display_aggregates_only", "true"},
    // Repetitions of all cases run in a mixed order, so that a change of load on the machine
    // weighs on a case and its baseline alike.
    {"--benchmark_enable_random_interleaving", "true"},
};

// A case's median over its repetitions.
struct Median {
  double cpu_seconds = 0;
  double wall_seconds = 0;
  double bytes_per_second = 0;  // 0 when the case counts no bytes
  int64_t repetitions = 0;
};

// Hands everything on to the library's own display reporter (which follows the command
// line's format and colour flags) and keeps the medians.
class RatioReporter : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context& context) override { return display_->ReportContext(context); }
  void Finalize() override { display_->Finalize(); }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median" || run.error_occurred) continue;
      Median& median = medians_[run.run_name.function_name];
      median.cpu_seconds = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      median.wall_seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      median.repetitions = run.repetitions;
      if (auto bytes = run.counters.find("bytes_per_second"); bytes != run.counters.end())
        median.bytes_per_second = bytes->second.value;
    }
    display_->ReportRuns(runs);
  }

  const Median* Find(const std::string& name) const {
    auto found = medians_.find(name);
    return found == medians_.end() ? nullptr : &found->second;
  }

 private:
  benchmark::BenchmarkReporter* display_ = benchmark::CreateDefaultDisplayReporter();  // the library's
  std::map<std::string, Median> medians_;
};

std::string TimeText(double seconds) {
  char text[32];
  if (seconds >= 1e-3) std::snprintf(text, sizeof text, "%.3f ms", seconds * 1e3);
  else if (seconds >= 1e-6) std::snprintf(text, sizeof text, "%.3f us", seconds * 1e6);
  else std::snprintf(text, sizeof text, "%.2f ns", seconds * 1e9);
  return text;
}

std::string Throughput(const Median& median) {
  if (median.bytes_per_second <= 0) return "";
  char text[32];
  std::snprintf(text, sizeof text, ", %.1f MB/s", median.bytes_per_second / 1e6);
  return text;
}

// "goal ...: met" or "goal ...: NOT MET", from the medians; empty without a goal.
std::string GoalVerdict(const Goal& goal, double ratio, const Median& measured) {
  char text[96];
  switch (goal.kind) {
    case Goal::Kind::None:
      return "";
    case Goal::Kind::RatioAtMost:
      std::snprintf(text, sizeof text, "  goal: ratio at most %.2f: %s", goal.limit,
                    ratio <= goal.limit ? "met" : "NOT MET");
      return text;
    case Goal::Kind::MegabytesPerSecondAtLeast:
      std::snprintf(text, sizeof text, "  goal: at least %.1f MB/s: %s", goal.limit,
                    measured.bytes_per_second / 1e6 >= goal.limit ? "met" : "NOT MET");
      return text;
  }
  return "";
}

void PrintComparison(const RatioReporter& reporter, const Comparison& comparison) {
  const Median* measured = reporter.Find(comparison.measured);
  const Median* baseline = reporter.Find(comparison.baseline);
  if (!measured && !baseline) return;  // filtered out
  auto seconds = [&](const Median& median) { return comparison.wallClock ? median.wall_seconds : median.cpu_seconds; };
  if (!measured || !baseline || seconds(*baseline) <= 0) {
    std::printf("  %s / %s: not compared (both must run, with at least 2 repetitions)\n", comparison.measured,
                comparison.baseline);
    return;
  }
  const double ratio = seconds(*measured) / seconds(*baseline);
  std::printf("  %s / %s: %.2f%s  (%s%s / %s%s)%s\n", comparison.measured, comparison.baseline, ratio,
              comparison.wallClock ? " by wall clock" : "",
              TimeText(seconds(*measured)).c_str(), Throughput(*measured).c_str(),
              TimeText(seconds(*baseline)).c_str(), Throughput(*baseline).c_str(),
              GoalVerdict(comparison.goal, ratio, *measured).c_str());
}

bool HasFlag(int argc, char** argv, std::string_view name) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.substr(0, name.size()) == name && (arg.size() == name.size() || arg[name.size()] == '=')) return true;
  }
  return false;
}

}  // namespace

void Initialize(int* argc, char** argv) {
  // The library keeps pointers into argv, so the widened command line lives on.
  static std::vector<std::string> added;
  static std::vector<char*> widened;
  widened.assign(argv, argv + *argc);
  for (const DefaultFlag& flag : kDefaults) {
    if (!HasFlag(*argc, argv, flag.name)) added.push_back(std::string(flag.name) + "=" + flag.value);
  }
  for (std::string& flag : added) widened.push_back(flag.data());
  *argc = static_cast<int>(widened.size());
  widened.push_back(nullptr);
  benchmark::Initialize(argc, widened.data());
}

int RunAndCompare(std::span<const Comparison> comparisons) {
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nMeasured / baseline, from the median CPU times of all repetitions after a warm-up:\n");
  for (const Comparison& comparison : comparisons) PrintComparison(reporter, comparison);
  benchmark::Shutdown();
  return 0;
}

int Main(int argc, char** argv, std::span<const Comparison> comparisons) {
  Initialize(&argc, argv);
  return RunAndCompare(comparisons);
}

}  // namespace bench

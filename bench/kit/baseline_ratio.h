// Runs a benchmark program's cases several times after a warm-up and prints, for every
// case measured against a baseline, the ratio of their median CPU times over all
// repetitions, with the throughput when the cases count bytes, and whether its goal is met.
#pragma once
#include <benchmark/benchmark.h>

#include <span>

namespace bench {

// What every program runs with unless its command line says otherwise: the repetitions
// whose median is taken, and the warm-up before each case's measured runs (seconds).
constexpr int kRepetitions = 5;
constexpr double kWarmUpSeconds = 0.2;

// What a comparison is held to: its ratio at most a limit, or the measured case's
// throughput at least a limit in MB/s. The line of the comparison says whether it is met.
struct Goal {
  enum class Kind { None, RatioAtMost, MegabytesPerSecondAtLeast };
  Kind kind = Kind::None;
  double limit = 0;
};
constexpr Goal RatioAtMost(double limit) { return {Goal::Kind::RatioAtMost, limit}; }
constexpr Goal MegabytesPerSecondAtLeast(double limit) { return {Goal::Kind::MegabytesPerSecondAtLeast, limit}; }

// A case and the baseline it is measured against, as the cases are registered (function
// names), and its goal, if any.
struct Comparison {
  const char* measured;
  const char* baseline;
  Goal goal = {};
  // Cases that mostly wait (on the network, on other threads) compare their wall-clock
  // medians instead.
  bool wallClock = false;
};

// Program set-up and run: benchmark::Initialize with the defaults above, then the cases
// and one line per comparison. RunAndCompare answers the exit code.
void Initialize(int* argc, char** argv);
int RunAndCompare(std::span<const Comparison> comparisons);

// Both, for programs that build nothing before their cases run.
int Main(int argc, char** argv, std::span<const Comparison> comparisons);

}  // namespace bench

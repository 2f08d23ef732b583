// Runs a benchmark program's cases several times after a warm-up and prints, for every
// case measured against a baseline, the ratio of their median CPU times over all
// repetitions, with the throughput when the cases count bytes.
#pragma once
#include <benchmark/benchmark.h>

#include <span>

namespace bench {

// What every program runs with unless its command line says otherwise: the repetitions
// whose median is taken, and the warm-up before each case's measured runs (seconds).
constexpr int kRepetitions = 5;
constexpr double kWarmUpSeconds = 0.2;

// A case and the baseline it is measured against, as the cases are registered (function
// names). A ratio goal (`at_most`) is printed with whether the run met it; a goal of
// another kind (`goal`, may be null) is printed as it is written.
struct Comparison {
  const char* measured;
  const char* baseline;
  const char* goal = nullptr;
  double at_most = 0;  // 0: no ratio goal
};

// Program set-up and run: benchmark::Initialize with the defaults above, then the cases
// and one line per comparison. RunAndCompare answers the exit code.
void Initialize(int* argc, char** argv);
int RunAndCompare(std::span<const Comparison> comparisons);

// Both, for programs that build nothing before their cases run.
int Main(int argc, char** argv, std::span<const Comparison> comparisons);

}  // namespace bench

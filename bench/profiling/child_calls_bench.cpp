// Opening the child calls of a procedure that made 300,000 calls (a loop over documents
// calling its helper, each call with a line): the callees' aggregates the child-calls pane
// builds and computes, against loading the snapshot's records from its bytes.
#include <cstdlib>
#include <string>
#include <vector>

#include "baseline_ratio.h"
#include "common/ProfileResults.h"
#include "common/SnapshotContents.h"
#include "common/SnapshotFile.h"
#include "scoped_data_dir.h"

namespace {

// Prepare builds one caller with 300,000 child calls, writes it as a snapshot to a scratch
// directory and reads it back twice: as raw bytes and as loaded results. Both sit in the static
// fixture, where one benchmark takes the results to build child aggregates and the other takes the
// bytes to decode. Prepare must therefore run before either benchmark does, and main then compares
// the two with a limit of 2.0.
constexpr int kCalls = 300000;
constexpr int64_t kTicksPerSecond = 1000000000;
constexpr FunctionKey kLoop{1, 1};
constexpr FunctionKey kHelper{1, 2};

struct Fixture {
  rivov::testkit::ScopedDataDir dataDir;
  std::vector<uint8_t> bytes;
  CProfileResults results;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

ProfiledModule Record(const FunctionKey& key, const char* name) {
  ProfiledModule module;
  module.key = key;
  module.databasePath.AssignCString("apps.nsf");
  module.procedureName.AssignCString(name);
  return module;
}

void Prepare() {
  const ProfiledModule loop = Record(kLoop, "INITIALIZE"), helper = Record(kHelper, "HELPER");
  FunctionCallList calls;
  CFunctionCall& caller = calls.emplace_back(kLoop.first, kLoop.second);
  // 900,000 ticks, against 2 × 300,000 = 600,000 for the callees below, so the caller's time stays
  // above the sum of its children.
  caller.elapsed = 3 * kCalls;
  caller.children.reserve(kCalls);
  for (int call = 0; call < kCalls; ++call) {
    CFunctionCall& callee = caller.children.emplace_back(kHelper.first, kHelper.second);
    callee.elapsed = 2;
    callee.lines[1] = {1, 2};
  }
  Fixture& fixture = Shared();
  const std::string path = fixture.dataDir.File("loop.qvf");
  uint32_t error = 0;
  // The steps run left to right and stop at the first failure: the file must exist before it is
  // read as bytes and then loaded. Aborting keeps the benchmarks from timing empty input.
  if (!WriteSnapshotBytes(path.c_str(), EncodeSnapshot(kTicksPerSecond, {&loop, &helper}, calls, {})) ||
      ReadSnapshotBytes(path.c_str(), &fixture.bytes, &error) != SnapshotStatus::Ok ||
      fixture.results.LoadSnapshotFile(path.c_str()).status != SnapshotStatus::Ok)
    std::abort();
}

void BM_OpenChildCalls(benchmark::State& state) {
  const CProfileResults& results = Shared().results;
  const CAggregateTimes& loop = *results.GetAggregates().at(kLoop);
  const double loopTime = loop.selfTime + loop.childrenTime;
  for (auto _ : state) {
    // The map is rebuilt in each pass, so the time covers grouping the calls as well as computing
    // the figures.
    AggregateMap children = BuildChildAggregates(loop, results.GetFunctions());
    for (auto& [key, child] : children) child->Compute(loopTime, results.TicksPerUnit());
    // All 300,000 calls must have merged into the helper's one aggregate; any other count means
    // the timed work was not the intended work.
    if (children.at(kHelper)->calls != kCalls) std::abort();
    benchmark::DoNotOptimize(children.begin()->second->percentOfParent);
  }
}
BENCHMARK(BM_OpenChildCalls)->Unit(benchmark::kMillisecond);

void BM_DecodeSnapshotRecords(benchmark::State& state) {
  const std::vector<uint8_t>& bytes = Shared().bytes;
  for (auto _ : state) {
    SnapshotContents contents;
    if (DecodeSnapshot(bytes.data(), bytes.size(), &contents) != SnapshotStatus::Ok) std::abort();
    benchmark::DoNotOptimize(contents.calls.data());
  }
}
BENCHMARK(BM_DecodeSnapshotRecords)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::Initialize(&argc, argv);
  Prepare();
  const bench::Comparison comparisons[] = {
      {"BM_OpenChildCalls", "BM_DecodeSnapshotRecords", bench::RatioAtMost(2.0)}};
  return bench::RunAndCompare(comparisons);
}

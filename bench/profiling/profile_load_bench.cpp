// Loading a profile snapshot: 200,000 calls of 2,000 procedures (20,000 top-level calls of
// nine callees each, three lines a call) read into the result model with every aggregate,
// against reading the same file without building the model: its bytes, and every record
// read through the same checked reader into one scratch record, nothing kept.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "baseline_ratio.h"
#include "common/ProfileResults.h"
#include "common/SnapshotFile.h"
#include "common/SnapshotRecords.h"
#include "scoped_data_dir.h"

namespace {

// Prepare writes a synthetic snapshot once, and three benchmarks then read that file by its path:
// one into CProfileResults, one as plain bytes, and one through a cursor that parses the records
// and drops them. The fixture holds only the path and the scratch directory, so every timed pass
// includes reading the file. Prepare has to run before the benchmarks, since the path is empty
// until then. A read that fails aborts the run.
constexpr uint32_t kProcedures = 2000;
constexpr int kTopCalls = 20000;
constexpr int kCalleesPerCall = 9;  // 20,000 × (1 + 9) = 200,000 calls
constexpr int32_t kLinesPerCall = 3;
constexpr int64_t kTicksPerSecond = 1000000000;

// The elapsed time is split over three lines by integer division: 900 gives 300 a line, while
// 10,000 gives 3,333 a line, 9,999 in all.
CFunctionCall MakeCall(uint32_t procedure, int64_t elapsed) {
  CFunctionCall call(1, procedure);
  call.elapsed = elapsed;
  for (int32_t line = 1; line <= kLinesPerCall; ++line) call.lines[line] = {1, elapsed / kLinesPerCall};
  return call;
}

struct Fixture {
  rivov::testkit::ScopedDataDir dataDir;
  std::string path;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void Prepare() {
  // This vector owns the modules and the next one holds plain pointers to them for the encoder.
  // Each module has its own allocation, so the pointers stay valid as the vector grows, and both
  // must live until EncodeSnapshot returns.
  std::vector<std::unique_ptr<ProfiledModule>> modules;
  std::vector<const ProfiledModule*> written;
  for (uint32_t procedure = 0; procedure < kProcedures; ++procedure) {
    auto module = std::make_unique<ProfiledModule>();
    module->key = {1, procedure};
    module->databasePath.AssignCString("apps.nsf");
    module->procedureName.AssignCString(("Procedure" + std::to_string(procedure)).c_str());
    written.push_back(module.get());
    modules.push_back(std::move(module));
  }
  FunctionCallList calls;
  // One counter runs through callers and callees alike: the first top-level call is procedure 0
  // with callees 1 to 9, the next is procedure 10 with 11 to 19. After 200,000 calls each of the
  // 2,000 procedures has been called 100 times.
  uint32_t next = 0;
  for (int top = 0; top < kTopCalls; ++top) {
    // The caller's 10,000 ticks cover its nine callees' 8,100 and leave 1,900 over.
    auto call = MakeCall(next++ % kProcedures, 10000);
    for (int callee = 0; callee < kCalleesPerCall; ++callee) call.children.push_back(MakeCall(next++ % kProcedures, 900));
    calls.push_back(std::move(call));
  }
  Fixture& fixture = Shared();
  fixture.path = fixture.dataDir.File("run.qvf");
  if (!WriteSnapshotBytes(fixture.path.c_str(), EncodeSnapshot(kTicksPerSecond, written, calls, {}))) std::abort();
}

void BM_LoadSnapshot(benchmark::State& state) {
  // Declared outside the loop, so each pass loads into the same object as the one before.
  CProfileResults results;
  for (auto _ : state) {
    if (results.LoadSnapshotFile(Shared().path.c_str()).status != SnapshotStatus::Ok) std::abort();
    benchmark::DoNotOptimize(results.GetAggregates().size());
  }
}
BENCHMARK(BM_LoadSnapshot)->Unit(benchmark::kMillisecond);

void BM_ReadSnapshotBytes(benchmark::State& state) {
  std::vector<uint8_t> bytes;
  uint32_t error = 0;
  for (auto _ : state) {
    if (ReadSnapshotBytes(Shared().path.c_str(), &bytes, &error) != SnapshotStatus::Ok) std::abort();
    benchmark::DoNotOptimize(bytes.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ReadSnapshotBytes)->Unit(benchmark::kMillisecond);

// Every record of the file read and checked, nothing kept.
bool ReadRecords(const std::vector<uint8_t>& bytes) {
  CSnapshotCursor in(bytes.data(), bytes.size());
  ProfiledModule module;
  CFunctionCall call(0, 0);
  CKRVString message;
  int32_t count = 0;
  // The reads must follow the file's order: a fixed header, then modules, calls and messages, each
  // section led by its count. Only the header is skipped without being looked at.
  in.Skip(SNAPSHOT_MAGIC_BYTES + sizeof(int32_t) + sizeof(int64_t));
  in.GetCount(SNAPSHOT_MODULE_MIN_BYTES, &count);
  for (int32_t i = 0; i < count; ++i) GetModuleRecord(in, &module);
  in.GetCount(SNAPSHOT_CALL_MIN_BYTES, &count);
  // A stack stands in for recursion, since a call's children follow it directly in the file. The
  // first top-level call turns {20000} into {19999, 9}; nine passes read its callees, and the
  // tenth finds 0, pops the level and returns to the top-level calls.
  std::vector<int32_t> left{count};  // calls still expected at each level
  // Testing the status here ends the walk at the first failed read, however many calls the counts
  // still promise.
  while (!left.empty() && in.Status() == SnapshotStatus::Ok) {
    if (left.back()-- == 0) {
      left.pop_back();
      continue;
    }
    int32_t children = 0;
    GetCallRecord(in, &call);
    if (in.GetCount(SNAPSHOT_CALL_MIN_BYTES, &children) && children > 0) left.push_back(children);
  }
  in.GetCount(SNAPSHOT_MESSAGE_MIN_BYTES, &count);
  for (int32_t i = 0; i < count; ++i) in.GetLongString(&message);
  // Nothing may be left over: leftover bytes would mean that the walk had lost its place or missed
  // a section.
  return in.Status() == SnapshotStatus::Ok && in.Remaining() == 0;
}

void BM_ReadSnapshotRecords(benchmark::State& state) {
  std::vector<uint8_t> bytes;
  uint32_t error = 0;
  for (auto _ : state) {
    if (ReadSnapshotBytes(Shared().path.c_str(), &bytes, &error) != SnapshotStatus::Ok || !ReadRecords(bytes))
      std::abort();
  }
}
BENCHMARK(BM_ReadSnapshotRecords)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::Initialize(&argc, argv);
  Prepare();
  // The load is compared twice: with a limit of 2.5 against reading the records, and with no limit
  // given here against reading the bytes alone.
  const bench::Comparison comparisons[] = {{"BM_LoadSnapshot", "BM_ReadSnapshotRecords", bench::RatioAtMost(2.5)},
                                           {"BM_LoadSnapshot", "BM_ReadSnapshotBytes"}};
  return bench::RunAndCompare(comparisons);
}

// One line event of instrumented code: through the hook's KRVLineTimer export with
// profiling on (the throttled queue poll, the enabled test, the lock and the store), against
// the same event fed straight into a timing store with a call open.
#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "baseline_ratio.h"
#include "common/LSProfileApp.h"
#include "rivov/rivov.h"
#include "rivov/test_controls.h"
#include "scoped_data_dir.h"
#include "synchapi.h"

namespace {

using LineTimerProc = void (*)(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t);

// The event: module id halves, procedure, note id halves, the line event type, line numbers.
constexpr int32_t kModuleLow = 0x1234, kModuleHigh = 0x5678, kProcedure = 7, kLineEvent = 3;
constexpr int32_t kLines = 16;

struct Fixture {
  rivov::testkit::ScopedDataDir dataDir;
  LineTimerProc lineTimer = nullptr;
  std::unique_ptr<CLSProfileApp> store;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

// The platform started as the client with the hook, a run enabled through the viewer's queue.
void Prepare() {
  Fixture& fixture = Shared();
  RivovTestSetCommandLine("nlrivov");
  if (EnvironmentSetText(EXTMGR_ADDINS_VARIABLE, "nhksamrel") || RivovInit()) std::abort();
  const std::string folder = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
  void* hook = dlopen((folder + "/libnhksamrel.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (!hook) std::abort();
  fixture.lineTimer = reinterpret_cast<LineTimerProc>(dlsym(hook, "KRVLineTimer"));
  MQHANDLE queue = 0;
  const std::string enable = "ENABLE,1,1,3";
  if (!fixture.lineTimer || QueueOpen("MQ$QXPROFILER_Q", 0, &queue) ||
      QueuePut(queue, 0xFFFF, enable.data(), static_cast<uint16_t>(enable.size()), 0))
    std::abort();
  fixture.lineTimer(kModuleLow, kModuleHigh, kProcedure, 0, 0, kLineEvent, 1);  // takes the ENABLE
  QueueClose(queue);
  HANDLE running = OpenMutexW(SYNCHRONIZE, FALSE, reinterpret_cast<LPCWSTR>(u"QXPROFILER_MUTEX"));
  if (!running) std::abort();  // profiling is not on
  CloseHandle(running);
  fixture.store = std::make_unique<CLSProfileApp>("nhksamrel", "", 0x50, std::make_unique<CSteadyProfileClock>());
  fixture.store->LineEvent((kModuleHigh << 16) | kModuleLow, kProcedure, 1);
}

void BM_LineTimerExport(benchmark::State& state) {
  const LineTimerProc lineTimer = Shared().lineTimer;
  int32_t line = 0;
  for (auto _ : state) lineTimer(kModuleLow, kModuleHigh, kProcedure, 0, 0, kLineEvent, 1 + line++ % kLines);
}
BENCHMARK(BM_LineTimerExport);

void BM_LineIntoStore(benchmark::State& state) {
  CProfileData& data = Shared().store->data;
  int32_t line = 0;
  for (auto _ : state) {
    data.Line(1 + line++ % kLines);
    benchmark::DoNotOptimize(data.HasOpenCall());
  }
}
BENCHMARK(BM_LineIntoStore);

}  // namespace

int main(int argc, char** argv) {
  bench::Initialize(&argc, argv);
  Prepare();
  const bench::Comparison comparisons[] = {{"BM_LineTimerExport", "BM_LineIntoStore", bench::RatioAtMost(3)}};
  const int code = bench::RunAndCompare(comparisons);
  RuntimeTerminate();
  return code;
}

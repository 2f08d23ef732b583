// The link check run: 1,000 documents of 10 URL links each, every URL its own path of one
// of four loopback HTTP servers (a database's links lead to several sites; one server gets
// at most 6 probes at a time) that answer after 2 ms (every hundredth with 404). The run
// with 16 concurrent probes is measured against the same run with one (the serial loop), by
// wall clock: the run mostly waits on the network.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "baseline_ratio.h"
#include "core/settings/SuiteSettings.h"
#include "design/notesets/NoteSet.h"
#include "loopback_http_server.h"
#include "platform_check.h"
#include "rivov/rivov.h"
#include "run/DBLinkCheck.h"
#include "scoped_data_dir.h"

namespace {

constexpr int kDocuments = 1000;
constexpr int kLinksPerDocument = 10;
constexpr int kMissingEvery = 100;  // 1% answer 404
constexpr int kAnswerDelayMs = 2;
constexpr int kServers = 4;
constexpr int32_t kConcurrent = 16;
constexpr int32_t kSerial = 1;
constexpr char kSelection[] = "SELECT @All";

using bench::Check;

struct Fixture {
  rivov::testkit::ScopedDataDir dataDir;
  LoopbackHttpServer servers[kServers];
  DBHANDLE checked = NULLHANDLE;
  std::unique_ptr<CKRVNoteSet> design;
  DHANDLE selection = NULLHANDLE;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

LoopbackHttpServer& ServerOf(Fixture& fixture, int link) { return fixture.servers[link % kServers]; }

std::string Url(Fixture& fixture, int link) {
  return "http://127.0.0.1:" + std::to_string(ServerOf(fixture, link).port()) + "/page" + std::to_string(link);
}

void Prepare() {
  Fixture& fixture = Shared();
  Check(DbCreateFile("checked.nsf", DBCLASS_NOTEFILE, 0));
  Check(DbCreateFile("report.nsf", DBCLASS_NOTEFILE, 0));
  Check(DbOpenByPath("checked.nsf", &fixture.checked));
  for (int document = 0; document < kDocuments; ++document) {
    std::string body;
    for (int index = 0; index < kLinksPerDocument; ++index) {
      const int link = document * kLinksPerDocument + index;
      const bool missing = link % kMissingEvery == 0;
      ServerOf(fixture, link).SetAnswer("/page" + std::to_string(link),
                                        missing ? LoopbackAnswer{404, "Not Found", kAnswerDelayMs}
                                                : LoopbackAnswer{200, "OK", kAnswerDelayMs});
      body += "See " + Url(fixture, link) + " here. ";
    }
    NOTEHANDLE note = NULLHANDLE;
    Check(NoteCreate(fixture.checked, &note));
    Check(ItemSetText(note, "Body", body.data(), static_cast<uint16_t>(body.size())));
    Check(NoteSave(note, 0));
    NoteClose(note);
  }
  Check(CKRVNoteSet::Create(fixture.checked, NOTESET_BY_SEARCH, &fixture.design));
  uint16_t length = 0;
  Check(FormulaCompile(kSelection, sizeof kSelection - 1, nullptr, 0, &fixture.selection, &length, nullptr, nullptr,
                       nullptr));
}

void RunCheck(benchmark::State& state, int32_t concurrency) {
  Fixture& fixture = Shared();
  if (WriteIniInt(QUESSEL_SECTION, "URLConcurrency", concurrency) != 0) std::abort();
  for (auto _ : state) {
    CDBLinkCheck check(fixture.checked, fixture.design.get());
    const KRVSTATUS status = check.Run("report.nsf", "Links", fixture.selection, nullptr, RUN_DOCUMENTS | RUN_NO_PROGRESS);
    if (status != 0) std::abort();
    benchmark::DoNotOptimize(check.problemRivov);
  }
}

void BM_LinkCheckConcurrentProbes(benchmark::State& state) { RunCheck(state, kConcurrent); }
BENCHMARK(BM_LinkCheckConcurrentProbes)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_LinkCheckSerialProbes(benchmark::State& state) { RunCheck(state, kSerial); }
BENCHMARK(BM_LinkCheckSerialProbes)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  bench::Initialize(&argc, argv);
  Prepare();
  const bench::Comparison comparisons[] = {
      {"BM_LinkCheckConcurrentProbes", "BM_LinkCheckSerialProbes", bench::RatioAtMost(0.125), true}};
  return bench::RunAndCompare(comparisons);
}

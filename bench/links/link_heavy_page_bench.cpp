// A link-heavy page: one document whose text item lists 2,000 URLs, each answered 404 by a
// loopback HTTP server after 10 ms (a near web server answers in tens of milliseconds).
// The whole check of the document (extraction, the probes, 2,000 report documents) is
// measured against probing the same URLs alone with the run's probe workers, by wall
// clock: reporting the failures may cost at most as much again as probing them.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "baseline_ratio.h"
#include "design/notesets/NoteSet.h"
#include "loopback_http_server.h"
#include "platform_check.h"
#include "rivov/rivov.h"
#include "run/DBLinkCheck.h"
#include "scoped_data_dir.h"
#include "url/UrlProbePool.h"

namespace {

constexpr int kUrls = 2000;
constexpr int kAnswerDelayMs = 10;
constexpr uint32_t kTimeoutMs = URL_TIMEOUT_DEFAULT_MS;
constexpr char kSelection[] = "SELECT @All";
constexpr char kReport[] = "report.nsf";

using bench::Check;

struct Fixture {
  rivov::testkit::ScopedDataDir dataDir;
  LoopbackHttpServer server;
  DBHANDLE checked = NULLHANDLE;
  std::unique_ptr<CKRVNoteSet> design;
  DHANDLE selection = NULLHANDLE;
  std::vector<std::u16string> urls;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void Prepare() {
  Fixture& fixture = Shared();
  Check(DbCreateFile("checked.nsf", DBCLASS_NOTEFILE, 0));
  Check(DbOpenByPath("checked.nsf", &fixture.checked));
  const std::string host = "http://127.0.0.1:" + std::to_string(fixture.server.port());
  std::string text;
  for (int index = 0; index < kUrls; ++index) {
    const std::string path = "/" + std::to_string(index);
    fixture.server.SetAnswer(path, {404, "Not Found", kAnswerDelayMs});
    const std::string url = host + path;
    fixture.urls.emplace_back(url.begin(), url.end());
    text += url + " ";
  }
  if (text.size() > UINT16_MAX) std::abort();
  NOTEHANDLE note = NULLHANDLE;
  Check(NoteCreate(fixture.checked, &note));
  Check(ItemSetText(note, "Links", text.data(), static_cast<uint16_t>(text.size())));
  Check(NoteSave(note, 0));
  NoteClose(note);
  Check(CKRVNoteSet::Create(fixture.checked, NOTESET_BY_SEARCH, &fixture.design));
  uint16_t length = 0;
  Check(FormulaCompile(kSelection, sizeof kSelection - 1, nullptr, 0, &fixture.selection, &length, nullptr, nullptr,
                       nullptr));
}

void BM_CheckLinkHeavyPage(benchmark::State& state) {
  Fixture& fixture = Shared();
  for (auto _ : state) {
    state.PauseTiming();
    DbDelete(kReport);  // every run writes its 2,000 documents into an empty report
    Check(DbCreateFile(kReport, DBCLASS_NOTEFILE, 0));
    state.ResumeTiming();
    CDBLinkCheck check(fixture.checked, fixture.design.get());
    check.options = CHECK_NO_FIELDS | CHECK_NO_CONFLICTS;
    const KRVSTATUS status = check.Run(kReport, "Links", fixture.selection, nullptr, RUN_DOCUMENTS | RUN_NO_PROGRESS);
    if (status != 0 || check.problemRivov != 1) std::abort();
  }
}
BENCHMARK(BM_CheckLinkHeavyPage)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_ProbeThePageUrls(benchmark::State& state) {
  const Fixture& fixture = Shared();
  for (auto _ : state) {
    UrlProbePool probes(URL_CONCURRENCY_DEFAULT);
    for (const std::u16string& url : fixture.urls) probes.Prefetch(url, kTimeoutMs);
    int failed = 0;
    for (const std::u16string& url : fixture.urls) failed += probes.Outcome(url, kTimeoutMs).kind != URL_OUTCOME_PASSED;
    if (failed != kUrls) std::abort();
    benchmark::DoNotOptimize(failed);
  }
}
BENCHMARK(BM_ProbeThePageUrls)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  bench::Initialize(&argc, argv);
  Prepare();
  const bench::Comparison comparisons[] = {
      {"BM_CheckLinkHeavyPage", "BM_ProbeThePageUrls", bench::RatioAtMost(2.0), true}};
  return bench::RunAndCompare(comparisons);
}

// Filling the source-control window's views: a database of 5,000 design elements (forms,
// views, shared fields and agents, saved in a shuffled title order) read again into the
// session's element set and shown as rows of the element list and nodes of the categorised
// tree, sorted under their kinds. The baseline reads the same database's element set again
// (CKRVNoteSet::Load) in the same run. The ratio is the medians' of the repetitions, after
// a warm-up.
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "baseline_ratio.h"
#include "engine/state/SourceControlEngine.h"
#include "nolva/elements/CNOLVAListCtrl.h"
#include "nolva/elements/CNOLVAUITree.h"
#include "nolva/session/SourceControlSession.h"
#include "rivov/rivov.h"
#include "fixture_notes.h"
#include "platform_check.h"
#include "scoped_data_dir.h"

namespace {

constexpr int kElements = 5000;
constexpr uint16_t kClasses[] = {NOTE_CLASS_FORM, NOTE_CLASS_VIEW, NOTE_CLASS_FIELD, NOTE_CLASS_FILTER};
constexpr const char* kFlags[] = {"", "", "", "f"};
constexpr unsigned kShuffleSeed = 71;

using bench::Check;

// The main window's two views, without the window's other parts.
class ViewsHost : public CWnd {
 public:
  ViewsHost() {
    if (!CreateEx(0, u"ViewsHost", u"Elements", WS_OVERLAPPED, CRect(0, 0, 800, 600), nullptr, 0) ||
        !list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 800, 300), this, 1017) ||
        !tree.CreateTree(CRect(0, 300, 800, 600), this, 1018))
      std::abort();
    list.CreateColumns(nullptr);
  }
  CNOLVAListCtrl list;
  CNOLVAUITree tree;
};

struct Fixture {
  rivov::testkit::ScopedDataDir dataDir;
  SourceControlContext context;
  std::unique_ptr<ViewsHost> host;
  std::unique_ptr<SourceControlSession> session;
  DBHANDLE db = NULLHANDLE;
  std::unique_ptr<CKRVNoteSet> set;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void Prepare() {
  Fixture& fixture = Shared();
  Check(DbCreateFile("elements.nsf", DBCLASS_NOTEFILE, 0));
  Check(DbOpenByPath("elements.nsf", &fixture.db));
  std::vector<int> order(kElements);
  for (int index = 0; index < kElements; ++index) order[index] = index;
  std::shuffle(order.begin(), order.end(), std::mt19937(kShuffleSeed));
  for (int index : order) {
    rivov::testkit::AddDesignNote(fixture.db, kClasses[index % 4], "Element " + std::to_string(100000 + index),
                                  kFlags[index % 4]);
  }
  Check(CKRVNoteSet::Create(fixture.db, 0, &fixture.set));
  fixture.context.Open();
  fixture.host = std::make_unique<ViewsHost>();
  DBHANDLE own = NULLHANDLE;
  Check(DbOpenByPath("elements.nsf", &own));
  fixture.session = std::make_unique<SourceControlSession>(*fixture.context.Engine(), own, 0);
  fixture.session->AttachViews(&fixture.host->list, &fixture.host->tree);
}

void BM_RefreshElements(benchmark::State& state) {
  Fixture& fixture = Shared();
  for (auto _ : state) {
    if (fixture.session->RefreshElements(false, false) != 0) std::abort();
    if (fixture.host->list.GetItemCount() != kElements) std::abort();
    benchmark::DoNotOptimize(fixture.host->tree.Root());
  }
}
BENCHMARK(BM_RefreshElements)->Unit(benchmark::kMillisecond);

void BM_NoteSetLoadBaseline(benchmark::State& state) {
  for (auto _ : state) {
    Check(static_cast<STATUS>(Shared().set->Load()));
    if (Shared().set->GetCount() < kElements) std::abort();
    benchmark::DoNotOptimize(Shared().set.get());
  }
}
BENCHMARK(BM_NoteSetLoadBaseline)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The views draw through the user-interface substitute, which needs no display.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  bench::Initialize(&argc, argv);
  Prepare();
  const bench::Comparison comparisons[] = {
      {"BM_RefreshElements", "BM_NoteSetLoadBaseline", bench::RatioAtMost(1.5)}};
  const int result = bench::RunAndCompare(comparisons);
  Shared().session.reset();
  Shared().host.reset();
  Shared().context.Close();
  return result;
}

// Filling a pane: a database of 5,000 design elements (1,250 forms, whose action bars are
// looked up, 1,250 views and 2,500 shared fields, saved in a shuffled title order) added to
// a pane and its node expanded, which loads the element collection, lists every element
// under its kind's header and sorts them. The baseline loads the same database's element
// collection (CKRVNoteSet::Create with the pane's load flags) in the same run. The ratio is
// the medians' of the repetitions, after a warm-up.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "baseline_ratio.h"
#include "holb/AHolbrineTree.h"
#include "platform_check.h"
#include "rivov/rivov.h"
#include "scoped_data_dir.h"

namespace {

constexpr int kElements = 5000;
// Of every four elements: one form, one view, two shared fields.
constexpr uint16_t kClasses[] = {NOTE_CLASS_FORM, NOTE_CLASS_VIEW, NOTE_CLASS_FIELD, NOTE_CLASS_FIELD};
constexpr unsigned kShuffleSeed = 73;

using bench::Check;

// A pane as the Database pane would be, without its window.
class BenchPane : public AHolbrineTree {
 public:
  const char* GetListKeyPrefix() const override { return "HolbrineDb"; }
  void ShowInPreview(AUINode*) override {}
};

struct Fixture {
  rivov::testkit::ScopedDataDir dataDir;
  DBHANDLE db = NULLHANDLE;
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
    NOTEHANDLE note = NULLHANDLE;
    Check(NoteCreate(fixture.db, &note));
    const uint16_t noteClass = kClasses[index % 4];
    Check(NoteHeaderSet(note, NOTE_FIELD_CLASS, &noteClass));
    const std::string title = "Element " + std::to_string(100000 + index);
    Check(ItemSetText(note, FIELD_TITLE, title.data(), static_cast<uint16_t>(title.size())));
    Check(NoteSave(note, UPDATE_INTERNAL));
    NoteClose(note);
  }
}

void BM_FillAndSortPane(benchmark::State& state) {
  for (auto _ : state) {
    BenchPane pane;
    pane.AddDatabase(Shared().db, false, false);
    pane.SetNodeState(pane.Root()->firstChild, TVE_EXPAND);
    int listed = 0;
    for (ATreeNode* header = pane.Root()->firstChild->firstChild; header; header = header->next)
      for (ATreeNode* node = header->firstChild; node; node = node->next) ++listed;
    if (listed != kElements) std::abort();
    benchmark::DoNotOptimize(listed);
  }
}
BENCHMARK(BM_FillAndSortPane)->Unit(benchmark::kMillisecond);

void BM_CollectionLoadBaseline(benchmark::State& state) {
  for (auto _ : state) {
    std::unique_ptr<CKRVNoteSet> collection;
    Check(CKRVNoteSet::Create(Shared().db, HOLB_COLLECTION_LOAD_FLAGS, &collection));
    if (collection->GetCount() < kElements) std::abort();
    benchmark::DoNotOptimize(collection.get());
  }
}
BENCHMARK(BM_CollectionLoadBaseline)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The pane's fonts come from the drawing substitute, which needs no display.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  bench::Initialize(&argc, argv);
  Prepare();
  const bench::Comparison comparisons[] = {{"BM_FillAndSortPane", "BM_CollectionLoadBaseline", bench::RatioAtMost(2.0)}};
  return bench::RunAndCompare(comparisons);
}

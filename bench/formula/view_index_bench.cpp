// Indexes a view (selection formula, a categorised and a sorted column, a computed
// column) over 50,000 documents and, as the baseline, scans the same notes with their
// summaries without a formula; both report documents per second.
#include <cstdlib>
#include <string>
#include <vector>

#include "baseline_ratio.h"
#include "rivov/collection.h"
#include "rivov/formula.h"
#include "rivov/rivov.h"
#include "scoped_data_dir.h"
#include "view_format_builder.h"

namespace {

constexpr int kDocuments = 50000;
constexpr const char* kDatabase = "views.nsf";

// Zero until BuildDatabase has run; BM_IndexView passes it to CollectionOpen, so the database has
// to be built before the cases run.
NOTEID view_id = 0;  // the view BuildDatabase adds

// FormulaCompile hands back a memory handle and a length. The bytes are copied into the vector
// while the handle is locked, because the pointer from MemLock must not be used after MemUnlock
// and MemFree. The caller then owns a plain copy with nothing to release.
std::vector<uint8_t> Compile(const std::string& text) {
  DHANDLE handle = NULLHANDLE;
  uint16_t length = 0;
  if (FormulaCompile(text.data(), static_cast<uint16_t>(text.size()), nullptr, 0, &handle, &length, nullptr,
                     nullptr, nullptr))
    std::abort();
  const auto* bytes = static_cast<const uint8_t*>(MemLock(handle));
  std::vector<uint8_t> formula(bytes, bytes + length);
  MemUnlock(handle);
  MemFree(handle);
  return formula;
}

NOTEID AddView(DBHANDLE db) {
  NOTEHANDLE note = NULLHANDLE;
  if (NoteCreate(db, &note)) std::abort();
  uint16_t view_class = NOTE_CLASS_VIEW;
  NoteHeaderSet(note, NOTE_FIELD_CLASS, &view_class);
  ItemSetText(note, "$TITLE", "By Category", 11);
  // Matches all the documents BuildDatabase writes: Form is "Memo" in each and Count runs from 0
  // to 49,999. The formula is evaluated for every document without making the index smaller than
  // the baseline's scan.
  const auto selection = Compile("SELECT Form = \"Memo\" & Count >= 0");
  ItemAppend(note, 0, "$Formula", 8, TYPE_FORMULA, selection.data(), static_cast<uint32_t>(selection.size()));
  using view_fixture::Column;
  // Only the Total column carries a formula, so it adds an evaluation per document: a Count of 3
  // gives 7. The other two name items stored in the documents.
  const auto format = view_fixture::ViewFormat({Column{"Category", view_fixture::kSorted | view_fixture::kCategorized, {}},
                                                Column{"Subject", view_fixture::kSorted, {}},
                                                Column{"Total", 0, Compile("Count * 2 + 1")}});
  ItemAppend(note, ITEM_SUMMARY, "$ViewFormat", 11, TYPE_VIEW_FORMAT, format.data(),
             static_cast<uint32_t>(format.size()));
  if (NoteSave(note, 0)) std::abort();
  NOTEID id = 0;
  NoteHeaderGet(note, NOTE_FIELD_ID, &id);
  NoteClose(note);
  return id;
}

// The documents and the view, in the data directory of the run.
void BuildDatabase() {
  DBHANDLE db = NULLHANDLE;
  if (DbCreateFile(kDatabase, DBCLASS_NOTEFILE, 0) || DbOpenByPath(kDatabase, &db)) std::abort();
  for (int i = 0; i < kDocuments; ++i) {
    NOTEHANDLE note = NULLHANDLE;
    NoteCreate(db, &note);
    // 7919 shares no factor with 50,000, so the subjects are all different but do not arrive in
    // sorted order: documents 0, 1 and 7 get 0, 7919 and 5433. The largest product, 49,999 * 7919,
    // is about 396 million and fits an int.
    const std::string subject = "Subject " + std::to_string((i * 7919) % kDocuments);
    // 40 categories of 1,250 documents each, with neighbouring documents in different ones.
    const std::string category = "Category " + std::to_string(i % 40);
    ItemSetText(note, "Form", "Memo", 4);
    ItemSetText(note, "Subject", subject.data(), static_cast<uint16_t>(subject.size()));
    ItemSetText(note, "Category", category.data(), static_cast<uint16_t>(category.size()));
    ItemSetNumber(note, "Count", i);
    if (NoteSave(note, UPDATE_INTERNAL)) std::abort();
    NoteClose(note);
  }
  view_id = AddView(db);
  DbClose(db);
}

// Opening the database stays outside the timed loop. The rebuild flag goes with each open, so that
// an iteration is not timed on an index left by the one before.
void BM_IndexView(benchmark::State& state) {
  DBHANDLE db = NULLHANDLE;
  if (DbOpenByPath(kDatabase, &db)) std::abort();
  for (auto _ : state) {
    HCOLLECTION collection = 0;
    if (CollectionOpen(db, db, view_id, OPEN_REBUILD_INDEX, NULLHANDLE, &collection, nullptr, nullptr, nullptr,
                       nullptr))
      std::abort();
    CollectionClose(collection);
  }
  // A rate counter is divided by the measured time: 10 iterations of 50,000 documents in 2 seconds
  // show as 250,000 per second.
  state.counters["documents/s"] =
      benchmark::Counter(static_cast<double>(kDocuments) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
  DbClose(db);
}

// The context is BM_PlainScan's byte total. Adding the summary length and marking the pointer as
// used gives each match a visible effect, so the compiler cannot drop the work.
STATUS CountMatch(void* context, const SEARCH_MATCH* match, const void* summary) {
  benchmark::DoNotOptimize(summary);
  *static_cast<uint64_t*>(context) += match->SummaryLength;
  return NOERROR;
}

void BM_PlainScan(benchmark::State& state) {
  DBHANDLE db = NULLHANDLE;
  if (DbOpenByPath(kDatabase, &db)) std::abort();
  uint64_t bytes = 0;
  for (auto _ : state)
    DbSearch(db, NULLHANDLE, nullptr, SEARCH_SUMMARY, NOTE_CLASS_DOCUMENT, nullptr, CountMatch, &bytes, nullptr);
  benchmark::DoNotOptimize(bytes);
  state.counters["documents/s"] =
      benchmark::Counter(static_cast<double>(kDocuments) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
  DbClose(db);
}

BENCHMARK(BM_IndexView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainScan)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::Initialize(&argc, argv);
  // Has to exist before BuildDatabase and last until the cases are done, since the database is
  // created and reopened by a relative name.
  rivov::testkit::ScopedDataDir data_dir;
  BuildDatabase();
  const bench::Comparison comparisons[] = {{"BM_IndexView", "BM_PlainScan", bench::RatioAtMost(2)}};
  return bench::RunAndCompare(comparisons);
}

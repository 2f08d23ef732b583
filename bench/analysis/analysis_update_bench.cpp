// A second analysis of an unchanged source database of 5,000 design elements (forms, views,
// script libraries and pages) into the analysis database of the first: every element is
// recognised from its view entry and sequence number and none is written again. Measured
// against one walk of the analysis database's "LoadView" plus one design search of the
// source database, the reading such a run cannot do without, in the same run. The ratio is
// the medians' of the repetitions, after a warm-up.
#include <filesystem>
#include <memory>
#include <string>

#include "baseline_ratio.h"
#include "core/items/ItemText.h"
#include "core/messages/FrameworkMessages.h"
#include "design/dialogs/DesignTypeSelection.h"
#include "design/notesets/NoteSet.h"
#include "design/walks/DesignWalk.h"
#include "design/walks/ViewWalk.h"
#include "fixture_notes.h"
#include "items/AnalysisItemNames.h"
#include "model/AnalysisRunContext.h"
#include "model/QORDNodeClasses.h"
#include "rivov/rivov.h"
#include "scoped_data_dir.h"

namespace {

constexpr int kElements = 5000;

// Classes and flags of the elements, taken in turn.
struct ElementKind {
  uint16_t noteClass;
  const char* flags;
};
constexpr ElementKind kKinds[] = {
    {NOTE_CLASS_FORM, ""}, {NOTE_CLASS_VIEW, ""}, {NOTE_CLASS_FILTER, "."}, {NOTE_CLASS_FORM, "W"}};

struct Fixture {
  rivov::testkit::ScopedDataDir dataDir;
  DBHANDLE source = NULLHANDLE;
  DBHANDLE analysis = NULLHANDLE;
  DesignTypeSelection selection;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

// The element writer of the run: the keys, the header fields and $REF of the element's
// document, as the common-properties writer starts.
KRVSTATUS WriteKeys(CQORDObject* node, NOTEHANDLE designNote) {
  const DBHANDLE db = node->GetContext()->analysisDb;
  NOTEHANDLE note = NULLHANDLE;
  KRVSTATUS status = node->GetNoteId() ? NoteOpenById(db, node->GetNoteId(), 0, &note) : NoteCreate(db, &note);
  if (status) return status;
  ORIGINATORID oid{};
  NoteHeaderGet(designNote, NOTE_FIELD_OID, &oid);
  WriteTextListItem(note, QORD_ITEM_KEY, node->GetKey());
  ItemSetNumber(note, QORD_ITEM_TYPE, node->GetTypeCode());
  ItemSetNumber(note, QORD_ITEM_SEQUENCE, oid.Sequence);
  node->WriteHeaderFields(note, false);
  node->WriteParentRef(note, 0);
  status = NoteSave(note, 0);
  NOTEID id = 0;
  NoteHeaderGet(note, NOTE_FIELD_ID, &id);
  NoteClose(note);
  node->SetNoteId(id);
  return status;
}

KRVSTATUS Analyze(Fixture& fixture) {
  AnalysisRunContext context;
  context.sourceDb = fixture.source;
  if (KRVSTATUS status = context.LoadSourceNotes()) return status;
  context.analysisDb = fixture.analysis;
  context.selection = &fixture.selection;
  context.elementWriter = WriteKeys;
  return context.Execute(QORD_OPTION_NO_USER_BREAK);
}

void BuildDatabases() {
  Fixture& fixture = Shared();
  std::filesystem::copy_file(ANALYSIS_TEMPLATE_FILE, fixture.dataDir.File("trelqord.ntf"));
  DbCreateFromTemplate("trelqord.ntf", "analysis.nsf", NOTE_CLASS_ALLNONDATA, 0, 0, &fixture.analysis);
  fixture.source = rivov::testkit::CreateDatabase("source.nsf", "Source");
  for (int i = 0; i < kElements; ++i) {
    const ElementKind& kind = kKinds[i % std::size(kKinds)];
    rivov::testkit::AddDesignNote(fixture.source, kind.noteClass, "Element " + std::to_string(i), kind.flags);
  }
  fixture.selection.SetDefaults();
  if (KRVSTATUS status = Analyze(fixture)) std::fprintf(stderr, "first analysis: status %u\n", status);
}

KRVSTATUS CountEntry(DBHANDLE, uint32_t, const void*, void* count) {
  ++*static_cast<int*>(count);
  return 0;
}

void BM_SecondAnalysis(benchmark::State& state) {
  for (auto _ : state) {
    KRVSTATUS status = Analyze(Shared());
    benchmark::DoNotOptimize(status);
  }
}

void BM_WalkAndSearch(benchmark::State& state) {
  Fixture& fixture = Shared();
  NOTEID view = 0;
  DesignNoteFind(fixture.analysis, "LoadView", NOTE_CLASS_VIEW, &view);
  for (auto _ : state) {
    int count = 0;
    WalkViewEntries(fixture.analysis, view, nullptr, NAVIGATE_NEXT,
                    ENTRY_NOTEID | ENTRY_NOTECLASS | ENTRY_INDENT | ENTRY_SUMMARY, WALK_ALL_ENTRIES, CountEntry,
                    &count);
    SearchDesignRivov(fixture.source, CountEntry, &count, 0);
    benchmark::DoNotOptimize(count);
  }
}

BENCHMARK(BM_SecondAnalysis)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkAndSearch)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::Initialize(&argc, argv);
  // The headings of the tree are message texts, as a real run has them.
  SelectMessageLanguage(MESSAGE_LANGUAGE_ENGLISH);
  BuildDatabases();
  const bench::Comparison comparisons[] = {{"BM_SecondAnalysis", "BM_WalkAndSearch", bench::RatioAtMost(2)}};
  return bench::RunAndCompare(comparisons);
}

// A full analysis of a source database of 5,000 design elements (forms, views, agents and
// pages) into an analysis database, every element analysed and written again by the
// library's analyzers, against the least such a run must do: read every item of every
// design note and write one document per note, in the same run. The ratio is the medians'
// of the repetitions, after a warm-up.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "baseline_ratio.h"
#include "design/dialogs/DesignTypeSelection.h"
#include "design/walks/DesignWalk.h"
#include "fixture_notes.h"
#include "model/AnalysisRunContext.h"
#include "rivov/rivov.h"
#include "run/RunAnalysis.h"
#include "scoped_data_dir.h"

namespace {

constexpr int kElements = 5000;

// Classes and flags of the elements, taken in turn.
struct ElementKind {
  uint16_t noteClass;
  const char* flags;
};
constexpr ElementKind kKinds[] = {
    {NOTE_CLASS_FORM, ""}, {NOTE_CLASS_VIEW, ""}, {NOTE_CLASS_FILTER, "f"}, {NOTE_CLASS_FORM, "W"}};

struct Fixture {
  rivov::testkit::ScopedDataDir dataDir;
  DBHANDLE source = NULLHANDLE;
  DBHANDLE analysis = NULLHANDLE;
  DBHANDLE copies = NULLHANDLE;  // the baseline's documents
  std::vector<NOTEID> designNotes;
  DesignTypeSelection selection;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

KRVSTATUS CollectNoteId(DBHANDLE, uint32_t, const void* entry, void* ids) {
  NOTEID id = 0;
  std::memcpy(&id, entry, sizeof id);
  static_cast<std::vector<NOTEID>*>(ids)->push_back(id);
  return 0;
}

void BuildDatabases() {
  Fixture& fixture = Shared();
  std::filesystem::copy_file(ANALYSIS_TEMPLATE_FILE, fixture.dataDir.File("trelqord.ntf"));
  DbCreateFromTemplate("trelqord.ntf", "analysis.nsf", NOTE_CLASS_ALLNONDATA, 0, 0, &fixture.analysis);
  fixture.source = rivov::testkit::CreateDatabase("source.nsf", "Source");
  fixture.copies = rivov::testkit::CreateDatabase("copies.nsf", "Copies");
  for (int i = 0; i < kElements; ++i) {
    const ElementKind& kind = kKinds[i % std::size(kKinds)];
    rivov::testkit::AddDesignNote(fixture.source, kind.noteClass, "Element " + std::to_string(i), kind.flags);
  }
  SearchDesignRivov(fixture.source, CollectNoteId, &fixture.designNotes, 0);
  fixture.selection.SetDefaults();
}

void BM_FullAnalysis(benchmark::State& state) {
  Fixture& fixture = Shared();
  for (auto _ : state) {
    KRVSTATUS status = RunAnalysis(fixture.source, fixture.analysis, NULLHANDLE, NULLHANDLE, "", fixture.selection,
                                   QORD_OPTION_FULL_ANALYSIS | QORD_OPTION_NO_USER_BREAK);
    benchmark::DoNotOptimize(status);
  }
}

STATUS ReadItem(uint16_t, const char* name, uint16_t nameLength, const void* value, uint32_t valueLength,
                void* sum) {
  const auto* bytes = static_cast<const uint8_t*>(value);
  *static_cast<uint32_t*>(sum) += nameLength + valueLength + (valueLength ? bytes[valueLength - 1] : 0) + name[0];
  return NOERROR;
}

// Every item of each design note read, and one document per note written with its title.
void BM_ReadNotesWriteDocuments(benchmark::State& state) {
  Fixture& fixture = Shared();
  for (auto _ : state) {
    uint32_t sum = 0;
    for (NOTEID id : fixture.designNotes) {
      NOTEHANDLE note = NULLHANDLE, copy = NULLHANDLE;
      if (NoteOpenById(fixture.source, id, 0, &note) != NOERROR) continue;
      ItemScan(note, ReadItem, &sum);
      char title[256] = {};
      ItemGetText(note, "$TITLE", title, sizeof title);
      NoteClose(note);
      if (NoteCreate(fixture.copies, &copy) != NOERROR) continue;
      ItemSetText(copy, "fspvName_WB", title, static_cast<uint16_t>(std::strlen(title)));
      NoteSave(copy, 0);
      NoteClose(copy);
    }
    benchmark::DoNotOptimize(sum);
  }
}

BENCHMARK(BM_FullAnalysis)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadNotesWriteDocuments)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::Initialize(&argc, argv);
  BuildDatabases();
  const bench::Comparison comparisons[] = {
      {"BM_FullAnalysis", "BM_ReadNotesWriteDocuments", bench::RatioAtMost(3)}};
  return bench::RunAndCompare(comparisons);
}

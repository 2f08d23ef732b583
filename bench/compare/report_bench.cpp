// The comparison report: two databases of 5,000 forms each, 5% of them changed in one item,
// compared note by note (the note node data of every form, their items paired and
// compared) and written as a report with the default report options. The baseline is the same comparison without the
// report, in the same run; the ratio shows what the report adds.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "baseline_ratio.h"
#include "compare/filters/FilterSet.h"
#include "compare/nodes/DIFFNoteNodeData.h"
#include "compare/options/CompareOptions.h"
#include "compare/pairs/DIFFParentTree.h"
#include "compare/report/ReportWalk.h"
#include "platform_check.h"
#include "rivov/rivov.h"
#include "scoped_data_dir.h"

namespace {

constexpr int kNotes = 5000;
constexpr int kChangedEvery = 20;  // 5%
constexpr int kItemsPerNote = 8;
// Notes at level 2 (design elements), their items at level 3, as in a note comparison.
constexpr int32_t kLevelOffset = 1;

using bench::Check;

std::string FormTitle(int index) { return "Form " + std::to_string(100000 + index); }

// One form: its title and its items' texts.
NOTEID AddForm(DBHANDLE db, int index, bool changed) {
  NOTEHANDLE note = NULLHANDLE;
  Check(NoteCreate(db, &note));
  const uint16_t noteClass = NOTE_CLASS_FORM;
  Check(NoteHeaderSet(note, NOTE_FIELD_CLASS, &noteClass));
  const std::string title = FormTitle(index);
  Check(ItemSetText(note, FIELD_TITLE, title.data(), static_cast<uint16_t>(title.size())));
  for (int item = 0; item < kItemsPerNote; ++item) {
    const std::string name = "Field" + std::to_string(item);
    std::string value = "value " + std::to_string(item) + " of " + title;
    if (changed && item == kItemsPerNote / 2) value += " (changed)";
    Check(ItemSetText(note, name.c_str(), value.data(), static_cast<uint16_t>(value.size())));
  }
  Check(NoteSave(note, UPDATE_INTERNAL));
  NOTEID id = 0;
  NoteHeaderGet(note, NOTE_FIELD_ID, &id);
  NoteClose(note);
  return id;
}

struct Fixture {
  rivov::testkit::ScopedDataDir dataDir;
  DBHANDLE left = NULLHANDLE;
  DBHANDLE right = NULLHANDLE;
  DBHANDLE report = NULLHANDLE;
  std::vector<NOTEID> leftNotes, rightNotes;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void Prepare() {
  Fixture& fixture = Shared();
  for (const char* name : {"left.nsf", "right.nsf", "report.nsf"}) Check(DbCreateFile(name, DBCLASS_NOTEFILE, 0));
  Check(DbOpenByPath("left.nsf", &fixture.left));
  Check(DbOpenByPath("right.nsf", &fixture.right));
  Check(DbOpenByPath("report.nsf", &fixture.report));
  for (int index = 0; index < kNotes; ++index) {
    fixture.leftNotes.push_back(AddForm(fixture.left, index, false));
    fixture.rightNotes.push_back(AddForm(fixture.right, index, index % kChangedEvery == 0));
  }
}

// A database of one side: its forms as its children.
class BenchDatabaseNodeData : public CDIFFNodeData {
 public:
  BenchDatabaseNodeData(DBHANDLE db, const std::vector<NOTEID>& notes) : m_notes(notes) {
    m_db = db;
    m_key.SetCString("Forms");
  }
  bool ExpandsOnInsert() const override { return true; }
  void BuildChildren(NodeDataList& children, int32_t) override {
    for (size_t index = 0; index < m_notes.size(); ++index) {
      auto note = std::make_unique<CDIFFNoteNodeData>();
      note->m_db = m_db;
      note->m_noteId = m_notes[index];
      note->m_key.SetCString(FormTitle(static_cast<int>(index)).c_str());
      children.push_back(std::move(note));
    }
  }

 private:
  const std::vector<NOTEID>& m_notes;
};

// The comparison: every note pair built and compared at insertion, as a note comparison
// builds them.
void Compare(CDIFFParentTree& session) {
  const Fixture& fixture = Shared();
  NoteCompareRunning = 1;
  auto* root = new CDIFFNode(std::make_unique<BenchDatabaseNodeData>(fixture.left, fixture.leftNotes),
                             std::make_unique<BenchDatabaseNodeData>(fixture.right, fixture.rightNotes));
  root->InsertTreeItem(&session, nullptr);
  NoteCompareRunning = 0;
  if (root->m_exact != COMPARE_STATE_DIFFERENT) std::abort();
}

void BM_ComparisonWithReport(benchmark::State& state) {
  Fixture& fixture = Shared();
  CompareOptions options;
  options.m_reportOptions = REPORT_OPTIONS_DEFAULT;
  // States by the smart filter: notes that differ only in their header fields (every note
  // of two databases) count as the same.
  options.m_displayFlags = DISPLAY_SMART_FILTER;
  options.m_reportLevelOffset = kLevelOffset;
  FilterSet filters;
  for (auto _ : state) {
    CDIFFParentTree session;
    Compare(session);
    ReportRequest request;
    request.session = &session;
    request.reportDatabase = fixture.report;
    request.leftDatabase = fixture.left;
    request.rightDatabase = fixture.right;
    request.filterSet = &filters;
    request.title.SetCString("Benchmark report");
    if (WriteCompareReport(request, options, 0, nullptr) != 0) std::abort();
  }
}
BENCHMARK(BM_ComparisonWithReport)->Unit(benchmark::kMillisecond);

void BM_ComparisonBaseline(benchmark::State& state) {
  for (auto _ : state) {
    CDIFFParentTree session;
    Compare(session);
    benchmark::DoNotOptimize(session.Root()->firstChild);
  }
}
BENCHMARK(BM_ComparisonBaseline)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::Initialize(&argc, argv);
  Prepare();
  const bench::Comparison comparisons[] = {{"BM_ComparisonWithReport", "BM_ComparisonBaseline"}};
  return bench::RunAndCompare(comparisons);
}

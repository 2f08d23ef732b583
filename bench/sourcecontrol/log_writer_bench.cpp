// Writing history entries into a large log: 200 elements checked in one after another, each
// entry written after the lookup of the element's latest entry (its revision and display
// name), into a log made from the log template holding 20,000 entries of 2,000 elements.
// The baseline saves the same 200 copies into the log with nothing looked up, in the
// same run; the ratio shows what the lookups add.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "baseline_ratio.h"
#include "core/items/ItemText.h"
#include "core/items/SourceControlItemNames.h"
#include "core/platformcalls/NetPath.h"
#include "engine/log/LogLookup.h"
#include "engine/log/LogWriter.h"
#include "platform_check.h"
#include "rivov/rivov.h"
#include "scoped_data_dir.h"

namespace {

// The set-up cost grows with the product of the first two numbers, as each entry is a note copied
// and saved: 2,000 * 10.
constexpr int kElements = 2000;
constexpr int kEntriesPerElement = 10;  // 20,000 entries in the log
constexpr int kCheckedIn = 200;
constexpr char kUser[] = "CN=Ann Lee/O=Acme";

using bench::Check;

void SetText(NOTEHANDLE note, const char* item, const std::string& text) {
  Check(ItemSetText(note, item, text.data(), static_cast<uint16_t>(text.size())));
}

struct Fixture {
  rivov::testkit::ScopedDataDir dataDir;
  DBHANDLE controlled = NULLHANDLE;
  // Prepare fills in the controlled database, the log database and the configuration. AddPastEntry
  // and WriteLogDocument then both work from this one context.
  LogDbContext context;
  std::vector<NOTEID> elements;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

NOTEID AddElement(DBHANDLE db, int index) {
  NOTEHANDLE note = NULLHANDLE;
  Check(NoteCreate(db, &note));
  const uint16_t formClass = NOTE_CLASS_FORM;
  Check(NoteHeaderSet(note, NOTE_FIELD_CLASS, &formClass));
  SetText(note, FIELD_TITLE, "Form " + std::to_string(index));
  for (int item = 0; item < 8; ++item) SetText(note, ("Field" + std::to_string(item)).c_str(), "value of the field");
  // The note is stored before its ID is read below, as a new note has no ID until then.
  Check(NoteSave(note, UPDATE_INTERNAL));
  NOTEID id = 0;
  NoteHeaderGet(note, NOTE_FIELD_ID, &id);
  NoteClose(note);
  return id;
}

// An entry as the writer leaves it, saved without looking anything up.
void AddPastEntry(const Fixture& fixture, NOTEID element, int revision) {
  NOTEHANDLE source = NULLHANDLE, copy = NULLHANDLE;
  Check(NoteOpenById(fixture.controlled, element, 0, &source));
  // The log items are set on a copy, so the element in the controlled database stays as it was.
  Check(NoteCopy(source, &copy));
  // The cast holds because Prepare puts a CNOLVAConfigInfo into the context. Another type stored
  // there would be misread here.
  const auto* info = static_cast<const CNOLVAConfigInfo*>(fixture.context.config.get());
  SetText(copy, NOLVA_ITEM_FORM, NOLVA_LOG_FORMS[NOLVA_LOG_HISTORY]);
  SetText(copy, NOLVA_ITEM_LOG_KEY, info->logKey.GetText());
  SetText(copy, LOG_ITEM_UNID, LogUnidText(source).GetText());
  CKRVString title;
  ReadTextItem(source, FIELD_TITLE, title);
  SetText(copy, LOG_ITEM_NAME, title.GetText());
  SetText(copy, LOG_ITEM_DISPLAY_NAME, title.GetText());
  Check(ItemSetNumber(copy, LOG_ITEM_REVISION, revision));
  TIMEDATE now{};
  TimeNow(&now);
  // Older revisions get earlier dates: revision 1 is dated 10 - 1 + 1 = 10 days back and revision
  // 10 one day back, so the order by time agrees with the order by revision.
  now.Innards[1] -= static_cast<uint32_t>(kEntriesPerElement - revision + 1);  // days ago
  Check(ItemSetTime(copy, SOURCE_CONTROL_TIME_ITEM, &now));
  // The copy took over the form class of its source. As a document it is an entry of the log and
  // not one more design element in it.
  const uint16_t documentClass = NOTE_CLASS_DOCUMENT;
  Check(NoteHeaderSet(copy, NOTE_FIELD_CLASS, &documentClass));
  // The copied header still describes the source note. The log's handle, a newly generated
  // originator ID and note ID 0 make the save create a separate note in the log; keeping the old
  // values would tie the copy to the element it came from.
  ORIGINATORID oid{};
  Check(DbOidGenerate(fixture.context.logDatabase, &oid));
  const NOTEID newNote = 0;
  Check(NoteHeaderSet(copy, NOTE_FIELD_DB, &fixture.context.logDatabase));
  Check(NoteHeaderSet(copy, NOTE_FIELD_OID, &oid));
  Check(NoteHeaderSet(copy, NOTE_FIELD_ID, &newNote));
  Check(NoteSave(copy, 0));
  NoteClose(copy);
  NoteClose(source);
}

void Prepare() {
  Fixture& fixture = Shared();
  std::filesystem::copy_file(NOLVA_LOG_TEMPLATE_FILE, fixture.dataDir.File("NOLVALogf.ntf"));
  Check(DbCreateFile("orders.nsf", DBCLASS_NOTEFILE, 0));
  Check(DbOpenByPath("orders.nsf", &fixture.controlled));
  Check(DbCreateFromTemplate("NOLVALogf.ntf", "log.nsf", NOTE_CLASS_ALLNONDATA, 0, 0, &fixture.context.logDatabase));
  // The context has to be complete before the entries are added, because AddPastEntry reads the
  // log key and the log database from it.
  auto info = std::make_shared<CNOLVAConfigInfo>();
  info->logKey = CKRVString("ORDERS-KEY");
  info->project = CKRVString("Orders");
  fixture.context.database = fixture.controlled;
  fixture.context.config = info;
  for (int index = 0; index < kElements; ++index) fixture.elements.push_back(AddElement(fixture.controlled, index));
  // The revisions form the outer loop, so the ten entries of one element lie 2,000 entries apart
  // in the log instead of side by side, and the latest revision is saved last.
  for (int revision = 1; revision <= kEntriesPerElement; ++revision)
    for (NOTEID element : fixture.elements) AddPastEntry(fixture, element, revision);
}

// Spreads the checked-in elements evenly over the whole set. The step is 2,000 / 200 = 10, so
// index 3 gives element 30 and the last index, 199, gives element 1,990, still inside the vector.
NOTEID CheckedIn(int index) { return Shared().elements[static_cast<size_t>(index * (kElements / kCheckedIn))]; }

void BM_HistoryEntriesWithLookup(benchmark::State& state) {
  Fixture& fixture = Shared();
  // Each iteration leaves 200 more entries in the log, so the log grows from 20,000 to 20,200
  // after the first. The baseline adds as many per iteration.
  for (auto _ : state) {
    for (int index = 0; index < kCheckedIn; ++index) {
      NOTEHANDLE element = NULLHANDLE;
      Check(NoteOpenById(fixture.controlled, CheckedIn(index), 0, &element));
      Check(WriteLogDocument(fixture.context, element, CKRVString("checked in"), nullptr, CKRVString(), nullptr, kUser,
                             NOLVA_LOG_HISTORY));
      NoteClose(element);
    }
  }
}
BENCHMARK(BM_HistoryEntriesWithLookup)->Unit(benchmark::kMillisecond);

void BM_SavesAlone(benchmark::State& state) {
  Fixture& fixture = Shared();
  for (auto _ : state) {
    // Opening the element, copying it and saving the copy are part of the baseline too, so they
    // largely cancel out in the ratio. The revision is passed in as a constant, where the writer
    // has to look it up.
    for (int index = 0; index < kCheckedIn; ++index) AddPastEntry(fixture, CheckedIn(index), kEntriesPerElement);
  }
  benchmark::DoNotOptimize(fixture.context.logDatabase);
}
BENCHMARK(BM_SavesAlone)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::Initialize(&argc, argv);
  Prepare();
  const bench::Comparison comparisons[] = {
      {"BM_HistoryEntriesWithLookup", "BM_SavesAlone", bench::RatioAtMost(3.0)}};
  return bench::RunAndCompare(comparisons);
}

// Saving a covered form with the snapshot hook loaded, while the snapshot database holds
// 10,000 snapshots of other notes: each save copies the stored version and trims that
// note's snapshots to the buffer depth, which searches every snapshot's summary. The
// baseline saves the same note with the update flag the hook leaves alone, in the same run.
// Then a form with a 4 MB attachment: each covered save copies the file's contents into
// the snapshot database (and, past the buffer depth, removes the oldest copy), measured
// against attaching the same file to it anew in a save the hook leaves alone.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "baseline_ratio.h"
#include "common/SnapshotDatabase.h"
#include "core/items/IdentifierText.h"
#include "platform_check.h"
#include "rivov/rivov.h"
#include "scoped_data_dir.h"

namespace {

constexpr int kOtherSnapshots = 10000;
constexpr char kDesignDb[] = "bench.ntf";
// The update flag whose saves the hook lets through untouched.
constexpr uint16_t kSaveTheHookSkips = UPDATE_INTERNAL;

using bench::Check;

constexpr size_t kBigFileBytes = 4 * 1024 * 1024;
constexpr char kBigFileName[] = "big.bin";

struct Fixture {
  rivov::testkit::ScopedDataDir dataDir;
  DBHANDLE design = NULLHANDLE;
  NOTEID form = 0;
  NOTEID withAttachment = 0;
  std::string bigFile;  // its path
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

NOTEID AddForm(DBHANDLE db, const std::string& title) {
  NOTEHANDLE note = NULLHANDLE;
  Check(NoteCreate(db, &note));
  const uint16_t formClass = NOTE_CLASS_FORM;
  Check(NoteHeaderSet(note, NOTE_FIELD_CLASS, &formClass));
  Check(ItemSetText(note, FIELD_TITLE, title.data(), static_cast<uint16_t>(title.size())));
  for (int field = 0; field < 8; ++field) {
    const std::string name = "Field" + std::to_string(field);
    Check(ItemSetText(note, name.c_str(), "value of the field", 18));
  }
  Check(NoteSave(note, 0));
  NOTEID id = 0;
  NoteHeaderGet(note, NOTE_FIELD_ID, &id);
  NoteClose(note);
  return id;
}

void SaveForm(NOTEID form, uint16_t flags) {
  const Fixture& fixture = Shared();
  NOTEHANDLE note = NULLHANDLE;
  Check(NoteOpenById(fixture.design, form, 0, &note));
  Check(ItemSetText(note, "Field0", "changed", 7));
  Check(NoteSave(note, flags));
  NoteClose(note);
}

// Replaces the form's attachment by the big file, in a save the hook leaves alone.
void AttachBigFile(NOTEID form) {
  const Fixture& fixture = Shared();
  NOTEHANDLE note = NULLHANDLE;
  Check(NoteOpenById(fixture.design, form, 0, &note));
  ItemDelete(note, ATTACH_ITEM_NAME, static_cast<uint16_t>(sizeof ATTACH_ITEM_NAME - 1));
  Check(NoteAttachFile(note, ATTACH_ITEM_NAME, static_cast<uint16_t>(sizeof ATTACH_ITEM_NAME - 1),
                       fixture.bigFile.c_str(), kBigFileName, FILE_COMPRESS_NONE));
  Check(NoteSave(note, kSaveTheHookSkips));
  NoteClose(note);
}

// Snapshots of other notes: copies of one real snapshot, each under a universal id of its own.
void AddOtherSnapshots() {
  DBHANDLE log = NULLHANDLE;
  Check(DbOpenByPath(SNAPSHOT_DB_PATH, &log));
  NOTEID first = 0;
  Check(DbSearch(log, NULLHANDLE, nullptr, 0, NOTE_CLASS_DOCUMENT, nullptr,
                 [](void* context, const SEARCH_MATCH* match, const void*) -> STATUS {
                   *static_cast<NOTEID*>(context) = match->ID;
                   return NOERROR;
                 },
                 &first, nullptr));
  NOTEHANDLE snapshot = NULLHANDLE;
  Check(NoteOpenById(log, first, 0, &snapshot));
  for (int index = 1; index < kOtherSnapshots; ++index) {
    NOTEHANDLE copy = NULLHANDLE;
    Check(NoteCopy(snapshot, &copy));
    ORIGINATORID oid{};
    Check(DbOidGenerate(log, &oid));
    CKRVString unid;
    FormatUnid(unid, UNID{oid.File, oid.Note});
    Check(ItemSetText(copy, SNAP_ITEM_UNID, unid, static_cast<uint16_t>(unid.GetLength())));
    const NOTEID newNote = 0;
    Check(NoteHeaderSet(copy, NOTE_FIELD_OID, &oid));
    Check(NoteHeaderSet(copy, NOTE_FIELD_ID, &newNote));
    Check(NoteSave(copy, 0));
    NoteClose(copy);
  }
  NoteClose(snapshot);
  DbClose(log);
}

void Prepare() {
  Fixture& fixture = Shared();
  std::filesystem::copy_file(SNAPSHOT_TEMPLATE_PATH, fixture.dataDir.File(SNAPSHOT_TEMPLATE_FILE));
  std::ofstream(fixture.dataDir.File("korvane.ini")) << "[Tolmek]\nIncludeFiles=*.ntf\n";
  Check(EnvironmentSetText(EXTMGR_ADDINS_VARIABLE, "nhktolmek"));
  Check(RivovInit());
  Check(DbCreateFile(kDesignDb, DBCLASS_NOTEFILE, 0));
  Check(DbOpenByPath(kDesignDb, &fixture.design));
  // One real snapshot of another form, then its copies.
  const NOTEID other = AddForm(fixture.design, "Other");
  NOTEHANDLE note = NULLHANDLE;
  Check(NoteOpenById(fixture.design, other, 0, &note));
  Check(NoteSave(note, 0));
  NoteClose(note);
  AddOtherSnapshots();
  fixture.form = AddForm(fixture.design, "Order");
  fixture.bigFile = fixture.dataDir.File(kBigFileName);
  std::string bytes(kBigFileBytes, '\0');
  for (size_t index = 0; index < bytes.size(); ++index) bytes[index] = static_cast<char>(index * 131 + index / 251);
  std::ofstream(fixture.bigFile, std::ios::binary) << bytes;
  fixture.withAttachment = AddForm(fixture.design, "With attachment");
  AttachBigFile(fixture.withAttachment);
}

void BM_CoveredSave(benchmark::State& state) {
  for (auto _ : state) SaveForm(Shared().form, 0);
}
BENCHMARK(BM_CoveredSave)->Unit(benchmark::kMillisecond);

void BM_SaveTheHookSkips(benchmark::State& state) {
  for (auto _ : state) SaveForm(Shared().form, kSaveTheHookSkips);
  benchmark::DoNotOptimize(Shared().form);
}
BENCHMARK(BM_SaveTheHookSkips)->Unit(benchmark::kMillisecond);

void BM_CoveredSaveWithBigAttachment(benchmark::State& state) {
  for (auto _ : state) SaveForm(Shared().withAttachment, 0);
}
BENCHMARK(BM_CoveredSaveWithBigAttachment)->Unit(benchmark::kMillisecond);

void BM_AttachTheBigFileAnew(benchmark::State& state) {
  for (auto _ : state) AttachBigFile(Shared().withAttachment);
  benchmark::DoNotOptimize(Shared().withAttachment);
}
BENCHMARK(BM_AttachTheBigFileAnew)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::Initialize(&argc, argv);
  Prepare();
  const bench::Comparison comparisons[] = {
      {"BM_CoveredSave", "BM_SaveTheHookSkips", bench::RatioAtMost(20.0)},
      {"BM_CoveredSaveWithBigAttachment", "BM_AttachTheBigFileAnew", bench::RatioAtMost(3.0)}};
  const int result = bench::RunAndCompare(comparisons);
  DbClose(Shared().design);
  RuntimeTerminate();
  return result;
}

// The library manager's direct copy: a template of 1,000 design elements (500 forms, each
// referring to one of 500 subforms through its body) copied element by element, with
// inheritance and dependencies, into a new empty database; each subform is reached both
// as an element and as a dependency and copied once. The baseline copies and saves the
// same 1,000 notes into a new empty database through the platform (NoteOpenById,
// NoteCopy, NoteSave) in the same run. The ratio is the medians' of the repetitions,
// after a warm-up.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "CompositeRecordBuilder.h"
#include "baseline_ratio.h"
#include "engine/copy/CopyElement.h"
#include "engine/copy/HOLBDatabase.h"
#include "platform_check.h"
#include "rivov/rivov.h"
#include "scoped_data_dir.h"

namespace {

constexpr int kForms = 500;  // and as many subforms: 1,000 elements
constexpr int kItemsPerNote = 6;
constexpr uint16_t kHotspotSubform = 14;

using bench::Check;

NOTEID AddElement(DBHANDLE db, const std::string& title, const char* flags, const std::string& subform) {
  NOTEHANDLE note = NULLHANDLE;
  Check(NoteCreate(db, &note));
  const uint16_t noteClass = NOTE_CLASS_FORM;
  Check(NoteHeaderSet(note, NOTE_FIELD_CLASS, &noteClass));
  Check(ItemSetText(note, FIELD_TITLE, title.data(), static_cast<uint16_t>(title.size())));
  Check(ItemSetText(note, FIELD_FLAGS, flags, static_cast<uint16_t>(std::string(flags).size())));
  for (int item = 0; item < kItemsPerNote; ++item) {
    const std::string name = "Field" + std::to_string(item);
    const std::string value = "value " + std::to_string(item) + " of " + title;
    Check(ItemSetText(note, name.c_str(), value.data(), static_cast<uint16_t>(value.size())));
  }
  if (!subform.empty()) {
    const std::string body =
        composite_test::Records({composite_test::Paragraph(), composite_test::HotspotBegin(kHotspotSubform, 0, subform),
                                 composite_test::HotspotEnd()});
    Check(ItemAppend(note, 0, "$Body", 5, TYPE_COMPOSITE, body.data(), static_cast<uint32_t>(body.size())));
  }
  Check(NoteSave(note, UPDATE_INTERNAL));
  NOTEID id = 0;
  NoteHeaderGet(note, NOTE_FIELD_ID, &id);
  NoteClose(note);
  return id;
}

struct Fixture {
  rivov::testkit::ScopedDataDir dataDir;
  std::unique_ptr<CHOLBDatabase> library;
  std::vector<NOTEID> ids;
  int targets = 0;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void Prepare() {
  Fixture& fixture = Shared();
  Check(DbCreateFile("library.ntf", DBCLASS_NOTEFILE, 0));
  DBHANDLE db = NULLHANDLE;
  Check(DbOpenByPath("library.ntf", &db));
  Check(DbInfoSet(db, "Library\n\nBenchLib\n"));
  for (int index = 0; index < kForms; ++index) {
    const std::string number = std::to_string(100000 + index);
    fixture.ids.push_back(AddElement(db, "Form " + number, "", "Sub " + number));
    fixture.ids.push_back(AddElement(db, "Sub " + number, "U", ""));
  }
  fixture.library = std::make_unique<CHOLBDatabase>(db);
  if (!fixture.library->GetCollection()) std::abort();
}

// A new empty database for one iteration.
DBHANDLE NewTarget() {
  const std::string path = "target" + std::to_string(Shared().targets++) + ".nsf";
  Check(DbCreateFile(path.c_str(), DBCLASS_NOTEFILE, 0));
  DBHANDLE db = NULLHANDLE;
  Check(DbOpenByPath(path.c_str(), &db));
  return db;
}

void BM_CopyWithDependencies(benchmark::State& state) {
  Fixture& fixture = Shared();
  CKRVNoteSet& source = *fixture.library->GetCollection();
  for (auto _ : state) {
    CHOLBDatabase target(NewTarget());
    CopyOptions options;
    PrepareCopyOptions(&options, COPY_DEPENDENCIES | COPY_INHERIT, {fixture.library.get()});
    for (CKRVNoteSetNode& node : source.GetEntries())
      Check(CopyElement(source, node, *target.GetCollection(), options));
    if (target.GetCollection()->GetCount() != 2 * kForms) std::abort();
    benchmark::DoNotOptimize(options.copiedCount);
  }
}
BENCHMARK(BM_CopyWithDependencies)->Unit(benchmark::kMillisecond);

void BM_NoteCopyBaseline(benchmark::State& state) {
  Fixture& fixture = Shared();
  const DBHANDLE library = fixture.library->GetHandle();
  const NOTEID addOrReplace = NOTEID_ADD_OR_REPLACE;
  for (auto _ : state) {
    DBHANDLE target = NewTarget();
    for (NOTEID id : fixture.ids) {
      NOTEHANDLE note = NULLHANDLE, copy = NULLHANDLE;
      Check(NoteOpenById(library, id, 0, &note));
      Check(NoteCopy(note, &copy));
      NoteClose(note);
      Check(NoteHeaderSet(copy, NOTE_FIELD_DB, &target));
      Check(NoteHeaderSet(copy, NOTE_FIELD_ID, &addOrReplace));
      Check(NoteSave(copy, 0));
      NoteClose(copy);
    }
    benchmark::DoNotOptimize(target);
    DbClose(target);
  }
}
BENCHMARK(BM_NoteCopyBaseline)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::Initialize(&argc, argv);
  Prepare();
  const bench::Comparison comparisons[] = {{"BM_CopyWithDependencies", "BM_NoteCopyBaseline", bench::RatioAtMost(3.0)}};
  return bench::RunAndCompare(comparisons);
}

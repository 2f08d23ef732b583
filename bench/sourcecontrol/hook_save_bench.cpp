// Saves of checked-out design elements with the source-control hook loaded: 1,000 saves,
// each opening an element its user holds, changing an item and saving it, so that the
// hook decides each save (the owner's save keeps the stored state items). The baseline
// makes the same saves in a process started without the hook, in the same run.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "baseline_ratio.h"
#include "core/items/SourceControlItemNames.h"
#include "core/settings/SuiteSettings.h"
#include "engine/config/ConfigLocation.h"
#include "engine/config/NOLVAConfigInfo.h"
#include "engine/state/OwnerItems.h"
#include "platform_check.h"
#include "rivov/extension.h"
#include "rivov/rivov.h"
#include "scoped_data_dir.h"

namespace {

// Each pass of SaveAll goes through the elements 20 times: 1,000 saves over 50 elements.
constexpr int kElements = 50;
constexpr int kSaves = 1000;

using bench::Check;

// The length goes to the platform as 16 bits, so the text has to stay below 65,536 bytes.
void SetText(NOTEHANDLE note, const char* item, const std::string& text) {
  Check(ItemSetText(note, item, text.data(), static_cast<uint16_t>(text.size())));
}

struct Fixture {
  rivov::testkit::ScopedDataDir dataDir;
  DBHANDLE controlled = NULLHANDLE;
  std::vector<NOTEID> elements;
  // This says something only once `controlled` is open. While that handle is null, StartPlatform
  // restarts the platform whatever value stands here.
  bool hookLoaded = true;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

// Restarts the platform with or without the hook, the controlled database open again.
void StartPlatform(bool withHook) {
  Fixture& fixture = Shared();
  // The benchmark library may call a benchmark function several times while it settles the
  // iteration count. Repeated calls in the same state keep the running platform and the open
  // handle.
  if (fixture.controlled && fixture.hookLoaded == withHook) return;
  // The handle belongs to the running platform, so it is closed before RuntimeTerminate. The
  // add-in variable is then set before RivovInit, so that the new start finds it.
  if (fixture.controlled) DbClose(fixture.controlled);
  RuntimeTerminate();
  Check(EnvironmentSetText(EXTMGR_ADDINS_VARIABLE, withHook ? "nhknolva" : ""));
  Check(RivovInit());
  Check(DbOpenByPath("orders.nsf", &fixture.controlled));
  fixture.hookLoaded = withHook;
}

// Needs the template that Prepare copies into the data directory first. The one document it saves
// names orders.nsf, the database whose elements are saved later.
void AddConfiguration() {
  DBHANDLE config = NULLHANDLE;
  Check(DbCreateFromTemplate("NOLVAConfig.ntf", "config.nsf", NOTE_CLASS_ALLNONDATA, 0, 0, &config));
  NOTEHANDLE note = NULLHANDLE;
  Check(NoteCreate(config, &note));
  SetText(note, NOLVA_ITEM_FORM, NOLVA_CONFIG_FORM);
  SetText(note, NOLVA_ITEM_DBID, "0123456789ABCDEF");
  SetText(note, NOLVA_ITEM_DATABASE_SERVER, "");
  SetText(note, NOLVA_ITEM_DATABASE_PATH, "orders.nsf");
  SetText(note, NOLVA_ITEM_PROJECT, "Orders");
  Check(NoteSave(note, 0));
  NoteClose(note);
  DbClose(config);
}

void Prepare() {
  Fixture& fixture = Shared();
  std::filesystem::copy_file(NOLVA_CONFIG_TEMPLATE_FILE, fixture.dataDir.File("NOLVAConfig.ntf"));
  std::ofstream(fixture.dataDir.File("korvane.ini")) << "[NOLVA]\n";
  Check(WriteIniString(NOLVA_SETTINGS_SECTION, NOLVA_KEY_CONFIG_DB, CKRVString("config.nsf")));
  AddConfiguration();
  char user[256] = {};
  GetCurrentUserName(user, sizeof user);
  Check(DbCreateFile("orders.nsf", DBCLASS_NOTEFILE, 0));
  DBHANDLE db = NULLHANDLE;
  Check(DbOpenByPath("orders.nsf", &db));
  for (int index = 0; index < kElements; ++index) {
    NOTEHANDLE note = NULLHANDLE;
    Check(NoteCreate(db, &note));
    const uint16_t formClass = NOTE_CLASS_FORM;
    Check(NoteHeaderSet(note, NOTE_FIELD_CLASS, &formClass));
    SetText(note, FIELD_TITLE, "Form " + std::to_string(index));
    for (int item = 0; item < 8; ++item) SetText(note, ("Field" + std::to_string(item)).c_str(), "value of the field");
    // The check-out is recorded for the current user before the note's first save. The timed saves
    // run as that same user, so they are the owner's saves.
    Check(WriteOwnerItems(note, OWNER_ME, OWNER_FLAGS_CHECK_OUT, user));
    Check(NoteSave(note, 0));
    NOTEID id = 0;
    // The ID is read after the save, because a new note gets its ID when it is stored.
    NoteHeaderGet(note, NOTE_FIELD_ID, &id);
    fixture.elements.push_back(id);
    NoteClose(note);
  }
  DbClose(db);
  // `controlled` is still null here, so this call does not return early: it restarts the platform
  // and opens the handle SaveAll works on.
  StartPlatform(false);
}

void SaveAll() {
  Fixture& fixture = Shared();
  for (int save = 0; save < kSaves; ++save) {
    NOTEHANDLE note = NULLHANDLE;
    // Saves 0, 50 and 100 all open element 0. The text carries the save's number, so each save
    // within a pass writes a different value.
    Check(NoteOpenById(fixture.controlled, fixture.elements[static_cast<size_t>(save % kElements)], 0, &note));
    SetText(note, "Body", "save " + std::to_string(save));
    Check(NoteSave(note, 0));
    NoteClose(note);
  }
  benchmark::DoNotOptimize(fixture.controlled);
}

void BM_SavesWithHook(benchmark::State& state) {
  // The restart stands before the timed loop, so its cost is not part of the measured saves.
  StartPlatform(true);
  for (auto _ : state) SaveAll();
}
BENCHMARK(BM_SavesWithHook)->Unit(benchmark::kMillisecond);

void BM_SavesWithoutHook(benchmark::State& state) {
  StartPlatform(false);
  for (auto _ : state) SaveAll();
}
BENCHMARK(BM_SavesWithoutHook)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::Initialize(&argc, argv);
  // The elements must exist before the benchmarks run, since SaveAll indexes `elements` without
  // checking that it is filled.
  Prepare();
  const bench::Comparison comparisons[] = {{"BM_SavesWithHook", "BM_SavesWithoutHook", bench::RatioAtMost(2.0)}};
  return bench::RunAndCompare(comparisons);
}

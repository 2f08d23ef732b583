// The compiled RivovScript of a database of 5,000 design notes (script libraries, agents
// and forms with database globals, compiled by the platform), every note's object code
// loaded, disassembled and scanned for its references, against reading the same
// object-code items raw (every instance's bytes) in the same run. The ratio is the
// medians' of the repetitions, after a warm-up.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "baseline_ratio.h"
#include "objectcode/references/NoteObjectCode.h"
#include "platform_check.h"
#include "rivov/rivov.h"
#include "scoped_data_dir.h"

namespace {

constexpr int kNotes = 5000;
// The item each kind of note is compiled from, and its note class.
struct NoteKind {
  uint16_t noteClass;
  const char* sourceItem;
  const char* objectItem;
};
constexpr NoteKind kKinds[] = {{NOTE_CLASS_FILTER, "$ScriptLib", "$ScriptLib_O"},
                               {NOTE_CLASS_FILTER, "$AgentHScript", "$AgentHScript_O"},
                               {NOTE_CLASS_FORM, "$Script", "$$Script_O"}};

using bench::Check;

// A module of a class, a few procedures calling each other and a declared external.
std::string Source(int note) {
  const std::string n = std::to_string(note);
  return "Declare Function Chime" + n + " Lib \"sound.dll\" (ByVal a As Long) As Long\n"
         "Class Account" + n + "\n  Property Get Value As Integer\n    Value = Total(1)\n  End Property\nEnd Class\n"
         "Sub Work\n  Call Chime" + n + "(1)\n  Call Work2\nEnd Sub\n"
         "Sub Work2\n  Print 1\nEnd Sub\n"
         "Function Total(n As Integer) As Integer\n  Total = Chime" + n + "(n)\n  Call Work\nEnd Function\n"
         "Sub Initialize\n  Call Work\n  Print Total(2)\n  Call Work2\nEnd Sub\n";
}

struct Fixture {
  rivov::testkit::ScopedDataDir dataDir;
  DBHANDLE db = NULLHANDLE;
  std::vector<NOTEID> ids;
  std::vector<const char*> objectItems;  // the item each note's object code is in
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void Prepare() {
  Fixture& fixture = Shared();
  Check(EnvironmentSetText(LS_FRONTEND_VARIABLE, "krvscriptfront"));
  Check(DbCreateFile("code.nsf", DBCLASS_NOTEFILE, 0));
  Check(DbOpenByPath("code.nsf", &fixture.db));
  for (int index = 0; index < kNotes; ++index) {
    const NoteKind& kind = kKinds[index % std::size(kKinds)];
    NOTEHANDLE note = NULLHANDLE;
    Check(NoteCreate(fixture.db, &note));
    Check(NoteHeaderSet(note, NOTE_FIELD_CLASS, &kind.noteClass));
    const std::string title = "Design " + std::to_string(index);
    Check(ItemSetText(note, FIELD_TITLE, title.data(), static_cast<uint16_t>(title.size())));
    const std::string source = Source(index);
    Check(ItemAppend(note, 0, kind.sourceItem, static_cast<uint16_t>(std::strlen(kind.sourceItem)), TYPE_TEXT,
                     source.data(), static_cast<uint32_t>(source.size())));
    Check(NSFNoteLSCompile(fixture.db, note, 0));
    Check(NoteSave(note, UPDATE_INTERNAL));
    NOTEID id = 0;
    NoteHeaderGet(note, NOTE_FIELD_ID, &id);
    NoteClose(note);
    fixture.ids.push_back(id);
    fixture.objectItems.push_back(kind.objectItem);
  }
}

void BM_ReadNoteObjectCode(benchmark::State& state) {
  const Fixture& fixture = Shared();
  for (auto _ : state) {
    size_t references = 0;
    for (NOTEID id : fixture.ids) {
      NOTEHANDLE note = NULLHANDLE;
      Check(NoteOpenById(fixture.db, id, 0, &note));
      ScriptReferenceMap map;
      Check(ReadNoteObjectCode(note, map));
      for (const auto& entry : map) references += entry.second.size();
      NoteClose(note);
    }
    if (references == 0) std::abort();
    benchmark::DoNotOptimize(references);
  }
}
BENCHMARK(BM_ReadNoteObjectCode)->Unit(benchmark::kMillisecond);

// The same notes opened and their object-code items' bytes read, instance by instance.
void BM_ReadObjectCodeItemsRaw(benchmark::State& state) {
  const Fixture& fixture = Shared();
  for (auto _ : state) {
    uint64_t sum = 0;
    for (size_t index = 0; index < fixture.ids.size(); ++index) {
      NOTEHANDLE note = NULLHANDLE;
      Check(NoteOpenById(fixture.db, fixture.ids[index], 0, &note));
      const char* name = fixture.objectItems[index];
      const auto nameLength = static_cast<uint16_t>(std::strlen(name));
      BLOCKID item{};
      DHANDLE block = NULLHANDLE;
      uint32_t length = 0;
      STATUS status = ItemInfo(note, name, nameLength, &item, nullptr, &block, &length);
      while (status == NOERROR) {
        const auto* bytes = static_cast<const uint8_t*>(MemLock(block));
        for (uint32_t at = 0; at < length; ++at) sum += bytes[at];
        MemUnlock(block);
        status = ItemInfoNext(note, item, name, nameLength, &item, nullptr, &block, &length);
      }
      NoteClose(note);
    }
    if (sum == 0) std::abort();
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_ReadObjectCodeItemsRaw)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::Initialize(&argc, argv);
  Prepare();
  const bench::Comparison comparisons[] = {
      {"BM_ReadNoteObjectCode", "BM_ReadObjectCodeItemsRaw", bench::RatioAtMost(3.0)}};
  return bench::RunAndCompare(comparisons);
}

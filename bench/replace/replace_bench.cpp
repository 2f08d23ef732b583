// Find All and Replace All through the scripted search over the design of a database of
// 5,000 design notes (forms with rich-text bodies, views with a selection formula, agents
// whose script is in their action or in $AgentHScript, script libraries, shared fields),
// every note naming the searched word, its scripts compiled and every note signed, as a
// developer's database is. Replace All compiles and re-signs what it changes. Both are
// measured against reading every item of every design note and saving the note back in the
// same run. Replace All swaps the word and its replacement on alternate runs, so that every
// run replaces as much. The ratios are the medians' of the repetitions, after a warm-up.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "RecordBuilder.h"
#include "baseline_ratio.h"
#include "language/services/RewriteServices.h"
#include "platform_check.h"
#include "rivov/compound_text.h"
#include "rivov/environment.h"
#include "rivov/formula.h"
#include "rivov/rivov.h"
#include "rivov/script.h"
#include "run/SearchRun.h"
#include "scoped_data_dir.h"
#include "scripted/ScriptedFindAndReplace.h"

namespace {

constexpr int kNotes = 5000;
constexpr char kDatabase[] = "designs.nsf";
constexpr const char* kWords[] = {"Ledger", "Journal"};

using bench::Check;

// Each kind: its class, its flags, and what it holds besides its title.
enum Kind {
  KIND_FORM,
  KIND_VIEW,
  KIND_ACTION_AGENT,  // the script in its action
  KIND_SCRIPT_AGENT,  // the script in $AgentHScript, an empty script action
  KIND_SCRIPT_LIBRARY,
  KIND_SHARED_FIELD,
  KIND_COUNT
};
const struct {
  uint16_t noteClass;
  const char* flags;
} kKinds[] = {{NOTE_CLASS_FORM, ""},   {NOTE_CLASS_VIEW, ""},     {NOTE_CLASS_FILTER, "f"},
              {NOTE_CLASS_FILTER, "f"}, {NOTE_CLASS_FILTER, "sh."}, {NOTE_CLASS_FIELD, ""}};

void SetText(NOTEHANDLE note, const char* name, const std::string& text) {
  Check(ItemAppend(note, ITEM_SUMMARY, name, static_cast<uint16_t>(std::strlen(name)), TYPE_TEXT, text.data(),
                   static_cast<uint32_t>(text.size())));
}

void AddBody(NOTEHANDLE note, int index) {
  DHANDLE builder = NULLHANDLE;
  Check(CompoundTextCreate(note, "$Body", &builder));
  COMPOUNDSTYLE style;
  CompoundTextStyleInit(&style);
  uint32_t styleId = 0;
  Check(CompoundTextStyleDefine(builder, &style, "Normal", &styleId));
  for (int p = 0; p < 8; ++p) {
    const std::string text = "Paragraph " + std::to_string(p) + " of the Ledger form " + std::to_string(index);
    Check(CompoundTextAddParagraph(builder, styleId, 0, text.data(), static_cast<uint32_t>(text.size()), nullptr));
  }
  Check(CompoundTextClose(builder));
}

void AddSelection(NOTEHANDLE note) {
  static const char kFormula[] = "SELECT Form = \"Ledger\"";
  DHANDLE formula = NULLHANDLE;
  uint16_t length = 0;
  Check(FormulaCompile(kFormula, sizeof kFormula - 1, nullptr, 0, &formula, &length, nullptr, nullptr, nullptr));
  Check(ItemAppend(note, ITEM_SUMMARY, "$Formula", 8, TYPE_FORMULA, MemLock(formula), length));
  MemUnlock(formula);
  MemFree(formula);
}

std::string Script(int index) {
  return "Option Public\nFunction Ledger" + std::to_string(index) +
         "(n As Integer) As Integer\n  Ledger" + std::to_string(index) + " = n + 1\nEnd Function\n";
}

std::string AgentScript(int index) {
  return "Sub Initialize\n  Call Ledger" + std::to_string(index) + "\nEnd Sub\nSub Ledger" + std::to_string(index) +
         "\n  ' posts the Ledger\nEnd Sub\n";
}

// An agent's action: the action header and one script action holding `source` with its NUL
// (an empty source: the script is in $AgentHScript).
void AddScriptAction(NOTEHANDLE note, const std::string& source) {
  constexpr uint8_t kActionHeader = 0x81;
  constexpr uint16_t kScriptAction = 0xFF85;
  const std::string text = source.empty() ? source : source + std::string(1, '\0');
  const std::string flags = LongBytes(0), length = LongBytes(static_cast<uint32_t>(text.size()));
  std::string value = ByteRecord(kActionHeader) + WordRecord(kScriptAction, flags + length + text);
  if (value.size() % 2) value.push_back('\0');
  Check(ItemAppend(note, 0, "$AssistAction", 13, TYPE_ACTION, value.data(), static_cast<uint32_t>(value.size())));
}

NOTEID AddDesignNote(DBHANDLE db, int index) {
  const int kind = index % KIND_COUNT;
  NOTEHANDLE note = NULLHANDLE;
  Check(NoteCreate(db, &note));
  Check(NoteHeaderSet(note, NOTE_FIELD_CLASS, &kKinds[kind].noteClass));
  SetText(note, FIELD_TITLE, "Ledger " + std::to_string(index));
  if (*kKinds[kind].flags) SetText(note, "$Flags", kKinds[kind].flags);
  if (kind == KIND_FORM) AddBody(note, index);
  if (kind == KIND_VIEW) AddSelection(note);
  if (kind == KIND_ACTION_AGENT) AddScriptAction(note, AgentScript(index));
  if (kind == KIND_SCRIPT_AGENT) {
    AddScriptAction(note, "");
    SetText(note, "$AgentHScript", AgentScript(index));
  }
  if (kind == KIND_SCRIPT_LIBRARY) SetText(note, "$ScriptLib", Script(index));
  Check(NSFNoteLSCompile(db, note, 0));
  Check(NoteSign(note));
  Check(NoteSave(note, UPDATE_INTERNAL));
  NOTEID id = 0;
  NoteHeaderGet(note, NOTE_FIELD_ID, &id);
  NoteClose(note);
  return id;
}

struct Fixture {
  rivov::testkit::ScopedDataDir dataDir;
  std::vector<NOTEID> ids;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void BuildDatabase() {
  Fixture& fixture = Shared();  // the data directory first: the settings below live there
  InstallRewriteServices();
  Check(EnvironmentSetText(LS_FRONTEND_VARIABLE, "krvscriptfront"));
  DBHANDLE db = NULLHANDLE;
  Check(DbCreateFile(kDatabase, DBCLASS_NOTEFILE, 0));
  Check(DbOpenByPath(kDatabase, &db));
  for (int index = 0; index < kNotes; ++index) fixture.ids.push_back(AddDesignNote(db, index));
  DbClose(db);
}

// One silent scripted run over the design; its totals as counters.
void RunScripted(benchmark::State& state, const char* find, const char* replace, uint32_t searchFlags) {
  ScriptedFindRequest request;
  request.databasePath = kDatabase;
  request.findText = find;
  request.replaceText = replace;
  request.searchFlags = searchFlags;
  request.options = SEARCH_OPTION_SILENT | SEARCH_OPTION_COMPILE;
  int32_t searched = 0, found = 0, replaced = 0;
  if (RunScriptedFindAndReplace(request, ScriptedFindTotals{&searched, &found, &replaced})) std::abort();
  state.counters["found"] = found;
  state.counters["replaced"] = replaced;
}

void BM_FindAll(benchmark::State& state) {
  for (auto _ : state) RunScripted(state, kWords[0], nullptr, SCRIPTED_SEARCH_DESIGN);
}

void BM_ReplaceAll(benchmark::State& state) {
  int run = 0;
  for (auto _ : state) {
    const int from = run++ % 2;
    RunScripted(state, kWords[from], kWords[1 - from], SCRIPTED_SEARCH_DESIGN | SCRIPTED_SEARCH_REPLACE);
  }
  if (run % 2) RunScripted(state, kWords[1], kWords[0], SCRIPTED_SEARCH_DESIGN | SCRIPTED_SEARCH_REPLACE);
}

STATUS CountItem(uint16_t, const char* name, uint16_t nameLength, const void* value, uint32_t valueLength,
                 void* context) {
  benchmark::DoNotOptimize(name);
  benchmark::DoNotOptimize(value);
  *static_cast<uint64_t*>(context) += nameLength + valueLength;
  return NOERROR;
}

// The baseline: every design note opened, every item read, the note saved back.
void BM_ReadAndWriteBack(benchmark::State& state) {
  DBHANDLE db = NULLHANDLE;
  Check(DbOpenByPath(kDatabase, &db));
  uint64_t bytes = 0;
  for (auto _ : state) {
    for (NOTEID id : Shared().ids) {
      NOTEHANDLE note = NULLHANDLE;
      Check(NoteOpenById(db, id, 0, &note));
      ItemScan(note, CountItem, &bytes);
      Check(NoteSave(note, UPDATE_FORCE));
      NoteClose(note);
    }
  }
  benchmark::DoNotOptimize(bytes);
  DbClose(db);
}

BENCHMARK(BM_FindAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndWriteBack)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  bench::Initialize(&argc, argv);
  BuildDatabase();
  const bench::Comparison comparisons[] = {{"BM_FindAll", "BM_ReadAndWriteBack", bench::RatioAtMost(2)},
                                           {"BM_ReplaceAll", "BM_ReadAndWriteBack", bench::RatioAtMost(2)}};
  return bench::RunAndCompare(comparisons);
}

// The designs of two databases of 5,000 design notes each (forms with rich-text bodies,
// script libraries, views with their selection and a view format of several columns,
// agents with a script action; 1% of the notes changed on the right), every note pair
// compared through a compare session with its states resolved, and the two whole databases
// compared as the design compare application does (the root pair of the databases
// resolving its states from every group and note pair), each against reading every item of
// both databases through the platform (NoteOpenById, ItemScan) in the same run. The ratios
// are the medians' of the repetitions, after a warm-up.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "baseline_ratio.h"
#include "compare/nodes/DIFFNoteNodeData.h"
#include "compare/pairs/DIFFParentTree.h"
#include "database/DIFFDbNodeData.h"
#include "rivov/formula.h"
#include "rivov/rivov.h"
#include "scoped_data_dir.h"
#include "view_format_builder.h"

namespace {

// Forms, script libraries, views and agents: 5,000 notes.
enum DesignKind { KIND_FORM, KIND_SCRIPT_LIBRARY, KIND_VIEW, KIND_AGENT, KIND_COUNT };
constexpr int kNotesPerKind = 5000 / KIND_COUNT;
constexpr int kChangedEvery = 100;           // 1% of the notes differ
constexpr const char* kDatabases[] = {"left.nsf", "right.nsf"};

struct Fixture {
  rivov::testkit::ScopedDataDir data_dir;
  std::vector<NOTEID> ids[2];
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void Word(std::string& bytes, uint32_t value) {
  bytes += static_cast<char>(value & 0xFF);
  bytes += static_cast<char>((value >> 8) & 0xFF);
}
void Dword(std::string& bytes, uint32_t value) {
  Word(bytes, value & 0xFFFF);
  Word(bytes, value >> 16);
}
// A record with a byte header, or a word header (signature 0xFFnn), padded to even length.
void ByteRecord(std::string& bytes, uint8_t signature, const std::string& body) {
  bytes += static_cast<char>(signature);
  bytes += static_cast<char>(body.size() + 2);
  bytes += body;
  if (bytes.size() % 2) bytes += '\0';
}
void WordRecord(std::string& bytes, uint16_t signature, const std::string& body) {
  Word(bytes, signature);
  Word(bytes, static_cast<uint32_t>(body.size() + 4));
  bytes += body;
  if (bytes.size() % 2) bytes += '\0';
}
void TextRun(std::string& bytes, const std::string& text) {
  std::string body;
  Dword(body, 0);
  WordRecord(bytes, 0xFF85, body + text);
}

// A form's body: paragraphs of text, a table of two cells and a collapsible section.
std::string FormBody(int note, bool changed) {
  std::string bytes;
  for (int p = 0; p < 12; ++p) {
    ByteRecord(bytes, 0x81, "");
    TextRun(bytes, "Paragraph " + std::to_string(p) + " of form " + std::to_string(note));
  }
  ByteRecord(bytes, 0xA3, std::string(20, '\0'));
  for (uint8_t column = 0; column < 2; ++column) {
    ByteRecord(bytes, 0xA4, std::string(1, '\0') + static_cast<char>(column) + std::string(10, '\0'));
    TextRun(bytes, changed && column ? "changed cell" : "cell text");
  }
  ByteRecord(bytes, 0xA5, std::string(4, '\0'));
  std::string begin;
  Word(begin, 0);
  Word(begin, 0xFFA9);
  ByteRecord(bytes, 0xDD, begin);
  std::string hotspot;
  Word(hotspot, 7);
  Dword(hotspot, 0);
  Word(hotspot, 0);
  WordRecord(bytes, 0xFFA9, hotspot);
  TextRun(bytes, "Section text");
  ByteRecord(bytes, 0xAA, "");
  ByteRecord(bytes, 0xDE, std::string(4, '\0'));
  return bytes;
}

std::string Script(int note, bool changed) {
  std::string text;
  for (const char* module : {"(Options)", "(Declarations)", "Initialize", "Work"}) {
    text += std::string("'++RivovScript Development Environment:2:5:") + module + ":0:1\n";
    if (std::string(module) == "(Declarations)") text += "Class Counter" + std::to_string(note) + "\nEnd Class\n";
    if (std::string(module) == "Work")
      text += changed ? "Sub Work\n  Print 2\nEnd Sub\n" : "Sub Work\n  Print 1\nEnd Sub\n";
    if (std::string(module) == "Initialize") text += "Sub Initialize\nEnd Sub\n";
  }
  return text;
}

void SetText(NOTEHANDLE note, const char* name, const std::string& text) {
  ItemAppend(note, ITEM_SUMMARY, name, static_cast<uint16_t>(std::strlen(name)), TYPE_TEXT, text.data(),
             static_cast<uint32_t>(text.size()));
}
// Rich text and actions are kept out of the summary, as designs keep them.
void SetValue(NOTEHANDLE note, const char* name, uint16_t type, const std::string& value,
              uint16_t flags = ITEM_SUMMARY) {
  ItemAppend(note, flags, name, static_cast<uint16_t>(std::strlen(name)), type, value.data(),
             static_cast<uint32_t>(value.size()));
}

std::string Compiled(const std::string& formula) {
  DHANDLE handle = NULLHANDLE;
  uint16_t length = 0;
  if (FormulaCompile(formula.data(), static_cast<uint16_t>(formula.size()), nullptr, 0, &handle, &length, nullptr,
                     nullptr, nullptr))
    std::abort();
  const std::string bytes(static_cast<const char*>(MemLock(handle)), length);
  MemUnlock(handle);
  MemFree(handle);
  return bytes;
}

// A view's columns: sorted and categorised items, computed columns, titles; a changed view
// has one column retitled.
std::string ViewFormat(bool changed) {
  static const std::string total = Compiled("@Sum(Amount; Tax) * 1.1");
  static const std::string status = Compiled("@If(Paid = \"1\"; \"Paid\"; \"Open\")");
  const auto formula = [](const std::string& bytes) { return std::vector<uint8_t>(bytes.begin(), bytes.end()); };
  const std::vector<view_fixture::Column> columns = {
      {"Region", view_fixture::kSorted | view_fixture::kCategorized, {}, "Region"},
      {"Date", view_fixture::kSorted | view_fixture::kDescending, {}, "Ordered on"},
      {"Customer", view_fixture::kSorted, {}, changed ? "Client" : "Customer"},
      {"Total", 0, formula(total), "Total"},
      {"Status", 0, formula(status), "Status"},
      {"Subject", view_fixture::kResponse, {}, ""},
  };
  const std::vector<uint8_t> bytes = view_fixture::ViewFormat(columns);
  return std::string(bytes.begin(), bytes.end());
}

// An agent's action list: the action header, then a script action holding the script.
std::string AgentActions(int note, bool changed) {
  std::string script = "Option Public\nSub Initialize\n  Dim s As New NotesSession\n";
  script += "  Print \"Agent " + std::to_string(note) + (changed ? " v2" : "") + "\"\nEnd Sub\n";
  std::string bytes;
  ByteRecord(bytes, 0x81, "");
  std::string action;
  Dword(action, 0);
  Dword(action, static_cast<uint32_t>(script.size()));
  WordRecord(bytes, 0xFF85, action + script);
  return bytes;
}

// One design note of `kind`.
NOTEID AddDesignNote(DBHANDLE db, int kind, int index, bool changed) {
  static const std::string selection = Compiled("SELECT Form = \"Order\" & Status != \"Draft\"");
  NOTEHANDLE note = NULLHANDLE;
  if (NoteCreate(db, &note)) std::abort();
  const uint16_t classes[] = {NOTE_CLASS_FORM, NOTE_CLASS_FILTER, NOTE_CLASS_VIEW, NOTE_CLASS_FILTER};
  const char* flags[] = {"", "sh", "", "f"};
  NoteHeaderSet(note, NOTE_FIELD_CLASS, &classes[kind]);
  SetText(note, "$TITLE", "Design " + std::to_string(kind) + "/" + std::to_string(index));
  SetText(note, "$Flags", flags[kind]);
  switch (kind) {
    case KIND_FORM:
      SetValue(note, "$Body", TYPE_COMPOSITE, FormBody(index, changed), 0);
      break;
    case KIND_SCRIPT_LIBRARY:
      SetText(note, "$ScriptLib", Script(index, changed));
      break;
    case KIND_VIEW:
      SetValue(note, "$Formula", TYPE_FORMULA, selection);
      SetValue(note, "$ViewFormat", TYPE_VIEW_FORMAT, ViewFormat(changed));
      break;
    default:
      SetValue(note, "$AssistInfo", TYPE_ASSISTANT_INFO, std::string(102, '\0'));
      SetValue(note, "$AssistAction", TYPE_ACTION, AgentActions(index, changed), 0);
      break;
  }
  if (NoteSave(note, UPDATE_INTERNAL)) std::abort();
  NOTEID id = 0;
  NoteHeaderGet(note, NOTE_FIELD_ID, &id);
  NoteClose(note);
  return id;
}

void BuildDatabases() {
  Fixture& fixture = Shared();
  for (int side = 0; side < 2; ++side) {
    DBHANDLE db = NULLHANDLE;
    if (DbCreateFile(kDatabases[side], DBCLASS_NOTEFILE, 0) || DbOpenByPath(kDatabases[side], &db)) std::abort();
    for (int index = 0; index < kNotesPerKind; ++index)
      for (int kind = 0; kind < KIND_COUNT; ++kind)
        fixture.ids[side].push_back(AddDesignNote(db, kind, index, side == 1 && index % kChangedEvery == 0));
    DbClose(db);
  }
}

void OpenBoth(DBHANDLE dbs[2]) {
  for (int side = 0; side < 2; ++side)
    if (DbOpenByPath(kDatabases[side], &dbs[side])) std::abort();
}

// Every pair of notes through a session: the root pair of the two notes expands at once and
// resolves its states from its items, their modules and their records.
void BM_CompareDesigns(benchmark::State& state) {
  Fixture& fixture = Shared();
  DBHANDLE dbs[2] = {};
  OpenBoth(dbs);
  NoteCompareRunning = 1;
  int64_t different = 0;
  for (auto _ : state) {
    different = 0;
    for (size_t k = 0; k < fixture.ids[0].size(); ++k) {
      NOTEHANDLE notes[2] = {};
      for (int side = 0; side < 2; ++side)
        if (NoteOpenById(dbs[side], fixture.ids[side][k], 0, &notes[side])) std::abort();
      {
        CDIFFParentTree session;
        session.Initialize(false);
        if (session.BuildRootPair(notes[0], notes[1], 0, nullptr, nullptr)) std::abort();
        different += session.RootPair()->m_significant != COMPARE_STATE_SAME;
      }
      for (NOTEHANDLE note : notes) NoteClose(note);
    }
  }
  NoteCompareRunning = 0;
  state.counters["different"] = static_cast<double>(different);
  for (DBHANDLE db : dbs) DbClose(db);
}

// The two databases as the compare application compares them.
void BM_CompareWholeDatabases(benchmark::State& state) {
  DBHANDLE dbs[2] = {};
  OpenBoth(dbs);
  int32_t significant = 0;
  for (auto _ : state) {
    CDIFFParentTree session;
    session.Initialize(false);
    if (InitDatabasePair(session, dbs[0], dbs[1], 0)) std::abort();
    significant = session.RootPair()->m_significant;
    session.DeleteNode(TVI_ROOT);
  }
  benchmark::DoNotOptimize(significant);
  state.counters["different"] = significant == COMPARE_STATE_DIFFERENT;
  for (DBHANDLE db : dbs) DbClose(db);
}

STATUS CountItem(uint16_t, const char* name, uint16_t name_length, const void* value, uint32_t value_length,
                 void* context) {
  benchmark::DoNotOptimize(name);
  benchmark::DoNotOptimize(value);
  *static_cast<uint64_t*>(context) += name_length + value_length;
  return NOERROR;
}

// The baseline: every item of every note of both databases read through the platform.
void BM_ReadAllItems(benchmark::State& state) {
  Fixture& fixture = Shared();
  DBHANDLE dbs[2] = {};
  OpenBoth(dbs);
  uint64_t bytes = 0;
  for (auto _ : state) {
    for (int side = 0; side < 2; ++side)
      for (NOTEID id : fixture.ids[side]) {
        NOTEHANDLE note = NULLHANDLE;
        if (NoteOpenById(dbs[side], id, 0, &note)) std::abort();
        ItemScan(note, CountItem, &bytes);
        NoteClose(note);
      }
  }
  benchmark::DoNotOptimize(bytes);
  for (DBHANDLE db : dbs) DbClose(db);
}

BENCHMARK(BM_CompareDesigns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareWholeDatabases)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAllItems)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::Initialize(&argc, argv);
  BuildDatabases();
  const bench::Comparison comparisons[] = {{"BM_CompareDesigns", "BM_ReadAllItems", bench::RatioAtMost(3)},
                                           {"BM_CompareWholeDatabases", "BM_ReadAllItems", bench::RatioAtMost(3)}};
  return bench::RunAndCompare(comparisons);
}

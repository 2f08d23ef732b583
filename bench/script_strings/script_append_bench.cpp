// An agent appending 200,000 characters one at a time (s = s & "x"), run as AgentRun runs
// it, measured against two baselines in the same run: the same 200,000 appends done
// natively to a std::string, and an agent making the same number of appends to two
// strings of 100,000 characters. The second ratio is near 1 when appending costs the
// same however long the string already is, and near 2 when each append copies it.
#include <malloc.h>

#include <cstdlib>
#include <string>

#include "baseline_ratio.h"
#include "platform_check.h"
#include "rivov/rivov.h"
#include "scoped_data_dir.h"

namespace {

constexpr int kCharacters = 200000;
constexpr const char* kDatabase = "strings.nsf";

// The same statements, run as often: the string is emptied after `restart` appends (never
// when that is past the end), so it grows to the full length or twice to half of it.
std::string AppendingAgent(int restart) {
  return "Sub Initialize\n"
         "  Dim s As String, i As Long\n"
         "  For i = 1 To " + std::to_string(kCharacters) + "\n"
         "    s = s & \"x\"\n"
         "    If i = " + std::to_string(restart) + " Then s = \"\"\n"
         "  Next\n"
         "  If Len(s) <> " + std::to_string(restart > kCharacters ? kCharacters : kCharacters - restart) + " Then Error 1000\n"
         "End Sub\n";
}

NOTEID one_string = 0, two_strings = 0;

NOTEID AddAgent(DBHANDLE db, const std::string& source) {
  NOTEHANDLE note = NULLHANDLE;
  bench::Check(NoteCreate(db, &note));
  const uint16_t agent = NOTE_CLASS_FILTER;
  NoteHeaderSet(note, NOTE_FIELD_CLASS, &agent);
  bench::Check(ItemSetText(note, FIELD_TITLE, "Appends", 7));
  bench::Check(ItemAppend(note, 0, "$AgentHScript", 13, TYPE_TEXT, source.data(), static_cast<uint32_t>(source.size())));
  bench::Check(NSFNoteLSCompile(db, note, 0));
  bench::Check(NoteSave(note, 0));
  NOTEID id = 0;
  NoteHeaderGet(note, NOTE_FIELD_ID, &id);
  NoteClose(note);
  return id;
}

void BuildDatabase() {
  DBHANDLE db = NULLHANDLE;
  bench::Check(DbCreateFile(kDatabase, DBCLASS_NOTEFILE, 0));
  bench::Check(DbOpenByPath(kDatabase, &db));
  one_string = AddAgent(db, AppendingAgent(kCharacters + 1));
  two_strings = AddAgent(db, AppendingAgent(kCharacters / 2));
  DbClose(db);
}

void CountAppends(benchmark::State& state) {
  state.counters["appends/s"] =
      benchmark::Counter(static_cast<double>(kCharacters) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}

void RunAgent(benchmark::State& state, NOTEID agent) {
  DBHANDLE db = NULLHANDLE;
  bench::Check(DbOpenByPath(kDatabase, &db));
  for (auto _ : state) bench::Check(AgentRun(db, agent, 0));
  CountAppends(state);
  DbClose(db);
}

void BM_AgentAppends(benchmark::State& state) { RunAgent(state, one_string); }
void BM_AgentAppendsToHalfStrings(benchmark::State& state) { RunAgent(state, two_strings); }

void BM_NativeAppends(benchmark::State& state) {
  for (auto _ : state) {
    std::string s;
    for (int i = 0; i < kCharacters; ++i) {
      s += 'x';
      benchmark::DoNotOptimize(s.data());
    }
    benchmark::DoNotOptimize(s);
  }
  CountAppends(state);
}

BENCHMARK(BM_AgentAppends)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AgentAppendsToHalfStrings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NativeAppends)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Both sides take their strings from this process's heap. Left to its defaults, the
  // allocator gives a freed block of a few hundred kilobytes back to the system or keeps
  // it depending on what ran before, and taking the pages again costs more than the
  // appends (ten times more natively), so a case measured one page fault per 4 KB or
  // none at random. Freed memory stays in the process: both sides measure their appends.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  bench::Initialize(&argc, argv);
  rivov::testkit::ScopedDataDir data_dir;
  BuildDatabase();
  const bench::Comparison comparisons[] = {
      {"BM_AgentAppends", "BM_NativeAppends", bench::RatioAtMost(3)},
      {"BM_AgentAppends", "BM_AgentAppendsToHalfStrings", bench::RatioAtMost(1.25)},
  };
  return bench::RunAndCompare(comparisons);
}

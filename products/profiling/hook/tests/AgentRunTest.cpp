// An agent the platform compiled, instrumented by the hook, written back as its object code
// and run: the fixture externals library sees entry, line events with relative lines, the
// nested calls' entries and exits, exit and agent end, with every 16-bit half unchanged.
#include <dlfcn.h>

#include <filesystem>
#include <map>
#include <string>

#include "HookFixture.h"
#include "hook/ModuleInstrumenter.h"
#include "timer_fixture.h"

namespace {

using namespace hook_test;

// Checks instrumentation end to end: an agent is compiled and saved, its object code is loaded,
// changed and stored again, and then the platform runs it from the database. The timer calls go to
// a recorder library instead of the hook. The test opens that library itself as well, and compares
// the calls it kept with a list worked out by hand from the source. The same name therefore serves
// for the file opened in SetUp and for the library the timer class declares.
constexpr char kRecorder[] = "nhksamrelfix";
// A module id whose halves both lie above 0x7FFF, so a sign extension would show.
constexpr uint32_t kModuleId = 0x9ABCF00Du;

// The numbers on the right are lines of the whole source, while a line event counts from the
// procedure's own first line as 0: Helper starts on 5, so its calls on 6 and 7 are reported as 1
// and 2.
const char kAgent[] =
    "Sub Initialize\n"  // 1
    "  Call Helper\n"   // 2
    "  Call Leaf\n"     // 3
    "End Sub\n"         // 4
    "Sub Helper\n"      // 5
    "  Call Leaf\n"     // 6
    "  Call Leaf\n"     // 7
    "End Sub\n"         // 8
    "Sub Leaf\n"        // 9
    "End Sub\n";

class AgentRunTest : public HookTest {
 protected:
  void SetUp() override {
    RuntimeTerminate();
    HookTest::SetUp();
    ASSERT_EQ(RivovInit(), NOERROR);
    const std::string folder = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
    // Opening a library file that is already loaded yields the same copy, so the record reset and
    // read through this handle is the one the running agent fills.
    m_recorder = dlopen((folder + "/lib" + kRecorder + ".so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(m_recorder, nullptr) << dlerror();
    reinterpret_cast<TimerFixtureResetProc>(dlsym(m_recorder, "TimerFixtureReset"))();
  }
  void TearDown() override {
    HookTest::TearDown();
    RuntimeTerminate();
    // Closed after the runtime has ended, and only if SetUp got as far as opening it.
    if (m_recorder) dlclose(m_recorder);
  }

  const TimerFixtureSeen& Calls() {
    return *reinterpret_cast<TimerFixtureSeenProc>(dlsym(m_recorder, "TimerFixtureSeenGet"))();
  }

  // A compiled agent saved in the database.
  NOTEID AddAgent() {
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteCreate(m_db, &note), NOERROR);
    const uint16_t noteClass = NOTE_CLASS_FILTER;
    NoteHeaderSet(note, NOTE_FIELD_CLASS, &noteClass);
    const std::string source = kAgent;
    EXPECT_EQ(ItemAppend(note, 0, "$AgentHScript", 13, TYPE_TEXT, source.data(), static_cast<uint32_t>(source.size())),
              NOERROR);
    // Compiling adds the object code item to the open note, so it has to come before the save.
    EXPECT_EQ(NSFNoteLSCompile(m_db, note, 0), NOERROR);
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    NOTEID id = 0;
    NoteHeaderGet(note, NOTE_FIELD_ID, &id);
    NoteClose(note);
    return id;
  }

  void* m_recorder = nullptr;
};

TEST_F(AgentRunTest, InstrumentedAgentReportsItsCallsToTheTimers) {
  const NOTEID agent = AddAgent();
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(m_db, agent, 0, &note), NOERROR);
  Bytes code;
  // The first two bytes of the dumped value are not part of the module; the item written back
  // below is given the module alone, with its type as an argument.
  for (const auto& item : rivov::testkit::DumpItems(note))
    if (item.name == "$AgentHScript_O") code.assign(item.value.begin() + 2, item.value.end());
  auto module = LoadModule(code, agent);
  // Low half at 0, high half at 2: 0xF00D, then 0x9ABC. The timer calls must report this id.
  module->GetHeader().SetWord(0, static_cast<uint16_t>(kModuleId));
  module->GetHeader().SetWord(2, static_cast<uint16_t>(kModuleId >> 16));

  auto profile = MakeProfile();
  CModuleInstrumenter instrumenter(*profile, *module);
  ASSERT_EQ(instrumenter.CreateTimerClass(INSTRUMENT_AGENT, kRecorder), 0u);
  ProcedureList procedures;
  ASSERT_TRUE(module->CollectProcedures(procedures).IsOk());
  std::map<std::string, uint32_t> ids;
  for (const ProcedureRecord& procedure : procedures) {
    if (!instrumenter.ShouldInstrumentProcedure(procedure)) continue;
    // Names are kept in upper case in the module, hence the keys looked up below.
    ids[module->GetStringTable().GetNameAt(procedure.nameIdentifier).GetText()] = procedure.identifier;
    ASSERT_EQ(instrumenter.InstrumentLines(procedure), 0u);
    ASSERT_EQ(instrumenter.InstrumentProcedureEntry(procedure), 0u);
  }
  ASSERT_EQ(ids.size(), 3u);
  const Bytes written = SerializeModule(*module);
  // The old item goes first, so that the note holds only the instrumented code.
  ItemDelete(note, "$AgentHScript_O", 15);
  ASSERT_EQ(
      ItemAppend(note, 0, "$AgentHScript_O", 15, TYPE_LSOBJECT, written.data(), static_cast<uint32_t>(written.size())),
      NOERROR);
  // AgentRun takes the database and the note id, so the change must be stored before the run.
  ASSERT_EQ(NoteSave(note, 0), NOERROR);
  NoteClose(note);

  ASSERT_EQ(AgentRun(m_db, agent, 0), NOERROR);
  const uint32_t lo = kModuleId & 0xFFFF, hi = kModuleId >> 16, noteLo = agent & 0xFFFF, noteHi = agent >> 16;
  const uint32_t initialize = ids["INITIALIZE"], helper = ids["HELPER"], leaf = ids["LEAF"];
  // The first five values are the same for every event of a procedure; `rest` is the event type
  // and, for a line event, the line.
  auto event = [&](uint32_t procedure, std::vector<uint32_t> rest) {
    std::vector<uint32_t> values{lo, hi, procedure, noteLo, noteHi};
    values.insert(values.end(), rest.begin(), rest.end());
    return values;
  };
  // Types: 1 entry, 2 exit, 3 line, 5 agent end. A line event comes before the entry of the
  // procedure that line calls. Leaf has no statements, so its three runs give only entry and exit:
  // 6 events, with 4 of Helper and 5 of Initialize 15 in all.
  const std::vector<std::vector<uint32_t>> expected = {
      event(initialize, {1}), event(initialize, {3, 1}),  // Call Helper
      event(helper, {1}),     event(helper, {3, 1}),      // Call Leaf, line 6
      event(leaf, {1}),       event(leaf, {2}),
      event(helper, {3, 2}),                              // Call Leaf, line 7
      event(leaf, {1}),       event(leaf, {2}),
      event(helper, {2}),     event(initialize, {3, 2}),  // Call Leaf, line 3
      event(leaf, {1}),       event(leaf, {2}),
      event(initialize, {2}), event(initialize, {5}),
  };
  const TimerFixtureSeen& calls = Calls();
  // Stops here on a different count, so the loop reads only recorded calls.
  ASSERT_EQ(calls.call_count, static_cast<int>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(std::vector<uint32_t>(calls.calls[i].values, calls.calls[i].values + calls.calls[i].arguments),
              expected[i])
        << "call " << i;
}

}  // namespace

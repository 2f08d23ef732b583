// Running agents: a compiled agent extended as the profiler extends it runs through the
// script runner and calls the fixture externals library in order with its arguments,
// opens the script library it calls so the open hooks see it, is refused once changed
// after signing, and leaves run data that both ways of reading it agree on. Modules the
// runner cannot run stop with a status and a log line naming why.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bytes/little_endian.h"
#include "data_dir.h"
#include "fixture_library.h"
#include "fixture_notes.h"
#include "rivov/rivov.h"
#include "script/module_compiler.h"
#include "script/module_editor.h"
#include "timer_fixture.h"

using namespace rivov::testkit;
using namespace rivov::script;

namespace {

constexpr char kTimerLibrary[] = "nhkrvtimefix";
// The module id the instrumentation passes; both halves lie above 0x7FFF, so a sign
// extension on the way to the externals would show.
constexpr uint32_t kModuleId = 0x9ABCF00Du;

// What the profiler adds to a module: the timer declarations and class, an entry
// sequence in each procedure and a line call in front of each eligible line marker.
class Instrumenter {
 public:
  Instrumenter(ScriptModule* module, NOTEID note) : module_(module), editor_(module), note_(note) {}

  void AddTimerClass() {
    functionTimer_ = editor_.DeclareExternal("KRVFunctionTimer", kTimerLibrary, std::vector<uint16_t>(6, 0x0801));
    lineTimer_ = editor_.DeclareExternal("KRVLineTimer", kTimerLibrary, std::vector<uint16_t>(7, 0x0801));
    timerClass_ = editor_.FindOrAddClass("CKRVTimerManager");
    const uint16_t construct = editor_.ClassProcedure(timerClass_, "NEW");
    const uint16_t destruct = editor_.ClassProcedure(timerClass_, "DELETE");
    std::vector<uint16_t> parameters;
    for (const char* name : {"dwFnName_low", "dwFnName_high", "dwFnId", "dwNoteID_low", "dwNoteID_hi"})
      parameters.push_back(editor_.AddParameter(construct, name));
    for (const char* name : {"dwFnName_low", "dwFnName_high", "dwFnId", "dwNoteID_low", "dwNoteID_high"})
      members_.push_back(editor_.FindOrAddMember(timerClass_, name));
    std::vector<uint8_t> body;
    for (size_t i = 0; i < members_.size(); ++i) {
      AppendOp(&body, kOpLine, 0xFFFF);
      AppendOp(&body, kOpTLoadObjPtr, members_[i]);
      AppendOp(&body, kOpPLoadObj, parameters[i]);
      AppendOp(&body, kOpAssign);
    }
    ReportEvent(&body, 1);
    editor_.InsertIntoProcedure(construct, body);
    body.clear();
    ReportEvent(&body, 2);
    AppendOp(&body, kOpLine, 0xFFFF);
    AppendOp(&body, kOpTLoadObj, members_[2]);
    AppendOp(&body, kOpInteger, HeaderWord(*module_, kHeaderInitialize));
    AppendOp(&body, kOpEqual);
    AppendOp(&body, kOpJZ, 25);
    ReportEvent(&body, 5);
    editor_.InsertIntoProcedure(destruct, body);
    editor_.MarkExtended(construct);
    editor_.MarkExtended(destruct);
  }

  // Line calls in front of the eligible markers, then the entry sequence.
  void InstrumentProcedure(uint16_t procedure, uint16_t headerLine) {
    const std::vector<uint8_t>& code = module_->byteCode.data;
    const uint32_t start = Long(procedure, kFieldCodeOffset);
    std::vector<uint32_t> at;
    for (uint32_t pc = start; code[pc] != kOpEndSub; pc += code[pc] == kOpLine || code[pc] == kOpLoadProc ? 3 : 1)
      at.push_back(pc);
    const uint16_t base = static_cast<uint16_t>(headerLine + 1);
    for (size_t i = at.size(); i-- > 0;) {
      const uint16_t line = rivov::ReadU16(code.data() + at[i] + 1);
      const bool eligible = code[at[i]] == kOpLine && line != 0xFFFF && i + 2 < at.size() &&
                            code[at[i + 1]] != kOpLine && code[at[i + 2]] != kOpLine;
      if (!eligible) continue;
      std::vector<uint8_t> call;
      AppendOp(&call, kOpLine, 0xFFFF);
      AppendOp(&call, kOpLoadProc, lineTimer_);
      Identify(&call, procedure);
      AppendOp(&call, kOpInteger, 3);
      AppendOp(&call, kOpInteger, static_cast<uint16_t>(line - base + 1));
      AppendOp(&call, kOpCallProc);
      AppendOp(&call, kOpStmtSep);
      editor_.InsertCode(at[i], call);
    }
    std::vector<uint8_t> entry;
    AppendOp(&entry, kOpLine, 0xFFFF);
    AppendOp(&entry, kOpLLoadObjPtr, editor_.FindOrAddLocal(procedure, "KRVTimerMgr", timerClass_));
    AppendOp(&entry, kOpLoadCtor, timerClass_);
    Identify(&entry, procedure);
    AppendOp(&entry, kOpCallProc);
    AppendOp(&entry, kOpSet);
    AppendOp(&entry, kOpStmtSep);
    editor_.InsertIntoProcedure(procedure, entry);
  }

 private:
  uint32_t Long(uint16_t id, size_t field) { return rivov::ReadU32(module_->symbols.data.data() + id + field); }

  void Identify(std::vector<uint8_t>* code, uint16_t procedure) {
    for (uint16_t value : {static_cast<uint16_t>(kModuleId), static_cast<uint16_t>(kModuleId >> 16), procedure,
                           static_cast<uint16_t>(note_), static_cast<uint16_t>(note_ >> 16)})
      AppendOp(code, kOpInteger, value);
  }

  void ReportEvent(std::vector<uint8_t>* code, uint16_t event) {
    AppendOp(code, kOpLine, 0xFFFF);
    AppendOp(code, kOpLoadProc, functionTimer_);
    for (uint16_t member : members_) AppendOp(code, kOpTLoadObj, member);
    AppendOp(code, kOpInteger, event);
    AppendOp(code, kOpCallProc);
  }

  ScriptModule* module_;
  ModuleEditor editor_;
  NOTEID note_;
  uint16_t functionTimer_ = 0, lineTimer_ = 0, timerClass_ = 0;
  std::vector<uint16_t> members_;
};

class AgentRunTest : public PlatformTest {
 protected:
  void SetUp() override {
    RuntimeTerminate();
    ASSERT_EQ(EnvironmentSetText(EXTMGR_ADDINS_VARIABLE, "nhkrvtimefix, nhkrvfix"), NOERROR);
    ASSERT_EQ(EnvironmentSetText(LS_FRONTEND_VARIABLE, "nlsfrontfix"), NOERROR);
    ASSERT_EQ(RivovInit(), NOERROR);
    db_ = CreateDatabase("agents.nsf");
  }
  void TearDown() override {
    DbClose(db_);
    EnvironmentSetText(LS_FRONTEND_VARIABLE, "");
    EnvironmentSetText(EXTMGR_ADDINS_VARIABLE, "");
    RuntimeTerminate();
  }

  // A filter note with `items` (name, text), compiled and saved.
  NOTEID AddCompiled(const std::vector<std::pair<std::string, std::string>>& items) {
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteCreate(db_, &note), NOERROR);
    const uint16_t filter = NOTE_CLASS_FILTER;
    NoteHeaderSet(note, NOTE_FIELD_CLASS, &filter);
    for (const auto& [name, text] : items)
      EXPECT_EQ(ItemAppend(note, 0, name.c_str(), static_cast<uint16_t>(name.size()), TYPE_TEXT, text.data(),
                           static_cast<uint32_t>(text.size())),
                NOERROR);
    EXPECT_EQ(NSFNoteLSCompile(db_, note, 0), NOERROR);
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    NOTEID id = 0;
    NoteHeaderGet(note, NOTE_FIELD_ID, &id);
    NoteClose(note);
    return id;
  }

  NOTEHANDLE Open(NOTEID id) {
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteOpenById(db_, id, 0, &note), NOERROR);
    return note;
  }

  static std::unique_ptr<ScriptModule> AgentModule(NOTEHANDLE note) {
    std::vector<uint8_t> code;
    for (const ItemDump& item : DumpItems(note))
      if (item.name == "$AgentHScript_O") code.insert(code.end(), item.value.begin() + 2, item.value.end());
    std::unique_ptr<ScriptModule> module;
    EXPECT_EQ(ReadScriptModule(code.data(), code.size(), &module), NOERROR);
    return module;
  }

  static void StoreAgentModule(NOTEHANDLE note, ScriptModule* module) {
    std::vector<uint8_t> code;
    ASSERT_EQ(WriteScriptModule(module, &code), NOERROR);
    ItemDelete(note, "$AgentHScript_O", 15);
    ASSERT_EQ(ItemAppend(note, ITEM_SIGN, "$AgentHScript_O", 15, TYPE_LSOBJECT, code.data(),
                         static_cast<uint32_t>(code.size())),
              NOERROR);
  }

  // The run data of agent `id`: the object named by $AssistRunInfo.
  uint32_t RunDataObject(NOTEID id) {
    NOTEHANDLE note = Open(id);
    uint32_t object = 0;
    for (const ItemDump& item : DumpItems(note))
      if (item.name == FIELD_ASSIST_RUN_INFO && item.value.size() >= 8) {
        EXPECT_EQ(rivov::ReadU16(item.value.data()), TYPE_OBJECT);
        EXPECT_EQ(rivov::ReadU16(item.value.data() + 2), AGENT_RUN_OBJECT_TYPE);
        object = rivov::ReadU32(item.value.data() + 4);
      }
    NoteClose(note);
    return object;
  }

  // The count the fixture open hook raises in each opened copy of the agent: it stays
  // the same in the stored agent unless a copy the hook changed is saved.
  std::string HookedCount(NOTEID id) {
    NOTEHANDLE note = Open(id);
    char text[16] = {};
    const std::string count(text, ItemGetText(note, "HookOpened", text, sizeof text));
    NoteClose(note);
    return count;
  }

  DBHANDLE db_ = NULLHANDLE;
};

const std::string kLibrary = "Sub Greet\n  x = 1\nEnd Sub\n";
const std::string kAgent =
    "Use \"Greetings\"\n"  // line 1
    "Sub Initialize\n"     // 2
    "  Call Helper\n"      // 3
    "  x = 2\n"            // 4
    "End Sub\n"            // 5
    "Sub Helper\n"         // 6
    "  Call Greet\n"       // 7
    "End Sub\n";

TEST_F(AgentRunTest, InstrumentedAgentCallsTheTimersInOrderAndRecordsItsRun) {
  FixtureLibrary<TimerFixtureSeen> timers("libnhkrvtimefix.so", "TimerFixtureSeenGet");
  const NOTEID library = AddCompiled({{"$TITLE", "Greetings"}, {"$ScriptLib", kLibrary}});
  const NOTEID agentId = AddCompiled({{"$TITLE", "Timed"}, {"$AgentHScript", kAgent}, {"HookRewrite", "1"}});

  // Signed as compiled; then extended as the profiler extends it: refused until re-signed.
  NOTEHANDLE agent = Open(agentId);
  ASSERT_EQ(NoteSign(agent), NOERROR);
  auto module = AgentModule(agent);
  const uint16_t initialize = HeaderWord(*module, kHeaderInitialize);
  const uint16_t helper = rivov::ReadU16(module->symbols.data.data() + initialize + kFieldNext);
  Instrumenter instrumenter(module.get(), agentId);
  instrumenter.AddTimerClass();
  instrumenter.InstrumentProcedure(initialize, 2);
  instrumenter.InstrumentProcedure(helper, 6);
  StoreAgentModule(agent, module.get());
  ASSERT_EQ(NoteSave(agent, 0), NOERROR);
  EXPECT_EQ(AgentRun(db_, agentId, 0), STATUS_AGENT_SIGNATURE_INVALID);
  EXPECT_EQ(timers.seen().call_count, 0);
  ASSERT_EQ(NoteSign(agent), NOERROR);
  ASSERT_EQ(NoteSave(agent, 0), NOERROR);
  NoteClose(agent);

  reinterpret_cast<TimerFixtureResetProc>(dlsym(timers.module(), "TimerFixtureReset"))();
  const std::string hookedBefore = HookedCount(agentId);
  ASSERT_EQ(AgentRun(db_, agentId, 0), NOERROR);
  const uint32_t lo = kModuleId & 0xFFFF, hi = kModuleId >> 16, note = agentId & 0xFFFF;
  const std::vector<std::vector<uint32_t>> expected = {
      {lo, hi, initialize, note, 0, 1},     {lo, hi, initialize, note, 0, 3, 1},
      {lo, hi, helper, note, 0, 1},         {lo, hi, helper, note, 0, 3, 1},
      {lo, hi, helper, note, 0, 2},         {lo, hi, initialize, note, 0, 2},
      {lo, hi, initialize, note, 0, 5},
  };
  ASSERT_EQ(timers.seen().call_count, static_cast<int>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) {
    const TimerFixtureCall& call = timers.seen().calls[i];
    EXPECT_EQ(std::vector<uint32_t>(call.values, call.values + call.arguments), expected[i]) << "call " << i;
  }
  // The agent and then the script library it called were opened where the hooks see them.
  const std::vector<NOTEID> opened(timers.seen().opened, timers.seen().opened + timers.seen().open_count);
  ASSERT_GE(opened.size(), 2u);
  EXPECT_EQ(opened.front(), agentId);
  EXPECT_NE(std::find(opened.begin(), opened.end(), library), opened.end());

  // Run data, read through the run-information calls and at the extractor's offsets.
  const uint32_t object = RunDataObject(agentId);
  ASSERT_NE(object, 0u);
  DHANDLE prepared = NULLHANDLE;
  ASSERT_EQ(NoteRunInfoPrepare(db_, object, &prepared), NOERROR);
  AGENT_RUN_INFO info{};
  char log[512] = {};
  UNID dataNote{};
  ASSERT_EQ(NoteRunInfoGet(prepared, &info, log, sizeof log, &dataNote), NOERROR);
  MemFree(prepared);
  EXPECT_EQ(info.ExitCode, 0);
  EXPECT_NE(std::string(log).find("Started running agent 'Timed'"), std::string::npos) << log;
  uint32_t size = 0;
  ASSERT_EQ(DbObjectSize(db_, object, &size), NOERROR);
  DHANDLE whole = NULLHANDLE;
  ASSERT_EQ(DbObjectRead(db_, object, 0, OBJECT_READ_ALL, &whole), NOERROR);
  const auto* bytes = static_cast<const uint8_t*>(MemLock(whole));
  ASSERT_EQ(rivov::ReadU16(bytes + 4), 5);
  ASSERT_EQ(rivov::ReadU32(bytes + 8), sizeof(AGENT_RUN_INFO));
  ASSERT_EQ(rivov::ReadU32(bytes + 40), sizeof(UNID));
  const uint32_t unidAt = 48 + rivov::ReadU32(bytes + 8) + rivov::ReadU32(bytes + 24);
  ASSERT_EQ(unidAt + sizeof(UNID), size);
  EXPECT_EQ(std::memcmp(bytes + 48, &info, sizeof info), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 96)), log);
  EXPECT_EQ(std::memcmp(bytes + unidAt, &dataNote, sizeof dataNote), 0);
  MemUnlock(whole);
  MemFree(whole);

  // The run-data note is a filter note flagged "X"; the stored agent never took the
  // open hook's change, and a second run keeps the data note and replaces the object.
  NOTEID dataId = 0;
  NOTEHANDLE data = NULLHANDLE;
  ASSERT_EQ(NoteIdByUnid(db_, &dataNote, 0, &dataId, &data), NOERROR);
  char flags[16] = {};
  ItemGetText(data, FIELD_FLAGS, flags, sizeof flags);
  EXPECT_EQ(flags[0], 'X');
  NoteClose(data);
  EXPECT_EQ(HookedCount(agentId), hookedBefore);
  ASSERT_EQ(AgentRun(db_, agentId, 0), NOERROR);
  const uint32_t second = RunDataObject(agentId);
  EXPECT_NE(second, object);
  EXPECT_NE(DbObjectSize(db_, object, &size), NOERROR);
  ASSERT_EQ(NoteRunInfoPrepare(db_, second, &prepared), NOERROR);
  UNID again{};
  ASSERT_EQ(NoteRunInfoGet(prepared, nullptr, nullptr, 0, &again), NOERROR);
  MemFree(prepared);
  EXPECT_EQ(std::memcmp(&again, &dataNote, sizeof again), 0);
}

}  // namespace

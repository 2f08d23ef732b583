// Running agents: a compiled agent extended as the profiler extends it runs through the
// script runner and calls the fixture externals library in order with its arguments,
// opens the script library it calls so the open hooks see it, is refused once changed
// after signing, and leaves run data that both ways of reading it agree on. Modules the
// runner cannot run stop with a status and a log line naming why.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bytes/little_endian.h"
#include "data_dir.h"
#include "fixture_library.h"
#include "fixture_notes.h"
#include "rivov/rivov.h"
#include "script/module_compiler.h"
#include "script/module_editor.h"
#include "script_source.h"
#include "timer_fixture.h"

using namespace rivov::testkit;
using namespace rivov::script;

namespace {

// Compiles small script agents, rewrites their object code and runs them, then judges the run by
// the calls a fixture library recorded, the status and the stored log. Instrumenter edits a module
// in memory; AgentRunTest supplies the runtime, the database and the helpers that move a module
// out of a note and back. A change takes effect only after StoreAgentModule and NoteSave, and a
// signed agent must also be signed again. AgentModuleTest builds on that fixture for modules whose
// instructions are written by hand.
constexpr char kTimerLibrary[] = "nhkrvtimefix";
// The module id the instrumentation passes; both halves lie above 0x7FFF, so a sign
// extension on the way to the externals would show.
constexpr uint32_t kModuleId = 0x9ABCF00Du;

// What the profiler adds to a module: the timer declarations and class, an entry
// sequence in each procedure and a line call in front of each eligible line marker.
class Instrumenter {
 public:
  // The module is borrowed and must outlive this object. The editor works on the same module, so
  // code inserted through `editor_` shows up at once in what the methods here read from `module_`.
  Instrumenter(ScriptModule* module, NOTEID note) : module_(module), editor_(module), note_(note) {}

  // Has to run before InstrumentProcedure, which uses the line timer and class ids set here; until
  // then they are 0.
  void AddTimerClass() {
    // Six parameters are the five identifying values and an event number; the line timer's seven
    // are the same five, a constant 3 and a line number.
    functionTimer_ = editor_.DeclareExternal("KRVFunctionTimer", kTimerLibrary, std::vector<uint16_t>(6, 0x0801));
    lineTimer_ = editor_.DeclareExternal("KRVLineTimer", kTimerLibrary, std::vector<uint16_t>(7, 0x0801));
    timerClass_ = editor_.FindOrAddClass("CKRVTimerManager");
    const uint16_t construct = editor_.ClassProcedure(timerClass_, "NEW");
    const uint16_t destruct = editor_.ClassProcedure(timerClass_, "DELETE");
    std::vector<uint16_t> parameters;
    for (const char* name : {"dwFnName_low", "dwFnName_high", "dwFnId", "dwNoteID_low", "dwNoteID_hi"})
      parameters.push_back(editor_.AddParameter(construct, name));
    // Members and constructor parameters are paired by position, not by name: the last one ends in
    // "_hi" there and in "_high" here.
    for (const char* name : {"dwFnName_low", "dwFnName_high", "dwFnId", "dwNoteID_low", "dwNoteID_high"})
      members_.push_back(editor_.FindOrAddMember(timerClass_, name));
    std::vector<uint8_t> body;
    // Writes one assignment per member, parameter to member. The line number 0xFFFF marks added
    // code, which Eligible passes over.
    for (size_t i = 0; i < members_.size(); ++i) {
      AppendOp(&body, kOpLine, 0xFFFF);
      AppendOp(&body, kOpTLoadObjPtr, members_[i]);
      AppendOp(&body, kOpPLoadObj, parameters[i]);
      AppendOp(&body, kOpAssign);
    }
    // Comes after the assignments, because the report sends the members' values.
    ReportEvent(&body, 1);
    editor_.InsertIntoProcedure(construct, body);
    body.clear();
    // The destructor reports event 2 for whatever procedure it belongs to, then compares the
    // stored procedure id with Initialize's and reports event 5 as well when they match.
    ReportEvent(&body, 2);
    AppendOp(&body, kOpLine, 0xFFFF);
    AppendOp(&body, kOpTLoadObj, members_[2]);
    AppendOp(&body, kOpInteger, HeaderWord(*module_, kHeaderInitialize));
    AppendOp(&body, kOpEqual);
    // Skips the event 5 report for other procedures. The 25 is that report's size: line marker 3,
    // procedure load 3, five member loads 15, event number 3, call 1. If ReportEvent changes, this
    // number must change with it.
    AppendOp(&body, kOpJZ, 25);
    ReportEvent(&body, 5);
    editor_.InsertIntoProcedure(destruct, body);
    editor_.MarkExtended(construct);
    editor_.MarkExtended(destruct);
  }

  // Line calls in front of the eligible markers, the jumps relocated over them, then the
  // entry sequence: the profiler's line and entry instrumentation.
  void InstrumentProcedure(uint16_t procedure, uint16_t headerLine) {
    // This refers to the live code, so the offsets collected below fit only until the first
    // insertion. That is why insertions and jump patches are worked out in full before either is
    // applied.
    const std::vector<uint8_t>& code = module_->byteCode.data;
    // Read from the symbol table on each call, since instrumenting another procedure may have
    // moved this one's code.
    const uint32_t start = Long(procedure, kFieldCodeOffset);
    struct Op {
      uint32_t at;
      uint8_t opcode;
      uint32_t length;
    };
    std::vector<Op> ops;
    // Steps by instruction length up to the end of the procedure. A wrong length would make the
    // walk take operand bytes for opcodes.
    for (uint32_t pc = start; code[pc] != kOpEndSub; pc += ops.back().length) ops.push_back({pc, code[pc], Length(code[pc])});
    // The loop stops before the closing instruction, so it is added here, right after the last one
    // or at `start` for an empty body. Jumps to the end of the procedure need its offset in
    // `shift`.
    ops.push_back({static_cast<uint32_t>(start + (ops.empty() ? 0 : ops.back().at + ops.back().length - start)), kOpEndSub, 1});
    const uint16_t base = static_cast<uint16_t>(headerLine + 1);
    std::map<uint32_t, uint32_t> shift;  // old offset -> bytes inserted before it
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> insertions;
    uint32_t inserted = 0;
    for (size_t i = 0; i < ops.size(); ++i) {
      // Recorded before this marker's own call is counted, so a jump to the marker lands on the
      // call in front of it and the line is timed on that path too.
      shift[ops[i].at] = inserted;
      if (!Eligible(ops, i)) continue;
      std::vector<uint8_t> call;
      AppendOp(&call, kOpLine, 0xFFFF);
      AppendOp(&call, kOpLoadProc, lineTimer_);
      Identify(&call, procedure);
      AppendOp(&call, kOpInteger, 3);
      AppendOp(&call, kOpInteger, static_cast<uint16_t>(rivov::ReadU16(code.data() + ops[i].at + 1) - base + 1));
      AppendOp(&call, kOpCallProc);
      AppendOp(&call, kOpStmtSep);
      insertions.emplace_back(ops[i].at, call);
      inserted += static_cast<uint32_t>(call.size());
    }
    // Jumps keep a displacement from their end in their last two bytes.
    std::vector<std::pair<uint32_t, uint16_t>> patches;
    for (const Op& op : ops) {
      if (!IsBranch(op.opcode)) continue;
      const uint32_t end = op.at + op.length;
      // The displacement is signed and counts from the end of the jump, so loops give a target
      // before it.
      const uint32_t target = static_cast<uint32_t>(end + static_cast<int16_t>(rivov::ReadU16(code.data() + end - 2)));
      // New target minus new end. A forward jump of 10 over one inserted call of 29 bytes becomes
      // 39; a backward jump of -20 to a marker that got such a call becomes -49. The target must
      // be the start of an instruction, or shift.at throws.
      const int64_t moved = int64_t{target} + shift.at(target) - (int64_t{end} + shift.at(op.at));
      patches.emplace_back(end - 2 + shift.at(op.at), static_cast<uint16_t>(moved));
    }
    // Goes from the last insertion to the first, so that the offsets of those still to come stay
    // right.
    for (auto it = insertions.rbegin(); it != insertions.rend(); ++it) editor_.InsertCode(it->first, it->second);
    // The patch positions already include the inserted bytes and therefore fit only after the
    // insertions.
    for (const auto& [at, displacement] : patches) rivov::PutU16(&module_->byteCode.data, at, displacement);
    std::vector<uint8_t> entry;
    AppendOp(&entry, kOpLine, 0xFFFF);
    // The entry code sets a new local to a timer object. Its constructor reports the entry, and
    // its destructor reports the exit when the local goes away at the end of the procedure.
    AppendOp(&entry, kOpLLoadObjPtr, editor_.FindOrAddLocal(procedure, "KRVTimerMgr", timerClass_));
    AppendOp(&entry, kOpLoadCtor, timerClass_);
    Identify(&entry, procedure);
    AppendOp(&entry, kOpCallProc);
    AppendOp(&entry, kOpSet);
    AppendOp(&entry, kOpStmtSep);
    // Inserted last, as it moves the whole body and would spoil the offsets used above. Jumps
    // inside the body move along with their targets and need no second patch.
    editor_.InsertIntoProcedure(procedure, entry);
  }

 private:
  static bool IsBranch(uint8_t opcode) {
    // These are the instructions whose last two bytes are rewritten. One missing from the set
    // would keep its old displacement and land wrong once a call is inserted between it and its
    // target.
    return opcode == 11 || opcode == 15 || (opcode >= 52 && opcode <= 58) || opcode == 60;
  }

  // The eligibility rule of line instrumentation, without the control-structure marks.
  template <typename Ops>
  bool Eligible(const Ops& ops, size_t i) const {
    const std::vector<uint8_t>& code = module_->byteCode.data;
    // Needs two further instructions, so a marker directly before the closing one is not timed.
    // The bound also keeps the look-ahead below inside `ops`.
    if (ops[i].opcode != kOpLine || i + 2 >= ops.size() || rivov::ReadU16(code.data() + ops[i].at + 1) == 0xFFFF)
      return false;
    return ops[i + 1].opcode != kOpLine && ops[i + 2].opcode != kOpLine && !IsBranch(ops[i + 1].opcode) &&
           ops[i + 1].opcode != 59;
  }

  // Instruction lengths of what the compiler writes.
  static uint32_t Length(uint8_t opcode) {
    static const std::map<uint8_t, uint32_t> kLengths = {
        {6, 2},   {10, 3},  {11, 9},  {12, 5},  {15, 3},  {26, 3},  {41, 3},  {42, 3},  {44, 3},  {45, 3},
        {46, 3},  {47, 3},  {52, 3},  {53, 5},  {54, 3},  {55, 5},  {56, 3},  {57, 3},  {58, 3},  {63, 2},
        {64, 2},  {71, 3},  {72, 3},  {73, 3},  {74, 3},  {83, 3},  {84, 3},  {86, 4},  {87, 4},  {88, 4},
        {89, 4},  {91, 3},  {92, 3},  {93, 3},  {94, 3},  {96, 4},  {97, 4},  {98, 4},  {99, 4},  {100, 2},
        {102, 5}, {116, 4}, {118, 4}, {125, 3}, {126, 3}, {142, 2}, {144, 3}};
    auto found = kLengths.find(opcode);
    // An opcode without a row counts as a single byte. A longer instruction that the compiler
    // starts to write must get a row, or the walk loses its place.
    return found == kLengths.end() ? 1 : found->second;
  }

  // A symbol id is the byte offset of its entry in the symbol table, so a field is found at id +
  // field.
  uint32_t Long(uint16_t id, size_t field) { return rivov::ReadU32(module_->symbols.data.data() + id + field); }

  void Identify(std::vector<uint8_t>* code, uint16_t procedure) {
    // The order must match the constructor's parameters: module id low 0xF00D, high 0x9ABC,
    // procedure id, then note id low and high.
    for (uint16_t value : {static_cast<uint16_t>(kModuleId), static_cast<uint16_t>(kModuleId >> 16), procedure,
                           static_cast<uint16_t>(note_), static_cast<uint16_t>(note_ >> 16)})
      AppendOp(code, kOpInteger, value);
  }

  void ReportEvent(std::vector<uint8_t>* code, uint16_t event) {
    AppendOp(code, kOpLine, 0xFFFF);
    AppendOp(code, kOpLoadProc, functionTimer_);
    // Loads the members of the current object, so this sequence works only inside the timer
    // class's own procedures.
    for (uint16_t member : members_) AppendOp(code, kOpTLoadObj, member);
    AppendOp(code, kOpInteger, event);
    AppendOp(code, kOpCallProc);
  }

  ScriptModule* module_;
  ModuleEditor editor_;
  NOTEID note_;
  uint16_t functionTimer_ = 0, lineTimer_ = 0, timerClass_ = 0;
  // In the order of the constructor's parameters; index 2 is the procedure id that the destructor
  // compares.
  std::vector<uint16_t> members_;
};

class AgentRunTest : public PlatformTest {
 protected:
  void SetUp() override {
    // The runtime is ended first and started again once both variables are set, so that it starts
    // with the fixture libraries named in them.
    RuntimeTerminate();
    ASSERT_EQ(EnvironmentSetText(EXTMGR_ADDINS_VARIABLE, "nhkrvtimefix, nhkrvfix"), NOERROR);
    ASSERT_EQ(EnvironmentSetText(LS_FRONTEND_VARIABLE, "nlsfrontfix"), NOERROR);
    ASSERT_EQ(RivovInit(), NOERROR);
    db_ = CreateDatabase("agents.nsf");
  }
  void TearDown() override {
    // The database is closed while the runtime is still up, and the variables are emptied so that
    // they do not reach later tests.
    DbClose(db_);
    EnvironmentSetText(LS_FRONTEND_VARIABLE, "");
    EnvironmentSetText(EXTMGR_ADDINS_VARIABLE, "");
    RuntimeTerminate();
  }

  // A saved note of `noteClass` whose items `fill` writes, compiled first when `compile`.
  NOTEID AddNote(uint16_t noteClass, const std::function<void(NOTEHANDLE)>& fill, bool compile) {
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteCreate(db_, &note), NOERROR);
    NoteHeaderSet(note, NOTE_FIELD_CLASS, &noteClass);
    fill(note);
    // Compiling reads the items just filled in and must come before the save, so that the object
    // code is stored with them.
    if (compile) EXPECT_EQ(NSFNoteLSCompile(db_, note, 0), NOERROR);
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    NOTEID id = 0;
    NoteHeaderGet(note, NOTE_FIELD_ID, &id);
    NoteClose(note);
    return id;
  }

  // A filter note with `items` (name, text), compiled and saved.
  NOTEID AddCompiled(const std::vector<std::pair<std::string, std::string>>& items) {
    // A text of 130000 characters becomes items of 60000, 60000 and 10000. An empty text adds no
    // item at all.
    return AddNote(NOTE_CLASS_FILTER, [&](NOTEHANDLE note) {
      for (const auto& [name, text] : items)
        for (size_t at = 0; at < text.size(); at += 60000)  // long sources go in several items
          EXPECT_EQ(ItemAppend(note, 0, name.c_str(), static_cast<uint16_t>(name.size()), TYPE_TEXT, text.data() + at,
                               static_cast<uint32_t>(std::min<size_t>(60000, text.size() - at))),
                    NOERROR);
    }, true);
  }

  NOTEHANDLE Open(NOTEID id) {
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteOpenById(db_, id, 0, &note), NOERROR);
    return note;
  }

  static std::unique_ptr<ScriptModule> AgentModule(NOTEHANDLE note) {
    std::vector<uint8_t> code;
    // Joins the pieces in item order. Each dumped value starts with a two-byte type word, which is
    // not part of the code.
    for (const ItemDump& item : DumpItems(note))
      if (item.name == "$AgentHScript_O") code.insert(code.end(), item.value.begin() + 2, item.value.end());
    std::unique_ptr<ScriptModule> module;
    EXPECT_EQ(ReadScriptModule(code.data(), code.size(), &module), NOERROR);
    return module;
  }

  static void StoreAgentModule(NOTEHANDLE note, ScriptModule* module) {
    std::vector<uint8_t> code;
    ASSERT_EQ(WriteScriptModule(module, &code), NOERROR);
    // Replaces all the object code by one item. The result is not checked, because a note that
    // AddAgent is still filling has no such item yet.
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

  // The run log and exit code of agent `id`'s last run.
  std::pair<std::string, int32_t> LastRun(NOTEID id) {
    DHANDLE prepared = NULLHANDLE;
    EXPECT_EQ(NoteRunInfoPrepare(db_, RunDataObject(id), &prepared), NOERROR);
    AGENT_RUN_INFO info{};
    char log[1024] = {};
    EXPECT_EQ(NoteRunInfoGet(prepared, &info, log, sizeof log, nullptr), NOERROR);
    MemFree(prepared);
    // A run that was refused or stopped also leaves a record, with its status as the exit code.
    return {log, info.ExitCode};
  }

  // The count the fixture open hook raises in each opened copy of the agent: it stays
  // the same in the stored agent unless a copy the hook changed is saved.
  std::string HookedCount(NOTEID id) {
    // This open raises the count in its own copy too, but the copy is closed unsaved. Two calls
    // therefore give the same text as long as the stored agent has not changed.
    NOTEHANDLE note = Open(id);
    char text[16] = {};
    const std::string count(text, ItemGetText(note, "HookOpened", text, sizeof text));
    NoteClose(note);
    return count;
  }

  DBHANDLE db_ = NULLHANDLE;
};

const std::string kLibrary = "Sub Greet\n  x = 1\nEnd Sub\n";
// The line numbers matter: the test passes the headers' lines, 2 and 6, to InstrumentProcedure and
// expects timings counted from them.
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
  // Helper follows Initialize in the source, so its id is found in Initialize's link to the next
  // procedure.
  const uint16_t helper = rivov::ReadU16(module->symbols.data.data() + initialize + kFieldNext);
  Instrumenter instrumenter(module.get(), agentId);
  instrumenter.AddTimerClass();
  instrumenter.InstrumentProcedure(initialize, 2);
  instrumenter.InstrumentProcedure(helper, 6);
  StoreAgentModule(agent, module.get());
  ASSERT_EQ(NoteSave(agent, 0), NOERROR);
  EXPECT_EQ(AgentRun(db_, agentId, 0), STATUS_AGENT_SIGNATURE_INVALID);
  EXPECT_EQ(timers.seen().call_count, 0);
  const auto [refusal, refused] = LastRun(agentId);
  EXPECT_EQ(refused, STATUS_AGENT_SIGNATURE_INVALID);
  EXPECT_NE(refusal.find("The agent was changed after it was signed"), std::string::npos) << refusal;
  ASSERT_EQ(NoteSign(agent), NOERROR);
  // The refused run saved its record into the agent since: this save replaces that version.
  EXPECT_EQ(ERR(NoteSave(agent, 0)), STATUS_NOTE_CONFLICT);
  ASSERT_EQ(NoteSave(agent, UPDATE_FORCE), NOERROR);
  NoteClose(agent);

  // Clears what the fixture recorded so far, so that the calls compared below belong to the run
  // that follows.
  reinterpret_cast<TimerFixtureResetProc>(dlsym(timers.module(), "TimerFixtureReset"))();
  const std::string hookedBefore = HookedCount(agentId);
  ASSERT_EQ(AgentRun(db_, agentId, 0), NOERROR);
  // Only the low half of the note id is kept; the rows below expect 0 for the high half, which
  // holds for ids below 0x10000.
  const uint32_t lo = kModuleId & 0xFFFF, hi = kModuleId >> 16, note = agentId & 0xFFFF;
  // Every statement line is timed, the assignment's too.
  const std::vector<std::vector<uint32_t>> expected = {
      {lo, hi, initialize, note, 0, 1},     {lo, hi, initialize, note, 0, 3, 1},
      {lo, hi, helper, note, 0, 1},         {lo, hi, helper, note, 0, 3, 1},
      {lo, hi, helper, note, 0, 2},         {lo, hi, initialize, note, 0, 3, 2},
      {lo, hi, initialize, note, 0, 2},     {lo, hi, initialize, note, 0, 5},
  };
  // The rows follow the nesting: Initialize enters and times its first line, Helper enters, times
  // its line and leaves with event 2, then Initialize times its second line and leaves with 2 and
  // 5. Only Initialize gives 5. The size is asserted first because the loop indexes the recorded
  // calls by it.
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
  // Five entries with their lengths 8 bytes apart from byte 8 on put the start of the data at 8 +
  // 5 * 8 = 48.
  ASSERT_EQ(rivov::ReadU16(bytes + 4), 5);
  ASSERT_EQ(rivov::ReadU32(bytes + 8), sizeof(AGENT_RUN_INFO));
  ASSERT_EQ(rivov::ReadU32(bytes + 40), sizeof(UNID));
  // The UNID comes after the first and third entries' data. That it ends exactly at the object's
  // size shows that the other entries take no room.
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
  // The first run's object must be gone, not merely no longer named by the agent.
  EXPECT_NE(DbObjectSize(db_, object, &size), NOERROR);
  ASSERT_EQ(NoteRunInfoPrepare(db_, second, &prepared), NOERROR);
  UNID again{};
  ASSERT_EQ(NoteRunInfoGet(prepared, nullptr, nullptr, 0, &again), NOERROR);
  MemFree(prepared);
  EXPECT_EQ(std::memcmp(&again, &dataNote, sizeof again), 0);
}

// The printed lines of a run's log (between its start and end lines).
std::string PrintedPart(const std::string& log) {
  // Takes what lies between the first line break and the last "Done running agent", so a printed
  // line with the same words does not cut it short. Without either mark the whole log is returned,
  // and a failed comparison then shows it.
  const size_t start = log.find('\n'), end = log.rfind("Done running agent");
  return start == std::string::npos || end == std::string::npos ? log : log.substr(start + 1, end - start - 1);
}

TEST_F(AgentRunTest, InstrumentedCodeComputesWhatThePlainCodeComputes) {
  FixtureLibrary<TimerFixtureSeen> timers("libnhkrvtimefix.so", "TimerFixtureSeenGet");
  const std::string source =
      "Function Square(n As Integer) As Long\n"
      "  Square = n * n\n"
      "End Function\n"
      "Sub Initialize\n"
      "  Dim i As Integer, total As Long, s As String\n"
      "  For i = 1 To 37\n"
      "    total = total + Square(i)\n"
      "  Next\n"
      "  Print total\n"
      "  Select Case total Mod 7\n"
      "  Case 0 To 3\n"
      "    s = \"low\"\n"
      "  Case Else\n"
      "    s = \"high\"\n"
      "  End Select\n"
      "  If Len(s) > 3 Then s = s & \"!\" Else s = s & \"?\"\n"
      "  Print s\n"
      "  On Error GoTo Handler\n"
      "  i = 0\n"
      "  total = total \\ i\n"
      "Back:\n"
      "  Print \"back\"; i\n"
      "  Exit Sub\n"
      "Handler:\n"
      "  i = i + 1\n"
      "  Resume Back\n"
      "End Sub\n";
  const NOTEID id = AddCompiled({{"$TITLE", "Squares"}, {"$AgentHScript", source}});
  ASSERT_EQ(AgentRun(db_, id, 0), NOERROR);
  const std::string plain = PrintedPart(LastRun(id).first);
  // The squares of 1 to 37 add up to 17575, and 17575 Mod 7 is 5, so Case Else picks "high", whose
  // 4 letters get the "!". Dividing by i = 0 then enters the handler, which sets i to 1 and
  // resumes at Back. Loop, selection, condition and error jump all have to survive relocation for
  // the same text to appear.
  EXPECT_EQ(plain, "17575\nhigh!\nback1\n");

  NOTEHANDLE agent = Open(id);
  auto module = AgentModule(agent);
  const uint16_t initialize = HeaderWord(*module, kHeaderInitialize);
  const uint16_t square = HeaderWord(*module, kHeaderFirstProcedure);
  Instrumenter instrumenter(module.get(), id);
  instrumenter.AddTimerClass();
  instrumenter.InstrumentProcedure(square, 1);
  instrumenter.InstrumentProcedure(initialize, 4);
  StoreAgentModule(agent, module.get());
  // This agent was not signed by the test, so the changed code runs without a new signature.
  ASSERT_EQ(NoteSave(agent, 0), NOERROR);
  NoteClose(agent);
  reinterpret_cast<TimerFixtureResetProc>(dlsym(timers.module(), "TimerFixtureReset"))();
  ASSERT_EQ(AgentRun(db_, id, 0), NOERROR);
  EXPECT_EQ(PrintedPart(LastRun(id).first), plain);
  // Square was entered 37 times, and each of its calls timed its one line.
  int entries = 0, squareLines = 0;
  for (int i = 0; i < timers.seen().call_count; ++i) {
    const TimerFixtureCall& call = timers.seen().calls[i];
    // Six arguments with event 1 are an entry, seven are a line timing; the third value tells
    // which procedure sent it.
    entries += call.arguments == 6 && call.values[2] == square && call.values[5] == 1;
    squareLines += call.arguments == 7 && call.values[2] == square;
  }
  EXPECT_EQ(entries, 37);
  EXPECT_EQ(squareLines, 37);
}

}  // namespace

namespace {

// Agents whose object code the test writes itself.
class AgentModuleTest : public AgentRunTest {
 protected:
  // A module with Initialize and Terminate (ids in `initialize_`, `terminate_`).
  std::unique_ptr<ScriptModule> Module() {
    auto module = CompiledSource("Sub Initialize\n  x = 1\nEnd Sub\nSub Terminate\n  x = 1\nEnd Sub\n");
    // The ids belong to the module returned by this call, so Module must run before they are used
    // and again for a new module.
    initialize_ = HeaderWord(*module, kHeaderInitialize);
    terminate_ = HeaderWord(*module, kHeaderTerminate);
    return module;
  }

  NOTEID AddAgent(ScriptModule* module, uint16_t noteClass = NOTE_CLASS_FILTER) {
    // Nothing is compiled here: the note gets the given object code and a title, which the
    // runner's log lines then name.
    return AddNote(noteClass, [&](NOTEHANDLE note) {
      ItemSetText(note, FIELD_TITLE, "Written", 7);
      StoreAgentModule(note, module);
    }, false);
  }

  uint16_t initialize_ = 0, terminate_ = 0;
};

TEST_F(AgentModuleTest, WhatTheRunnerCannotRunStopsWithAStatusAndALogLine) {
  struct Case {
    const char* what;
    // A plain function pointer is enough, because the lambdas below capture nothing and get the
    // editor and Initialize's id as arguments.
    std::vector<uint8_t> (*code)(ModuleEditor&, uint16_t initialize);
    STATUS status;
    const char* logged;
  };
  // Where a row starts with a line marker, the log must name that line. In the jump row a zero is
  // pushed so that the jump is taken, and its operand 0xFF9C is -100, which leads to before the
  // code.
  const Case cases[] = {
      {"an instruction it does not run",
       [](ModuleEditor&, uint16_t) { return std::vector<uint8_t>{kOpLine, 12, 0, 60, 0, 0}; }, STATUS_SCRIPT_INSTRUCTION,
       "The instruction OpGosub (60) does not run at line 12 of Written"},
      {"a jump before the code",
       [](ModuleEditor&, uint16_t) { return std::vector<uint8_t>{kOpLine, 5, 0, kOpIntZero, kOpJZ, 0x9C, 0xFF}; },
       STATUS_SCRIPT_DAMAGED, "A jump outside the code at line 5"},
      {"a call of an id outside the symbol table",
       [](ModuleEditor&, uint16_t) { return std::vector<uint8_t>{kOpLine, 3, 0, kOpLoadProc, 0xF0, 0xFF, kOpCallProc}; },
       STATUS_SCRIPT_DAMAGED, "A call to an entry outside the symbol table at line 3"},
      {"an external given the wrong number of arguments",
       [](ModuleEditor& editor, uint16_t) {
         // Declares seven parameters but pushes two values, which gives the "7 arguments, not 2"
         // in the log.
         std::vector<uint8_t> code{kOpLine, 4, 0};
         AppendOp(&code, kOpLoadProc, editor.DeclareExternal("KRVLineTimer", kTimerLibrary, std::vector<uint16_t>(7)));
         AppendOp(&code, kOpIntOne);
         AppendOp(&code, kOpIntZero);
         AppendOp(&code, kOpCallProc);
         return code;
       },
       STATUS_SCRIPT_EXTERNAL, "KRVLineTimer takes 7 arguments, not 2"},
      {"an external of a library that is not there",
       [](ModuleEditor& editor, uint16_t) {
         std::vector<uint8_t> code;
         AppendOp(&code, kOpLoadProc, editor.DeclareExternal("Missing", "nhkrvnosuch", {}));
         AppendOp(&code, kOpCallProc);
         return code;
       },
       STATUS_SCRIPT_EXTERNAL, "Cannot call Missing in library nhkrvnosuch"},
      {"a procedure calling itself without end",
       [](ModuleEditor&, uint16_t initialize) {
         // Initialize loads and calls itself, so the run can end only by the runner's limit on
         // nesting.
         std::vector<uint8_t> code;
         AppendOp(&code, kOpLoadProc, initialize);
         AppendOp(&code, kOpCallProc);
         return code;
       },
       STATUS_SCRIPT_TOO_DEEP, "Calls nested too deeply"},
      {"an assignment to a value",
       [](ModuleEditor&, uint16_t) { return std::vector<uint8_t>{kOpIntOne, kOpIntZero, kOpAssign}; },
       STATUS_SCRIPT_DAMAGED, "An assignment to what is not a variable"},
      {"a print of more values than the statement pushed",
       [](ModuleEditor&, uint16_t) { return std::vector<uint8_t>{kOpLine, 7, 0, kOpPrint, 3}; },
       STATUS_SCRIPT_DAMAGED, "An instruction without its operands at line 7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case gets its own module, since the inserted code and declarations stay in it.
    auto module = Module();
    ModuleEditor editor(module.get());
    editor.InsertIntoProcedure(initialize_, c.code(editor, initialize_));
    const NOTEID id = AddAgent(module.get());
    EXPECT_EQ(AgentRun(db_, id, 0), c.status);
    const auto [log, exit] = LastRun(id);
    EXPECT_EQ(exit, c.status);
    EXPECT_NE(log.find(c.logged), std::string::npos) << log;
  }
}

TEST_F(AgentModuleTest, RefusesWhatIsNoRunnableAgent) {
  auto module = Module();
  // The object code is good, so the refusal comes from the note's class alone.
  EXPECT_EQ(AgentRun(db_, AddAgent(module.get(), NOTE_CLASS_DOCUMENT), 0), STATUS_AGENT_NOT_AN_AGENT);

  const NOTEID uncompiled = AddDesignNote(db_, NOTE_CLASS_FILTER, "Uncompiled");
  EXPECT_EQ(AgentRun(db_, uncompiled, 0), STATUS_AGENT_NO_CODE);

  const NOTEID damaged = AddAgent(module.get());
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(db_, damaged, 0, &note), NOERROR);
  // The note stays a proper agent and only its code is spoiled, so the status has to come from
  // reading the module.
  ItemDelete(note, "$AgentHScript_O", 15);
  const uint8_t garbage[] = {1, 0, 8, 0, 'B', 'O', 'S', 'L'};
  ItemAppend(note, ITEM_SIGN, "$AgentHScript_O", 15, TYPE_LSOBJECT, garbage, sizeof garbage);
  ASSERT_EQ(NoteSave(note, 0), NOERROR);
  NoteClose(note);
  EXPECT_EQ(AgentRun(db_, damaged, 0), STATUS_SCRIPT_DAMAGED);
}

TEST_F(AgentModuleTest, WebServicesRunTheirTerminateProcedure) {
  FixtureLibrary<TimerFixtureSeen> timers("libnhkrvtimefix.so", "TimerFixtureSeenGet");
  reinterpret_cast<TimerFixtureResetProc>(dlsym(timers.module(), "TimerFixtureReset"))();
  auto module = Module();
  ModuleEditor editor(module.get());
  const uint16_t timer = editor.DeclareExternal("KRVFunctionTimer", kTimerLibrary, std::vector<uint16_t>(6));
  // Both procedures report, each with its own event number, so the single call recorded below
  // shows that a web service run leaves Initialize out.
  for (auto [procedure, event] : {std::pair{initialize_, uint16_t{1}}, std::pair{terminate_, uint16_t{5}}}) {
    std::vector<uint8_t> code;
    AppendOp(&code, kOpLoadProc, timer);
    // Values on both sides of the 16-bit sign limit: 0xFFFF has to arrive as 0xFFFF and not
    // widened to 0xFFFFFFFF.
    for (uint16_t value : {uint16_t{0xFFFF}, uint16_t{0x8000}, procedure, uint16_t{0x7FFF}, uint16_t{0}, event})
      AppendOp(&code, kOpInteger, value);
    AppendOp(&code, kOpCallProc);
    AppendOp(&code, kOpStmtSep);
    editor.InsertIntoProcedure(procedure, code);
  }
  const NOTEID id = AddAgent(module.get());
  ASSERT_EQ(AgentRun(db_, id, AGENT_RUN_WEB_SERVICE), NOERROR);
  ASSERT_EQ(timers.seen().call_count, 1);
  const TimerFixtureCall& call = timers.seen().calls[0];
  EXPECT_EQ(std::vector<uint32_t>(call.values, call.values + 6),
            (std::vector<uint32_t>{0xFFFF, 0x8000, terminate_, 0x7FFF, 0, 5}));
}

TEST_F(AgentModuleTest, AgentsAboveOnePieceRunFromAllTheirPieces) {
  FixtureLibrary<TimerFixtureSeen> timers("libnhkrvtimefix.so", "TimerFixtureSeenGet");
  reinterpret_cast<TimerFixtureResetProc>(dlsym(timers.module(), "TimerFixtureReset"))();
  std::string source = "Declare Sub TimerFixtureMark Lib \"nhkrvtimefix\" ()\nSub Initialize\n";
  // 16000 lines of 8 characters make 128000, enough to split the source over three items and the
  // object code over several.
  for (int i = 0; i < 16000; ++i) source += "  x = 1\n";
  source += "  Call TimerFixtureMark\nEnd Sub\n";
  const NOTEID id = AddCompiled({{"$TITLE", "Large"}, {"$AgentHScript", source}});
  std::vector<uint16_t> types;
  for (const ItemDump& item : DumpItems(db_, id))
    if (item.name == "$AgentHScript_O" || item.name == "$AssistAction_Ex") types.push_back(rivov::ReadU16(item.value.data()));
  ASSERT_GE(types.size(), 3u);
  EXPECT_EQ(types.back(), TYPE_LSOBJECT);
  // All pieces but the last are stored as text; only the last has the object type.
  EXPECT_EQ(std::count(types.begin(), types.end(), TYPE_TEXT), static_cast<ptrdiff_t>(types.size() - 1));
  ASSERT_EQ(AgentRun(db_, id, 0), NOERROR);
  // The call stands after all the assignments, so it is recorded only if the run got through to
  // the end of the code.
  ASSERT_EQ(timers.seen().call_count, 1);
  EXPECT_EQ(timers.seen().calls[0].arguments, 0);
}

TEST_F(AgentModuleTest, AgentsWithTheirSourceInTheActionRecordRunItsCode) {
  FixtureLibrary<TimerFixtureSeen> timers("libnhkrvtimefix.so", "TimerFixtureSeenGet");
  reinterpret_cast<TimerFixtureResetProc>(dlsym(timers.module(), "TimerFixtureReset"))();
  const std::string source =
      "Declare Sub TimerFixtureMark Lib \"nhkrvtimefix\" ()\nSub Initialize\n  Call TimerFixtureMark\nEnd Sub\n";
  // The action header, then the RivovScript action: flags, source length, source.
  std::vector<uint8_t> action{0x81, 0x02, 0x85, 0xFF};
  // The 12 covers the two bytes before this word, the word itself and the four words after it; the
  // record's first two bytes are left out.
  rivov::AppendU16(&action, static_cast<uint16_t>(12 + source.size()));
  for (uint16_t word : {uint16_t{0}, uint16_t{0}, static_cast<uint16_t>(source.size()), uint16_t{0}})
    rivov::AppendU16(&action, word);
  action.insert(action.end(), source.begin(), source.end());
  // Pads the record to an even size; the lengths written above do not count this byte.
  if (action.size() & 1) action.push_back(0);
  const NOTEID id = AddNote(NOTE_CLASS_FILTER, [&](NOTEHANDLE note) {
    ItemAppend(note, 0, "$AssistAction", 13, TYPE_ACTION, action.data(), static_cast<uint32_t>(action.size()));
  }, true);
  ASSERT_EQ(AgentRun(db_, id, 0), NOERROR);
  EXPECT_EQ(timers.seen().call_count, 1);
}

TEST_F(AgentModuleTest, FixtureRunDataReadsBackAndDamagedObjectsAreRefused) {
  const NOTEID id = AddDesignNote(db_, NOTE_CLASS_FILTER, "Never run");
  AGENT_RUN_INFO info{};
  info.DocumentsProcessed = 42;
  info.ExitCode = -3;
  ASSERT_EQ(RivovTestWriteAgentRunData(db_, id, &info, "ran by hand"), NOERROR);
  const auto [log, exit] = LastRun(id);
  EXPECT_EQ(log, "ran by hand");
  // A negative exit code has to keep its sign through the stored form.
  EXPECT_EQ(exit, -3);

  // Short, miscounted and overlong entries are refused.
  for (const std::vector<uint8_t>& bytes :
       {std::vector<uint8_t>(20, 0), std::vector<uint8_t>(48, 0), [] {
          // The 48 bytes are just the header with a right count of 5, so no data is left for an
          // entry of 200. The two objects before it fail earlier: 20 bytes are shorter than the
          // header, and 48 zeros give a count of 0.
          std::vector<uint8_t> object(48, 0);
          object[4] = 5;
          object[8] = 200;  // an entry longer than the object
          return object;
        }()}) {
    uint32_t object = 0;
    ASSERT_EQ(DbObjectCreate(db_, bytes.data(), static_cast<uint32_t>(bytes.size()), &object), NOERROR);
    DHANDLE prepared = NULLHANDLE;
    EXPECT_EQ(NoteRunInfoPrepare(db_, object, &prepared), STATUS_AGENT_RUN_DATA_DAMAGED);
  }
}

}  // namespace

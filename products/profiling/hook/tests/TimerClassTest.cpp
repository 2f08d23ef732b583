// The injected timer class: declarations found or added, the constructor and destructor
// bodies decoded back to the tabled sequences, the agent-end test comparing with the
// procedure the flags name and jumping exactly over its call.
#include <string>

#include "HookFixture.h"
#include "hook/CodeSequence.h"
#include "hook/ModuleInstrumenter.h"
#include "hook/ModuleLayout.h"

namespace {

using namespace hook_test;
using Shapes = std::vector<std::string>;

// Checks injected code by turning instructions into text, "opcode:operand" or the opcode alone,
// and comparing whole lists of them. TimerCall and Joined build the expected lists from symbol ids
// looked up in the module, while Shape gives the list of a real procedure. The main test compiles
// a source, lets CModuleInstrumenter add the timer class, reloads the module and compares the
// class's constructor and destructor. A smaller test asks the instrumenter which procedures it
// would instrument.
std::string Op(int opcode, int operand) { return std::to_string(opcode) + ":" + std::to_string(operand); }

// The timer call of the class's bodies with the members and `event`.
Shapes TimerCall(uint16_t timer, const std::vector<uint16_t>& members, int event) {
  // With five members a call is nine entries: the line mark, the procedure, five arguments, the
  // event and the call. The jump test below counts on this length.
  Shapes shape{Op(OP_LINE, 0xFFFF), Op(OP_LOAD_PROC, timer)};
  for (uint16_t member : members) shape.push_back(Op(OP_TLOAD_OBJ, member));
  // The event is the last argument: 1 from the constructor, 2 from the destructor and 5 at the
  // agent's end.
  shape.push_back(Op(OP_INTEGER, event));
  shape.push_back(std::to_string(OP_CALL_PROC));
  return shape;
}

Shapes Joined(std::initializer_list<Shapes> parts) {
  Shapes all;
  for (const Shapes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

class TimerClassTest : public HookTest {};

TEST_F(TimerClassTest, ClassBodiesReportEntryExitAndAgentEnd) {
  // Has an Initialize but no Terminate, so the web service case can find a Terminate afterwards
  // only if the instrumenter added it.
  const std::string agent = "Sub Initialize\n  Call Work\nEnd Sub\nSub Work\nEnd Sub\n";
  const std::string noInitialize = "Sub Work\nEnd Sub\n";
  const std::string declared =
      "Declare Sub KRVFunctionTimer Lib \"fixlib\" (ByVal a As Long)\nSub Initialize\nEnd Sub\n";
  // With both flags set, the web service's procedure is the one expected, not the agent's.
  const struct {
    const char* name;
    std::string source;
    uint32_t flags;
    const char* agentEnd;  // the procedure the destructor compares with: "" for none, "-" for no test
  } kCases[] = {
      {"fresh module", agent, 0, "-"},
      {"agent", agent, INSTRUMENT_AGENT, "INITIALIZE"},
      {"agent without initialisation", noInitialize, INSTRUMENT_AGENT, ""},
      {"web service without termination", agent, INSTRUMENT_WEB_SERVICE | INSTRUMENT_AGENT, "Terminate"},
      {"function timer already declared", declared, 0, "-"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    auto module = LoadModule(CompileText("$AgentHScript", c.source, "$AgentHScript_O"));
    auto profile = MakeProfile();
    uint16_t existing = 0;
    // Must run before CreateTimerClass, which would otherwise have added the declaration itself.
    // `existing` stays 0 unless the source declares the function, and a declared one has to be
    // reused.
    CModuleEditor(*module).FindSymbolInChain(module->GetHeader().GetWord(HEADER_PROCEDURE_CHAIN),
                                             CKRVString("KRVFunctionTimer"), SYMBOL_ALIAS, SYMBOL_ALIAS, &existing);
    CModuleInstrumenter instrumenter(*profile, *module);
    ASSERT_EQ(instrumenter.CreateTimerClass(c.flags, "fixlib"), 0u);
    EXPECT_TRUE(profile->messages.empty());
    if (existing) {
      EXPECT_EQ(profile->functionTimerId, existing);
    }
    EXPECT_NE(profile->lineTimerId, profile->functionTimerId);

    auto reloaded = Reloaded(*module);
    CModuleEditor editor(*reloaded);
    // Used as a lookup: the class is already there, so the id returned must be the one the profile
    // recorded.
    const uint16_t timerClass = editor.AddClass(CKRVString("CKRVTimerManager"));
    EXPECT_EQ(timerClass, profile->timerClassId);
    const uint16_t construct = editor.ClassProcedure(timerClass, CKRVString("NEW"));
    const uint16_t destruct = editor.ClassProcedure(timerClass, CKRVString("DELETE"));
    std::vector<uint16_t> members, parameters;
    for (const char* member : {"dwFnName_low", "dwFnName_high", "dwFnId", "dwNoteID_low", "dwNoteID_high"})
      members.push_back(editor.AddClassMember(timerClass, CKRVString(member)));
    // The last name differs from its member's, "dwNoteID_hi" against "dwNoteID_high". The two
    // lists are paired by position, so their order must agree.
    for (const char* parameter : {"dwFnName_low", "dwFnName_high", "dwFnId", "dwNoteID_low", "dwNoteID_hi"})
      parameters.push_back(editor.AddParameter(construct, CKRVString(parameter)));
    // Checked after the Add calls above on purpose: a name that was not found would have been
    // added and raised the count past five.
    EXPECT_EQ(editor.Word(timerClass, FIELD_VARIABLE_COUNT), 5);
    EXPECT_EQ(editor.Word(construct, FIELD_VARIABLE_COUNT), 5);
    for (uint16_t procedure : {construct, destruct}) EXPECT_EQ(editor.Word(procedure, FIELD_EXTENDED_MARK), 11);

    Shapes assignments;
    // Four entries for each member, 20 in all: line mark, address of the member, value of the
    // parameter, assignment.
    for (size_t i = 0; i < 5; ++i)
      assignments.insert(assignments.end(), {Op(OP_LINE, 0xFFFF), Op(OP_TLOAD_OBJ_PTR, members[i]),
                                             Op(OP_PLOAD_OBJ, parameters[i]), std::to_string(OP_ASSIGN)});
    const uint16_t timer = static_cast<uint16_t>(profile->functionTimerId);
    // The members are assigned before the call because the call passes the members, not the
    // parameters.
    EXPECT_EQ(Shape(*reloaded, construct), Joined({assignments, TimerCall(timer, members, 1), {Op(OP_LINE, 0xFFFF)}}));

    Shapes destructor = TimerCall(timer, members, 2);
    if (std::string(c.agentEnd) != "-") {
      // Stays 0 when the agent has no Initialize; the destructor then still has the test,
      // comparing with 0.
      uint16_t last = 0;
      if (*c.agentEnd) {
        editor.FindSymbolInChain(reloaded->GetHeader().GetWord(HEADER_PROCEDURE_CHAIN), CKRVString(c.agentEnd),
                                 SYMBOL_SUB, SYMBOL_SUB, &last);
        EXPECT_NE(last, 0);
      }
      // Compares the object's dwFnId with the procedure's id and jumps when they differ, so event
      // 5 is sent only as that procedure ends, after its own exit event.
      destructor = Joined({destructor,
                           {Op(OP_LINE, 0xFFFF), Op(OP_TLOAD_OBJ, members[2]), Op(OP_INTEGER, last),
                            std::to_string(OP_EQUAL), std::to_string(OP_JZ) + ":25"},
                           TimerCall(timer, members, 5)});
      // The jump lands on the first instruction after the agent-end call.
      OpcodeList ops;
      ASSERT_TRUE(reloaded->DisassembleProcedure(destruct, ops));
      // Nine entries of the exit call, then line mark, load, integer and comparison put the jump
      // at index 13. The nine entries of the second call follow, so the target is index 13 + 9 + 1
      // = 23, the closing line mark.
      const size_t jump = TimerCall(timer, members, 2).size() + 4;
      EXPECT_EQ(ops.At(jump)->GetTarget(), ops.At(jump + TimerCall(timer, members, 5).size() + 1)->GetOffset());
    }
    // Closes both forms of the destructor, and gives the jump an instruction to land on.
    destructor.push_back(Op(OP_LINE, 0xFFFF));
    EXPECT_EQ(Shape(*reloaded, destruct), destructor);
  }
}

TEST_F(TimerClassTest, BindEventsIsSkippedOnlyWhileItsFilterIsOn) {
  auto module = LoadModule(CompileLibrary("Sub Bindevents\nEnd Sub\nSub Work\nEnd Sub\n"));
  auto profile = MakeProfile();
  CModuleInstrumenter instrumenter(*profile, *module);
  // Has to come first, as the class's NEW procedure looked up below exists only after this.
  ASSERT_EQ(instrumenter.CreateTimerClass(0), 0u);
  const ProcedureRecord bind = FindProcedure(*module, "BINDEVENTS");
  EXPECT_FALSE(instrumenter.ShouldInstrumentProcedure(bind));
  EXPECT_TRUE(instrumenter.ShouldInstrumentProcedure(FindProcedure(*module, "WORK")));
  // The timer class's own bodies already make the timer calls and must not be instrumented in
  // turn.
  EXPECT_FALSE(instrumenter.ShouldInstrumentProcedure(FindProcedure(*module, "CKRVTimerManager::NEW")));
  // The same instrumenter now gives the other answer, so the filter is read at each question and
  // not kept from construction.
  profile->filterBindEvents = 0;
  EXPECT_TRUE(instrumenter.ShouldInstrumentProcedure(bind));
}

}  // namespace

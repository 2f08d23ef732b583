// Procedure entry and line instrumentation: which markers get a line call and with which
// relative line, jumps relocated onto the calls in front of their targets, and the
// failures that leave the procedure as it was.
#include <string>

#include "HookFixture.h"
#include "common/SamrelMessageIds.h"
#include "hook/CodeSequence.h"
#include "hook/ModuleInstrumenter.h"
#include "hook/ModuleLayout.h"

namespace {

using namespace hook_test;

// Raw byte code of a hand-made procedure body.
class Assembler {
 public:
  // Emits three bytes: the opcode, then the operand with its low byte first. The jump helpers
  // below count on this fixed length when they work out where an instruction ends.
  Assembler& Word(uint8_t opcode, uint16_t operand) {
    m_bytes.insert(m_bytes.end(), {opcode, static_cast<uint8_t>(operand), static_cast<uint8_t>(operand >> 8)});
    return *this;
  }
  Assembler& Line(uint16_t line) { return Word(OP_LINE, line); }
  // One whole statement of seven bytes: a line marker (3), an integer instruction (3) and a
  // separator (1). Offsets such as `middle` in the tests below follow from these lengths.
  Assembler& Statement(uint16_t line) { return Line(line).Word(OP_INTEGER, 1).Separator(); }
  Assembler& Separator() { return Byte(OP_STMT_SEP); }
  Assembler& Byte(uint8_t byte) {
    m_bytes.push_back(byte);
    return *this;
  }
  // A jump to the instruction at `target` (offsets in this body).
  Assembler& JumpIfZero(size_t target) { return Word(OP_JZ, static_cast<uint16_t>(target - (m_bytes.size() + 3))); }
  // Writes opcode 59, a count byte and then one 16-bit displacement per target. The count is a
  // single byte, so a list can hold at most 255 targets. Targets are offsets in this body, and may
  // lie before or after the instruction.
  Assembler& OnGoto(std::initializer_list<size_t> targets) {
    Byte(59).Byte(static_cast<uint8_t>(targets.size()));
    for (size_t target : targets) {
      // A displacement counts from the end of its own word, not from the end of the instruction,
      // so the base moves on by two with each target. A backward target wraps in size_t, and its
      // low 16 bits are the negative displacement.
      const size_t end = m_bytes.size() + 2;
      Byte(static_cast<uint8_t>(target - end)).Byte(static_cast<uint8_t>((target - end) >> 8));
    }
    return *this;
  }
  size_t Here() const { return m_bytes.size(); }
  const Bytes& Get() const { return m_bytes; }

 private:
  Bytes m_bytes;
};

// A module-level procedure "HAND" (absent from the line-number table) with `body` as its code.
uint16_t AddHandProcedure(CLSScriptModule& module, const Bytes& body) {
  // The editor makes the symbol first, and its code link then gives the place where the body goes.
  // Inserting there pushes back the code the new procedure already had, which therefore follows
  // the body.
  CModuleEditor editor(module);
  const uint16_t id = editor.AddProcedure(CKRVString("HAND"));
  const uint32_t start = editor.SymbolLinkAtOffset(id);
  Bytes code = module.GetByteCode().GetData();
  code.insert(code.begin() + start, body.begin(), body.end());
  module.GetByteCode().SetData(code);
  // The insertion above changes the byte code alone. The editor is given the same start and length
  // so that the code positions it keeps agree with the longer code.
  EXPECT_TRUE(editor.MoveCodeAfter(start, static_cast<uint32_t>(body.size())));
  return id;
}

// The relative lines of the line calls in a procedure, in order.
std::vector<int> RelativeLines(CLSScriptModule& module, uint32_t procedure, int32_t lineTimer) {
  // A line call is recognised by its load of the line timer, and its relative line is the operand
  // seven instructions later. The operand is read as a signed 16-bit value.
  OpcodeList ops;
  EXPECT_TRUE(module.DisassembleProcedure(procedure, ops));
  std::vector<int> lines;
  // The bound is written as an addition because the count is unsigned: with fewer than ten
  // instructions `GetCount() - 9` would wrap, while this form just skips the loop.
  for (size_t i = 0; i + 9 < ops.GetCount(); ++i)
    if (ops.At(i)->GetOpcode() == OP_LOAD_PROC && static_cast<int32_t>(ops.At(i)->GetOperand(0)) == lineTimer)
      lines.push_back(static_cast<int16_t>(ops.At(i + 7)->GetOperand(0)));
  return lines;
}

// The relative line of the line call each jump of the procedure lands on (-1: lands elsewhere).
std::vector<int> JumpLandings(CLSScriptModule& module, uint32_t procedure, int32_t lineTimer) {
  // Works in two passes: it first gathers the absolute target of each jump in code order, then
  // looks at what stands there. A multi-target jump adds one entry per target, so the result can
  // be longer than the number of jumps.
  OpcodeList ops;
  EXPECT_TRUE(module.DisassembleProcedure(procedure, ops));
  std::vector<int64_t> targets;
  for (size_t i = 0; i < ops.GetCount(); ++i) {
    const COpCode& op = *ops.At(i);
    if (op.GetOpcode() == OP_JZ) targets.push_back(op.GetTarget());
    // The opcode test sits in the loop condition, so other instructions add nothing here. The base
    // skips the opcode and count bytes, the words before this one and the word itself: for k = 1
    // it is the instruction's offset plus 6.
    for (size_t k = 0; op.GetOpcode() == 59 && k < op.GetTargets().size(); ++k)
      targets.push_back(op.GetOffset() + 2 + 2 * k + 2 + static_cast<int16_t>(op.GetTargets()[k]));
  }
  std::vector<int> landings;
  for (int64_t target : targets) {
    const size_t at = ops.IndexOf(target);
    // A jump has to land one instruction before the load of the line timer, at the start of the
    // call sequence. That is why the line operand is at +8 here but at +7 in RelativeLines.
    const bool call = at + 8 < ops.GetCount() && ops.At(at + 1)->GetOpcode() == OP_LOAD_PROC &&
                      static_cast<int32_t>(ops.At(at + 1)->GetOperand(0)) == lineTimer;
    landings.push_back(call ? static_cast<int16_t>(ops.At(at + 8)->GetOperand(0)) : -1);
  }
  return landings;
}

class LineInstrumentationTest : public HookTest {
 protected:
  // Gives each table case a fresh module, profile and instrumenter, so edits and messages from one
  // case cannot reach the next. CreateTimerClass has to come before the line calls, since the
  // tests read the timer ids from the profile afterwards.
  void Instrumented(const Bytes& code) {
    m_module = LoadModule(code, 0x8001F00D);
    m_profile = MakeProfile();
    m_instrumenter = std::make_unique<CModuleInstrumenter>(*m_profile, *m_module);
    ASSERT_EQ(m_instrumenter->CreateTimerClass(0), 0u);
  }

  // The instrumenter works on the other two objects. It is declared last so that it is destroyed
  // first, while both still exist.
  std::unique_ptr<CLSScriptModule> m_module;
  std::unique_ptr<CLSProfileApp> m_profile;
  std::unique_ptr<CModuleInstrumenter> m_instrumenter;
};

const char kSource[] =
    "Class Account\n"  // 1
    "  Sub Deposit\n"  // 2
    "    Call Work\n"  // 3
    "  End Sub\n"      // 4
    "  Sub Empty\n"    // 5
    "  End Sub\n"      // 6
    "End Class\n"      // 7
    "Sub Work\n"       // 8
    "  Call Helper\n"  // 9
    "\n"               // 10
    "  Call Helper\n"  // 11
    "End Sub\n"        // 12
    "Sub Helper\n"     // 13
    "End Sub\n";

TEST_F(LineInstrumentationTest, MarkersGetLineCallsWithRelativeLines) {
  Assembler hand;
  hand.Statement(20).Statement(0xFFFF).Line(21).Statement(22).Line(23).Word(OP_JZ, 0).Separator();
  hand.Line(24).Byte(OPCODE_DUP).Word(OP_INTEGER, 1).Separator();  // a case test: marked by the decoding
  Assembler jumps;
  const size_t top = jumps.Here();
  jumps.Statement(30);
  const size_t middle = jumps.Here();
  jumps.Line(31).Word(OP_INTEGER, 1).JumpIfZero(top).Separator();
  jumps.Line(32).Word(OP_INTEGER, 1).OnGoto({top, middle, jumps.Here() + 9}).Separator();
  jumps.Statement(33);
  const struct {
    const char* name;
    const Bytes* body;  // a hand-made procedure, or the compiled one named below
    const char* procedure;
    std::vector<int> lines;
    std::vector<int> landings;
    uint32_t helperMoved;  // "HELPER" follows the compiled procedures, not the hand-made one
  } kCases[] = {
      {"module procedure from the line table", nullptr, "WORK", {1, 3}, {}, 2 * 29},  // line 10 is blank
      {"class procedure, absolute lines", nullptr, "ACCOUNT::DEPOSIT", {3}, {}, 29},
      {"no-line, repeated, marked and jump markers; minus 2 rule", &hand.Get(), "HAND", {3, 5}, {-1}, 0},
      {"single and multi-target jumps", &jumps.Get(), "HAND", {3, 4, 5, 6}, {3, 3, 4, 6}, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Instrumented(CompileLibrary(kSource));
    const uint16_t id = c.body ? AddHandProcedure(*m_module, *c.body) : 0;
    const ProcedureRecord procedure = FindProcedure(*m_module, c.procedure);
    if (id) {
      ASSERT_EQ(procedure.identifier, id);
    }
    // Read after the hand-made procedure is added but before the lines are instrumented, so the
    // difference below is the growth from the line calls alone: 29 bytes for each, 58 for the two
    // in WORK.
    const uint32_t helperStart =
        CModuleEditor(*m_module).SymbolLinkAtOffset(FindProcedure(*m_module, "HELPER").identifier);
    ASSERT_EQ(m_instrumenter->InstrumentLines(procedure), 0u)
        << (m_profile->messages.empty() ? "" : m_profile->messages[0].GetText());
    auto reloaded = Reloaded(*m_module);
    EXPECT_EQ(RelativeLines(*reloaded, procedure.identifier, m_profile->lineTimerId), c.lines);
    EXPECT_EQ(JumpLandings(*reloaded, procedure.identifier, m_profile->lineTimerId), c.landings);
    // Procedures placed after it moved with its code and still decode.
    const uint32_t helper = FindProcedure(*reloaded, "HELPER").identifier;
    const uint32_t moved = CModuleEditor(*reloaded).SymbolLinkAtOffset(helper);
    EXPECT_EQ(moved - helperStart, c.helperMoved);
    // HELPER has no statements, so its code decodes to an empty list. A wrong start offset would
    // pick up instructions of a neighbour.
    EXPECT_EQ(Shape(*reloaded, helper).size(), 0u);
  }
}

TEST_F(LineInstrumentationTest, FailuresLeaveTheProcedureUnchanged) {
  Assembler loop;
  loop.Statement(40);
  // Makes the loop long enough to overflow once instrumented. The jump spans 8416 bytes at first,
  // and 1202 line calls of 29 bytes add 34858. The new displacement of -43274 does not fit in 16
  // bits and would read as +22262.
  for (int i = 0; i < 1200; ++i) loop.Line(static_cast<uint16_t>(41 + i)).Word(OP_INTEGER, 1).Separator();
  loop.Line(2000).Word(OP_INTEGER, 1).JumpIfZero(0).Separator();
  Assembler undecodable;
  undecodable.Statement(60).Byte(1);  // no instruction has opcode 1
  const struct {
    const char* name;
    const Bytes* body;
    const char* procedure;
    uint32_t status;
    const char* message;
  } kCases[] = {
      {"code that does not decode", &undecodable.Get(), "HAND", MSG_SAMREL_FUNCTION_NOT_LOADED,
       "Instrument Lines: Could not load function HAND."},
      {"backward jump that would turn positive", &loop.Get(), "HAND", MSG_SAMREL_JUMP_TOO_BIG,
       "Instrument Lines: Jump too big: HAND."},
      {"class procedure without lines", nullptr, "ACCOUNT::EMPTY", MSG_SAMREL_NO_LINES,
       "NO LINES: Line instrumentation skipped for function 'ACCOUNT::EMPTY'."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Instrumented(CompileLibrary(kSource));
    if (c.body) AddHandProcedure(*m_module, *c.body);
    // Taken after the timer class and the hand-made procedure are in place, so the comparison
    // covers InstrumentLines alone.
    const Bytes before = SerializeModule(*m_module);
    EXPECT_EQ(m_instrumenter->InstrumentLines(FindProcedure(*m_module, c.procedure)), c.status);
    EXPECT_EQ(SerializeModule(*m_module), before);
    ASSERT_EQ(m_profile->messages.size(), 1u);
    EXPECT_STREQ(m_profile->messages[0].GetText(), c.message);
  }
}

TEST_F(LineInstrumentationTest, EntrySequenceCreatesTheTimerObjectOnce) {
  Instrumented(CompileLibrary(kSource));
  const ProcedureRecord work = FindProcedure(*m_module, "WORK");
  CModuleEditor editor(*m_module);
  const uint16_t frame = editor.Word(work.identifier, FIELD_FRAME_SIZE);
  ASSERT_EQ(m_instrumenter->InstrumentProcedureEntry(work), 0u);
  // Adding a local under a name that exists answers the existing one, so this yields the id of the
  // local made by the first call. The frame check below would show a second one.
  const uint16_t local = editor.AddLocalVariable(static_cast<uint16_t>(work.identifier), CKRVString("KRVTimerMgr"), 0);
  ASSERT_EQ(m_instrumenter->InstrumentProcedureEntry(work), 0u);
  EXPECT_EQ(editor.Word(work.identifier, FIELD_FRAME_SIZE), frame + 4) << "one local added, once";
  const uint16_t timerClass = static_cast<uint16_t>(m_profile->timerClassId);
  const uint32_t moduleId = editor.GetModuleId();
  // Ids wider than 16 bits are passed as two words, low half first. 61453 and 32769 are 0xF00D and
  // 0x8001, the halves of the note id 0x8001F00D given to LoadModule in Instrumented.
  const std::vector<std::string> entry = {"26:65535",
                                          "94:" + std::to_string(local),
                                          "42:" + std::to_string(timerClass),
                                          "144:" + std::to_string(moduleId & 0xFFFF),
                                          "144:" + std::to_string(moduleId >> 16),
                                          "144:" + std::to_string(work.identifier),
                                          "144:61453",
                                          "144:32769",
                                          "35",
                                          "166",
                                          "27"};
  auto reloaded = Reloaded(*m_module);
  const std::vector<std::string> shape = Shape(*reloaded, work.identifier);
  // Two runs of the entry instrumentation leave two sequences of 11 instructions each at the front
  // of the procedure. Both must use the same local.
  ASSERT_GE(shape.size(), 22u);
  EXPECT_EQ(std::vector<std::string>(shape.begin(), shape.begin() + 11), entry);
  EXPECT_EQ(std::vector<std::string>(shape.begin() + 11, shape.begin() + 22), entry);
}

}  // namespace

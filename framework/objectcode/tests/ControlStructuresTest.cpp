// Disassembly and the control-structure pass on hand-assembled procedures: each case is a
// procedure's code with named places, and the instructions as the pass leaves them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ModuleBytes.h"
#include "objectcode/code/ControlStructures.h"
#include "objectcode/code/IllegalArgumentException.h"
#include "objectcode/module/ScriptModule.h"

namespace {

using namespace objectcode_test;

// A procedure's byte code with named places; jumps are resolved when it ends.
class Assembler {
 public:
  Assembler& Op(const Bytes& bytes) {
    m_code.insert(m_code.end(), bytes.begin(), bytes.end());
    return *this;
  }
  Assembler& Line(uint8_t line) { return Op({26, line, 0}); }
  Assembler& Place(const std::string& name) {
    // The place names the offset of whatever is appended next, so Place must come before the
    // instruction it marks; naming the same place twice keeps the later offset.
    m_places[name] = static_cast<uint32_t>(m_code.size());
    return *this;
  }
  Assembler& Jump(uint8_t opcode, const std::string& place) {
    // The opcode's position is recorded before Op appends its three bytes. The displacement stays
    // zero until End, so a jump may name a place that is set further on.
    m_jumps.emplace_back(m_code.size(), place);
    return Op({opcode, 0, 0});
  }
  // A place that was not set makes at() throw std::out_of_range, so a mistyped name fails the test
  // instead of yielding offset 0.
  uint32_t At(const std::string& place) const { return m_places.at(place); }
  // The code with OpEndSub after it.
  Bytes End() const {
    // Patching works on a copy, so End is const and the assembler can be asked for places or ended
    // again afterwards.
    Bytes code = m_code;
    // Displacements count from the byte after the three-byte jump. In "forward jump" the jump is
    // at 3 and "out" at 7, giving 7 - 6 = 1. In "loop until" the jump is at 10 and "top" at 3,
    // giving 3 - 13 = -10, stored as 0xFFF6.
    for (const auto& [at, place] : m_jumps) PutWord(code, at + 1, static_cast<uint16_t>(At(place) - (at + 3)));
    code.push_back(29);
    return code;
  }

 private:
  Bytes m_code;
  std::map<std::string, uint32_t> m_places;
  std::vector<std::pair<size_t, std::string>> m_jumps;
};

// The instructions as "class annotation", plain ones by their class alone.
std::vector<std::string> Describe(const OpcodeList& list) {
  // The text shows just what the pass decides: the kind of a jump, the marker of a marked
  // instruction, and the number, flag and attached texts of a line. The closing OpEndSub does not
  // show up, because the list no longer holds it after disassembly.
  std::vector<std::string> out;
  for (size_t i = 0; i < list.GetCount(); ++i) {
    COpCode* op = list.At(i);
    std::string text = op->GetClassName();
    if (const auto* jump = dynamic_cast<const OpJmp*>(op)) {
      text += " " + std::to_string(jump->GetKind());
      if (jump->GetKind() == JUMP_CASES) text += " cases " + std::to_string(jump->GetCases().size());
    } else if (const auto* marked = dynamic_cast<const OpMarked*>(op)) {
      text += " " + std::to_string(marked->GetMarker());
    } else if (const auto* line = dynamic_cast<const OpLine*>(op)) {
      text += " " + std::to_string(line->GetLine());
      if (line->GetFlag()) text += " flag";
      for (const auto& entry : line->GetTexts()) text += std::string(" [") + entry.second.GetText() + "]";
    }
    out.push_back(text);
  }
  return out;
}

// A module whose one procedure starts at 0 and declares labels at `labels`.
class ControlStructuresTest : public ::testing::Test {
 protected:
  bool Disassemble(const Bytes& code, const std::vector<uint32_t>& labels = {}) {
    // Eight zero bytes put the first entry at 8, which leaves offset 0 free to mean "no entry" in
    // the chain of locals.
    Bytes symbols(8, 0);
    const uint32_t procedure = AppendEntry(symbols, SYMBOL_SUB, 160);
    uint16_t previous = 0;
    // Each label is linked in front of the one before it. With two labels the procedure is at 8
    // and the labels at 168 and 192: the locals word holds 192, the next word of 192 holds 168,
    // and that of 168 holds 0. The container word of a label carries its code offset.
    for (uint32_t offset : labels) {
      const uint32_t label = AppendEntry(symbols, SYMBOL_VARIABLE, 24);
      PutWord(symbols, label + SYMBOL_FIELD_CONTAINER, static_cast<uint16_t>(offset));
      PutWord(symbols, label + SYMBOL_FIELD_NEXT, previous);
      previous = static_cast<uint16_t>(label);
    }
    PutWord(symbols, procedure + SYMBOL_FIELD_LOCALS, previous);
    const Bytes value = HandMadeModule(Bytes(300), {}, symbols);
    // This is an EXPECT because a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(m_module.Load(value.data(), static_cast<uint32_t>(value.size())).IsOk());
    // The module is built without any code segment, so the code is put in after Load. The
    // procedure entry is zero apart from its kind and locals, hence the start at 0.
    m_module.GetByteCode().GetData() = code;
    return m_module.DisassembleProcedure(procedure, m_list);
  }

  CLSScriptModule m_module;
  OpcodeList m_list;
};

// Jumps with the same opcode get different kinds by where they aim and what surrounds them: a 58
// to a declared label stays 0, a plain forward one becomes 3, and one out of the OpNext case
// becomes 5. When two conditions end at one place, the outer gets 4 and the inner 5, and the
// shared line carries a single [End If]. In "pops" the 49 after opcode 212 belongs to OpEvaluate,
// so it is not listed as an OpPop.
TEST_F(ControlStructuresTest, StructuresAreMarked) {
  const struct {
    const char* name;
    Assembler code;
    std::vector<std::string> labels;  // places the procedure declares as labels
    std::vector<std::string> expected;
  } kCases[] = {
      {"only OpEndSub", Assembler(), {}, {}},
      {"jump to a label", Assembler().Line(1).Jump(58, "L").Place("L").Line(2), {"L"},
       {"OpLine 1", "OpJmp 0", "OpLine 2"}},
      {"forward jump", Assembler().Line(1).Jump(58, "out").Op({27}).Place("out").Line(2), {},
       {"OpLine 1", "OpJmp 3", "OpStmtSep 0", "OpLine 2"}},
      {"exit for", Assembler().Line(1).Jump(58, "out").Op({54, 0, 0}).Place("out").Line(2), {},
       {"OpLine 1", "OpJmp 5", "OpNext", "OpLine 2"}},
      {"if without else", Assembler().Line(1).Op({130}).Jump(56, "end").Line(2).Op({63, 0}).Place("end").Line(3), {},
       {"OpLine 1", "OpTrue", "OpJZ 4", "OpLine 2", "OpPrint", "OpLine 3 [End If]"}},
      {"two ifs ending on one line",
       Assembler().Line(1).Op({130}).Jump(56, "end").Line(2).Op({130}).Jump(56, "end").Line(3).Place("end").Line(4),
       {},
       {"OpLine 1", "OpTrue", "OpJZ 4", "OpLine 2", "OpTrue", "OpJZ 5", "OpLine 3", "OpLine 4 [End If]"}},
      {"two ifs ending on one separator",
       Assembler().Line(1).Op({130}).Jump(56, "end").Op({27, 130}).Jump(56, "end").Line(3).Place("end").Op({27})
           .Line(4),
       {},
       {"OpLine 1", "OpTrue", "OpJZ 4", "OpStmtSep 0", "OpTrue", "OpJZ 5", "OpLine 3", "OpStmtSep 2", "OpLine 4"}},
      {"if with else",
       Assembler().Line(1).Op({130}).Jump(56, "else").Line(2).Jump(58, "end").Place("else").Line(3).Op({63, 0, 27})
           .Place("end").Line(4),
       {},
       {"OpLine 1", "OpTrue", "OpJZ 4", "OpLine 2", "OpJmp 4", "OpLine 3", "OpPrint", "OpStmtSep 2", "OpLine 4"}},
      {"select",
       Assembler().Line(1).Op({144, 1, 0}).Jump(58, "dispatch").Place("case").Line(2).Op({63, 0}).Jump(58, "end")
           .Op({49}).Place("dispatch").Op({50, 144, 1, 0, 178}).Jump(58, "case").Place("end").Line(3),
       {},
       {"OpLine 1", "OpInteger", "OpJmp 8 cases 3", "OpLine 2", "OpPrint", "OpJmp 2", "OpPop 0", "OpDup", "OpInteger",
        "OpBinaryOperator", "OpJmp 9", "OpLine 3 [End Select]"}},
      {"do while with exit",
       Assembler().Line(1).Place("top").Op({27, 130}).Jump(56, "out").Line(2).Jump(58, "out").Jump(58, "top")
           .Place("out").Line(3),
       {}, {"OpLine 1", "OpStmtSep 0", "OpTrue", "OpJZ 2", "OpLine 2", "OpJmp 7", "OpJmp 1", "OpLine 3"}},
      {"loop until", Assembler().Line(1).Place("top").Op({27}).Line(2).Op({63, 0, 130}).Jump(56, "top"), {},
       {"OpLine 1", "OpStmtSep 1", "OpLine 2", "OpPrint", "OpTrue", "OpJZ 1"}},
      {"pops",
       Assembler().Line(1).Op({144, 1, 0, 49, 212, 1, 0, 49, 130}).Jump(56, "end").Op({49}).Place("end").Line(2),
       {}, {"OpLine 1", "OpInteger", "OpPop 1", "OpEvaluate", "OpTrue", "OpJZ 3", "OpPop 0", "OpLine 2"}},
      {"values kept on the stack",
       Assembler().Line(1).Op({130}).Line(2).Op({50}).Jump(57, "end").Op({50, 49}).Place("end").Line(3), {},
       {"OpLine 1", "OpTrue", "OpLine 2 flag", "OpDup", "OpJNZ 3", "OpDup", "OpPop 1", "OpLine 3"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<uint32_t> labels;
    // Labels are given by name in the table and turned into offsets here, since the symbol entries
    // store offsets.
    for (const std::string& label : c.labels) labels.push_back(c.code.At(label));
    // Module and list are fixture members shared by every case, so the list is emptied before each
    // one.
    m_list.Clear();
    EXPECT_TRUE(Disassemble(c.code.End(), labels));
    EXPECT_EQ(Describe(m_list), c.expected);
  }
}

// Code that does not decode, or a jump aimed where no instruction starts, skips the
// procedure with an empty list.
TEST_F(ControlStructuresTest, ProceduresThatDoNotDecodeAreRefused) {
  // The jump occupies 40 to 42, so its target is 43 + 100 = 143, beyond the 92 bytes of code.
  Bytes farJump(92, 27);  // separators, a jump at 40 by 100, the last separator at 90
  farJump[40] = 58;
  farJump[41] = 100;
  farJump[42] = 0;
  farJump[91] = 29;
  const struct {
    const char* name;
    Bytes code;
  } kCases[] = {
      {"jump at 40 by 100, last instruction at 90", farJump},
      {"jump into an instruction", Assembler().Line(1).Op({58, 1, 0, 144, 1, 0}).End()},
      {"condition aimed before the code", Assembler().Line(1).Op({56, 0xF0, 0xFF}).End()},
      {"unknown opcode", Assembler().Line(1).Op({7}).End()},
      {"no OpEndSub", {26, 1, 0, 27}},
      {"operand past the end", {26, 1}},
  };
  // Two of the targets are worked out from the jump at 3, whose displacement counts from 6: adding
  // 1 gives 7, inside the OpInteger at 6 to 8, and 0xFFF0 is -16, which gives -10.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // An instruction left in the list beforehand makes the emptiness check meaningful: it shows
    // that a refused procedure clears old contents and does not merely add nothing.
    m_list.Append(std::make_unique<OpMarked>(*FindOpcodeRow(27)));
    EXPECT_FALSE(Disassemble(c.code));
    EXPECT_TRUE(m_list.IsEmpty());
  }
}

TEST_F(ControlStructuresTest, JumpTargetsOutsideTheListNameTheOffset) {
  // The line is at 0 and the separators at 3 and 4. OpEndSub at 5 is dropped from the list, so 4
  // is the start of the last instruction and the limit both messages print.
  ASSERT_TRUE(Disassemble(Assembler().Line(1).Op({27, 27}).End()));
  // Answers an empty text when the lookup does not throw, so the matcher reports the failure;
  // exceptions of another type pass through.
  const auto message = [&](auto lookup) {
    try {
      lookup();
    } catch (const CIllegalArgumentException& failure) {
      return std::string(failure.GetMessage().GetText());
    }
    return std::string();
  };
  using ::testing::MatchesRegex;
  // Offset 5 is where OpEndSub stood, so it is no longer a valid target. The pattern must match
  // the whole message, trailing newline included, but accepts any source line number.
  EXPECT_THAT(message([&] { m_list.InstructionAt(5); }),
              MatchesRegex("OpcodeList\\.cpp\\([0-9]+\\) - Invalid jump target : 0x5 \\(should be < 0x4\\)\n"));
  EXPECT_THAT(message([&] { m_list.IndexOf(9); }),
              MatchesRegex("OpcodeList\\.cpp \\([0-9]+\\): Invalid jump target : 0x9 \\(should be < 0x4\\)\n"));
}

}  // namespace

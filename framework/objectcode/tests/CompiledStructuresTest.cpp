// What the platform's compiler writes for each control structure disassembles with the
// marks of the control-structure pass: jump kinds, conditional-jump and separator markers,
// the Case line's flag and the End If and End Select texts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptCompileTest.h"
#include "objectcode/code/ControlStructures.h"
#include "objectcode/module/ScriptModule.h"

namespace {

using namespace objectcode_test;
using ::testing::IsSupersetOf;

// The marked instructions of a procedure as "class annotation" (unmarked ones left out).
std::vector<std::string> Marks(const OpcodeList& list) {
  // Walks the instructions in order and tries the classes one after the other, so an instruction
  // is listed under the first that fits. The strings it builds are what the table of structures is
  // compared with.
  std::vector<std::string> out;
  for (size_t i = 0; i < list.GetCount(); ++i) {
    COpCode* op = list.At(i);
    std::string text = op->GetClassName();
    if (const auto* jump = dynamic_cast<const OpJmp*>(op)) {
      // A jump is listed even when its kind is 0, which is how the GoTo case can expect "OpJmp 0".
      out.push_back(text + " " + std::to_string(jump->GetKind()));
    } else if (const auto* marked = dynamic_cast<const OpMarked*>(op)) {
      // Here 0 means unmarked and is left out.
      if (marked->GetMarker()) out.push_back(text + " " + std::to_string(marked->GetMarker()));
    } else if (const auto* line = dynamic_cast<const OpLine*>(op)) {
      // One line instruction can give several strings: one for its flag and one for each text
      // attached to it.
      if (line->GetFlag()) out.push_back(text + " flag");
      for (const auto& entry : line->GetTexts()) out.push_back(text + " [" + entry.second.GetText() + "]");
    }
  }
  return out;
}

// The marks are those that must be present; others in the same procedure do not fail the test.
struct Structure {
  const char* what;
  const char* body;  // the statements of a Sub
  std::vector<std::string> marks;
};

const Structure kStructures[] = {
    {"If without Else", "If x > 1 Then\n  x = 2\nEnd If\n", {"OpJZ 4", "OpLine [End If]"}},
    {"If, ElseIf and Else", "If x = 1 Then\n  x = 2\nElseIf x = 2 Then\n  x = 3\nElse\n  x = 4\nEnd If\n",
     {"OpJZ 4", "OpJZ 5", "OpJmp 4", "OpLine [End If]"}},
    {"one-line If", "If x = 1 Then x = 2 Else x = 3\n", {"OpJZ 4", "OpJmp 4", "OpStmtSep 2"}},
    {"Select Case", "Select Case x\nCase 1, 2\n  x = 0\nCase 3 To 5\n  x = 1\nCase Else\n  x = 2\nEnd Select\n",
     {"OpLine flag", "OpJNZ 3", "OpJZ 3", "OpJmp 2", "OpLine [End Select]"}},
    {"For with Exit For", "For i = 1 To 3\n  If i = 2 Then Exit For\nNext\n", {"OpJmp 5"}},
    {"ForAll with Exit ForAll", "Dim a(2)\nForAll v In a\n  Exit ForAll\nEnd ForAll\n", {"OpJmp 6"}},
    {"Do While with Exit Do", "Do While x < 3\n  x = x + 1\n  If x = 2 Then Exit Do\nLoop\n",
     {"OpJZ 2", "OpJmp 1", "OpJmp 7"}},
    {"Do Until", "Do Until x > 3\n  x = x + 1\nLoop\n", {"OpJNZ 2", "OpJmp 1"}},
    {"Loop Until", "Do\n  x = x + 1\nLoop Until x > 3\n", {"OpStmtSep 1", "OpJZ 1"}},
    {"Loop While with Exit Do", "Do\n  x = x + 1\n  If x = 9 Then Exit Do\nLoop While x < 3\n",
     {"OpStmtSep 1", "OpJNZ 1", "OpJmp 7"}},
    {"While and Wend", "While x < 3\n  x = x + 1\nWend\n", {"OpJZ 2", "OpJmp 1"}},
    {"GoTo a label", "GoTo Done\nx = 1\nDone:\nx = 2\n", {"OpJmp 0"}},
};

class CompiledStructuresTest : public ScriptCompileTest {};

TEST_F(CompiledStructuresTest, EveryStructureCarriesItsMarks) {
  std::string source;
  // All bodies go into one module as P0, P1 and so on, which keeps the names distinct and needs a
  // single compilation.
  for (size_t i = 0; i < std::size(kStructures); ++i)
    source += "Sub P" + std::to_string(i) + "\n" + kStructures[i].body + "End Sub\n";
  const std::vector<uint8_t> code = CompileText("$ScriptLib", source, "$ScriptLib_O");
  CLSScriptModule module;
  ASSERT_TRUE(module.Load(code.data(), static_cast<uint32_t>(code.size())).IsOk());
  ProcedureList procedures;
  ASSERT_TRUE(module.CollectProcedures(procedures).IsOk());
  // The loop below indexes the table by procedure, so a differing count has to end the test before
  // it could run past the end.
  ASSERT_EQ(procedures.size(), std::size(kStructures));
  size_t i = 0;
  for (const ProcedureRecord& record : procedures) {
    // Pairing is by position: it relies on the procedures being listed in source order, P0 with
    // the first structure.
    const Structure& structure = kStructures[i++];
    // Names the structure in a failure message, since the procedure itself is just a number.
    SCOPED_TRACE(structure.what);
    OpcodeList list;
    ASSERT_TRUE(module.DisassembleProcedure(record.identifier, list));
    // Order is ignored, but a mark listed twice would need two matching instructions. A mark
    // listed once may occur more often.
    EXPECT_THAT(Marks(list), IsSupersetOf(structure.marks));
  }
}

}  // namespace

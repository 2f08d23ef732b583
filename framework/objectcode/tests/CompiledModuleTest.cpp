// Modules compiled by the platform through the suite's script front end: each loads with
// the procedures, classes, used modules and externals of its source, writes back to the
// same bytes, and carries the check word its sections fold to; damaged copies of one are
// refused or read as unreadable, never read past.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ModuleBytes.h"
#include "ScriptCompileTest.h"
#include "damage_mutator.h"
#include "data_dir.h"
#include "fixture_notes.h"
#include "objectcode/module/ScriptModule.h"
#include "objectcode/stream/Crc32.h"
#include "rivov/rivov.h"

namespace {

using namespace objectcode_test;

// Checks real compiler output by loading it, listing its symbols and procedures, writing it back
// and comparing bytes, then repeats the reading on damaged copies. This source is shared by the
// library case, both damage tests and the disassembly test, so a change to it alters their
// expected lists. Entries, Procedures and Disassembly turn a module into strings, while WriteBack
// and CheckWord rebuild its bytes and its check word from the loaded sections.
const char kLibrary[] =
    "Use \"Helpers\"\n"
    "Declare Function Chime Lib \"sound.dll\" (ByVal a As Long) As Long\n"
    "Class Account\n"
    "  Property Get Value As Integer\n"
    "    Value = 1\n"
    "  End Property\n"
    "  Property Set Value As Integer\n"
    "  End Property\n"
    "End Class\n"
    "Function Total(n As Integer) As Integer\n"
    "  Total = Chime(1)\n"
    "End Function\n"
    "Sub Initialize\n"
    "  Print Total(2)\n"
    "End Sub\n";

// The writer's order of the sections after the header.
std::vector<CSection*> SectionsInWritingOrder(CLSScriptModule& module) {
  // WriteBack emits the sections in exactly this order, so a change of place here breaks the byte
  // comparison even when each section is right.
  std::vector<CSection*> sections{&module.GetStringTable().GetExtendedStringTable(), &module.GetStringTable(),
                                  &module.GetExtendedSymbolTable(), &module.GetSymbolTable(), &module.GetByteCode(),
                                  &module.GetLabelOffsetTable()};
  // Sections held as unknown are put back by type at their fixed places; a type the module does
  // not have adds nothing.
  auto kept = [&](uint8_t type) {
    for (const auto& section : module.GetUnknownSections())
      if (section->GetType() == type) sections.push_back(section.get());
  };
  kept(11);
  sections.push_back(&module.GetFunctionLineNumbers());
  kept(2);
  sections.push_back(&module.GetJumpTable());
  kept(10);
  sections.push_back(&module.GetProductMacros());
  return sections;
}

Bytes WriteBack(CLSScriptModule& module) {
  Bytes out;
  // The prefix, when there is one, precedes the header and has to be copied back for the bytes to
  // match.
  if (module.GetPrefix()) out = *module.GetPrefix();
  module.GetHeader().Write(out);
  for (CSection* section : SectionsInWritingOrder(module)) section->Write(out);
  // Only prefixed modules are padded to an even length: 301 bytes become 302, while 302 stay as
  // they are.
  if (module.GetPrefix() && out.size() % 2) out.push_back(0);
  return out;
}

// The check word: the header with its first word taken as 0, then the string table, its
// extension, the byte code and the symbol table's extension, inverted before and after.
uint32_t CheckWord(CLSScriptModule& module) {
  // The first four header bytes hold the check word itself, so zeros take their place in the sum.
  const uint8_t zero[4] = {};
  uint32_t crc = UpdateCrc32(0xFFFFFFFFu, zero, 4);
  // Bytes 4 to 299 of the header, which with the four zeros makes 300 bytes.
  crc = UpdateCrc32(crc, module.GetHeaderData().data() + 4, 296);
  // A CRC depends on order, and this one differs from the writing order: here the string table
  // comes before its extension. The symbol table itself takes no part.
  for (const CSection* section : std::initializer_list<const CSection*>{
           &module.GetStringTable(), &module.GetStringTable().GetExtendedStringTable(), &module.GetByteCode(),
           &module.GetExtendedSymbolTable()})
    crc = section->UpdateCrc(crc);
  return ~crc;
}

// Every entry the walk visits, as "kind name" (procedures by their formatted name).
std::vector<std::string> Entries(CLSScriptModule& module) {
  std::vector<std::string> entries;
  // The walker keeps a reference to the view, so the view needs a name and must outlive the walk.
  const CSymbolTableView view = module.GetSymbolView();
  SymbolWalker walker(view);
  walker.WalkAll(module.GetHeader(), [&](const SymbolVisit& entry) {
    uint16_t container = 0;
    // The result is not checked because the container matters only for procedures; for other kinds
    // the word read here goes unused, and a failed read leaves 0.
    view.Word(entry.identifier, 12, &container);
    const bool procedure = entry.kind >= 7 && entry.kind <= 9;
    // Other entries are named through the string table's index, where 0xFFFF gives an empty name,
    // so a constant would be listed as its kind and a space.
    const CKRVString name = procedure ? module.GetProcedureName(entry.identifier, container, entry.flags)
                                      : module.GetStringTable().GetNameAt(entry.name);
    entries.push_back(std::to_string(entry.kind) + " " + name.GetText());
    return true;
  });
  // A broken chain ends the walk early and would otherwise show up just as a shorter list.
  EXPECT_FALSE(walker.IsBroken());
  return entries;
}

std::vector<std::string> Procedures(CLSScriptModule& module) {
  ProcedureList list;
  EXPECT_TRUE(module.CollectProcedures(list).IsOk());
  std::vector<std::string> names;
  // Names come out in the order CollectProcedures lists them, which the expected lists rely on.
  for (const ProcedureRecord& record : list)
    names.push_back(module.GetProcedureName(record.identifier, record.containerIdentifier, record.flags).GetText());
  return names;
}

class CompiledModuleTest : public ScriptCompileTest {};

TEST_F(CompiledModuleTest, CompiledModulesLoadWithTheirSourceAndWriteBackUnchanged) {
  const std::string agent = "Sub Initialize\n  Call Work\nEnd Sub\nSub Work\nEnd Sub\n";
  const std::string globals = "Dim count As Integer\nSub Initialize\nEnd Sub\nSub Terminate\nEnd Sub\n";
  const struct {
    const char* name;
    Bytes code;
    bool prefixed;
    // In walk order, parents before children: TOTAL is followed by its own entries TOTAL and N.
    // The Set property of the library appears twice, once as partner of the Get and once through
    // the member chain, yet once among the procedures.
    std::vector<std::string> entries;
    std::vector<std::string> procedures;
  } kCases[] = {
      {"script library", CompileText("$ScriptLib", kLibrary, "$ScriptLib_O"), false,
       {"24 HELPERS", "26 sound.dll", "15 Chime", "7 TOTAL", "3 TOTAL", "3 N", "8 INITIALIZE", "11 ACCOUNT",
        "9 GET_ACCOUNT::VALUE", "3 VALUE", "9 SET_ACCOUNT::VALUE", "3 VALUE", "9 SET_ACCOUNT::VALUE", "3 VALUE"},
       {"TOTAL", "INITIALIZE", "GET_ACCOUNT::VALUE", "SET_ACCOUNT::VALUE"}},
      {"agent", CompileText("$AgentHScript", agent, "$AgentHScript_O"), false,
       {"8 INITIALIZE", "8 WORK"}, {"INITIALIZE", "WORK"}},
      {"agent action record", Compile("$AssistAction", TYPE_ACTION, ActionRecord(agent), "$AssistAction_Ex"), true,
       {"8 INITIALIZE", "8 WORK"}, {"INITIALIZE", "WORK"}},
      {"form globals", CompileText("$Script", globals, "$$Script_O"), false,
       {"3 COUNT", "8 INITIALIZE", "8 TERMINATE"}, {"INITIALIZE", "TERMINATE"}},
      {"accented procedure name", CompileText("$ScriptLib", "Sub Caf\x82\nEnd Sub\n", "$ScriptLib_O"), false,
       {"8 CAF\x82"}, {"CAF\x82"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    CLSScriptModule module;
    const CObjectCodeStatus status = module.Load(c.code.data(), static_cast<uint32_t>(c.code.size()));
    // An ASSERT leaves the whole test, so the cases after a module that fails to load are not run.
    ASSERT_TRUE(status.IsOk()) << status.Describe().GetText();
    EXPECT_EQ(module.GetPrefix() != nullptr, c.prefixed);
    EXPECT_EQ(module.GetHeaderData()[4], 3);
    EXPECT_EQ(Entries(module), c.entries);
    EXPECT_EQ(Procedures(module), c.procedures);
    // The stored word is the little-endian value in the first four header bytes.
    EXPECT_EQ(CheckWord(module), ReadLittleDword(module.GetHeaderData().data()));
    // Compares the complete module, including any prefix and padding byte.
    EXPECT_EQ(WriteBack(module), c.code);
  }
}

TEST_F(CompiledModuleTest, DamagedCopiesAreRefusedOrUnreadable) {
  const Bytes code = CompileText("$ScriptLib", kLibrary, "$ScriptLib_O");
  // Makes sure there is a real module to damage, so the loops below do not run on next to nothing.
  ASSERT_GT(code.size(), OBJECT_MIN_LENGTH);
  // Nothing is expected of the outcome: a copy may be refused or may load. One that loads has its
  // procedures, names and line numbers read, which must not go outside its data.
  auto take = [](const Bytes& damaged) {
    CLSScriptModule module;
    if (!module.Load(damaged.data(), static_cast<uint32_t>(damaged.size())).IsOk()) return;
    ProcedureList list;
    // The status is dropped on purpose, since a broken chain is an acceptable answer here; the
    // names of whatever was collected are still read.
    module.CollectProcedures(list);
    for (const ProcedureRecord& record : list) {
      const CKRVString name = module.GetProcedureName(record.identifier, record.containerIdentifier, record.flags);
      damage::Touch(name.GetText(), name.GetLength());
    }
    module.GetFunctionLineNumbers().FindLine(1);
  };
  damage::ForEachTruncation(code, take);
  damage::ForEachMutation(code, take);

  // A procedure chain made to come back to its start reads as unreadable.
  CLSScriptModule module;
  ASSERT_TRUE(module.Load(code.data(), static_cast<uint32_t>(code.size())).IsOk());
  // Byte 64 of the header is one of the chain heads listed in kSymbolRoots.
  const uint16_t first = module.GetHeader().GetWord(64);
  // The view writes into the module's own symbol table, so the changed link is part of what
  // WriteBack emits.
  CSymbolTableView view = module.GetSymbolView();
  // Starting at the head means a chain of one entry would be linked to itself, which is a loop as
  // well.
  uint16_t last = first, next = 0;
  while (view.GetNextIndex(last, &next) && next != 0) last = next;
  // Offset 4 is the next link of a procedure entry. With a chain A, B, 0 the last entry B now
  // leads back to A.
  ASSERT_TRUE(view.SetWord(last, 4, first));
  const Bytes looped = WriteBack(module);
  CLSScriptModule reloaded;
  // Loading still succeeds: the symbol table is not part of the check word, and the loop comes to
  // light only when the chain is walked.
  ASSERT_TRUE(reloaded.Load(looped.data(), static_cast<uint32_t>(looped.size())).IsOk());
  ProcedureList list;
  EXPECT_EQ(reloaded.CollectProcedures(list).GetFault(), ObjectCodeFault::kSymbolChainBroken);
  // The fault stays with the module after the call that found it.
  EXPECT_TRUE(reloaded.IsUnreadable());
}

// Each procedure's instructions as "opcode/opcode/...".
std::vector<std::string> Disassembly(CLSScriptModule& module) {
  ProcedureList list;
  EXPECT_TRUE(module.CollectProcedures(list).IsOk());
  std::vector<std::string> procedures;
  for (const ProcedureRecord& record : list) {
    OpcodeList code;
    // A failure here is reported but the loop goes on, so the later procedures still appear in the
    // result.
    EXPECT_TRUE(module.DisassembleProcedure(record.identifier, code));
    std::string text;
    // The slash goes before each code but the first, so codes 26, 41 and 27 give "26/41/27" and a
    // procedure without instructions gives an empty string.
    for (size_t i = 0; i < code.GetCount(); ++i) text += (i ? "/" : "") + std::to_string(code.At(i)->GetOpcode());
    procedures.push_back(text);
  }
  return procedures;
}

TEST_F(CompiledModuleTest, CompiledProceduresDisassemble) {
  const Bytes code = CompileText("$ScriptLib", kLibrary, "$ScriptLib_O");
  CLSScriptModule module;
  ASSERT_TRUE(module.Load(code.data(), static_cast<uint32_t>(code.size())).IsOk());
  // Per statement a line, its code (loads, calls, assignment, Print), then a separator;
  // the empty Set has no statement.
  EXPECT_EQ(Disassembly(module), (std::vector<std::string>{"26/98/41/134/35/165/27", "26/41/142/35/63/27", "26/98/134/165/27", ""}));
}

// Damaged byte code skips procedures (or reads them as they now decode), never reads
// outside the section.
TEST_F(CompiledModuleTest, DamagedByteCodeIsNeverReadPast) {
  const Bytes code = CompileText("$ScriptLib", kLibrary, "$ScriptLib_O");
  CLSScriptModule module;
  ASSERT_TRUE(module.Load(code.data(), static_cast<uint32_t>(code.size())).IsOk());
  // Collected while the module is intact; the symbol entries stay untouched and just the byte code
  // changes below.
  ProcedureList procedures;
  ASSERT_TRUE(module.CollectProcedures(procedures).IsOk());
  // This has to be a copy, because the section's own buffer is overwritten on each round while the
  // damaged versions are made from the original.
  const Bytes byteCode = module.GetByteCode().GetData();
  ASSERT_FALSE(byteCode.empty());
  size_t skipped = 0;
  auto take = [&](const Bytes& damaged) {
    // Swapped in after loading, so the damage reaches the disassembler directly instead of being
    // met by Load first.
    module.GetByteCode().GetData() = damaged;
    for (const ProcedureRecord& record : procedures) {
      OpcodeList list;
      if (!module.DisassembleProcedure(record.identifier, list)) ++skipped;
      // Instructions decoded before a failure are read too, since the list may hold some even when
      // the call answers false.
      for (size_t i = 0; i < list.GetCount(); ++i) damage::Touch(list.At(i), sizeof(COpCode));
    }
  };
  damage::ForEachTruncation(byteCode, take);
  damage::ForEachMutation(byteCode, take);
  // At least one damaged version must make a procedure fail, which shows that the damage does
  // reach the decoder.
  EXPECT_GT(skipped, 0u);
}

}  // namespace

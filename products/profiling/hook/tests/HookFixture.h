// The fixture of the hook's tests: the object-code reader's compile fixture (a fresh
// database with the suite's script front end), the object code the platform compiles, that
// code loaded into the reader, and the decoded shape of a procedure.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ScriptCompileTest.h"
#include "common/LSProfileApp.h"
#include "common/ProfileClock.h"
#include "fixture_notes.h"
#include "hook/ModuleSerializer.h"
#include "objectcode/module/ScriptModule.h"
#include "rivov/rivov.h"

namespace hook_test {

using Bytes = std::vector<uint8_t>;

// A clock the instrumentation never reads.
class StillClock : public IProfileClock {
 public:
  int64_t Now() override { return 0; }
  int64_t TicksPerSecond() override { return 1000; }
};

inline std::unique_ptr<CLSProfileApp> MakeProfile() {
  return std::make_unique<CLSProfileApp>("nhksamrel", "", 0, std::make_unique<StillClock>());
}

// Loads `code` into a fresh module; a failed load fails the test.
inline std::unique_ptr<CLSScriptModule> LoadModule(const Bytes& code, uint32_t noteId = 0) {
  auto module = std::make_unique<CLSScriptModule>();
  const CObjectCodeStatus status = module->Load(code.data(), static_cast<uint32_t>(code.size()));
  EXPECT_TRUE(status.IsOk()) << status.Describe().GetText();
  module->SetOrigin(CKRVString("fixture"), CKRVString("Fixture"), noteId, 0);
  return module;
}

// Serialises and loads again: what the platform would load from the written item.
inline std::unique_ptr<CLSScriptModule> Reloaded(CLSScriptModule& module) {
  return LoadModule(SerializeModule(module), module.GetNoteId());
}

// The procedure named `name` (as the module formats it), from the reader's list.
inline ProcedureRecord FindProcedure(CLSScriptModule& module, const std::string& name) {
  ProcedureList list;
  ProcedureCollector collector(module, CKRVString(), list, 0xFF);
  const CSymbolTableView view = module.GetSymbolView();
  SymbolWalker walker(view);
  walker.WalkAll(module.GetHeader(), [&](const SymbolVisit& entry) { return collector.Visit(entry); });
  for (const ProcedureRecord& record : list)
    if (module.GetProcedureName(record.identifier, record.containerIdentifier, record.flags).GetText() == name)
      return record;
  ADD_FAILURE() << "no procedure " << name;
  return {};
}

// A procedure's code as "opcode:operand" words (no operand for instructions without one).
inline std::vector<std::string> Shape(CLSScriptModule& module, uint32_t procedure) {
  OpcodeList ops;
  EXPECT_TRUE(module.DisassembleProcedure(procedure, ops));
  std::vector<std::string> shape;
  for (size_t i = 0; i < ops.GetCount(); ++i) {
    const COpCode& op = *ops.At(i);
    std::string text = std::to_string(op.GetOpcode());
    if (op.GetOperandCount()) text += ":" + std::to_string(op.GetOperand(0) & 0xFFFF);
    if (op.GetRow().traits & OPCODE_BRANCHES) text += ":" + std::to_string(op.GetDisplacement());
    shape.push_back(text);
  }
  return shape;
}

class HookTest : public objectcode_test::ScriptCompileTest {
 protected:
  Bytes CompileLibrary(const std::string& source) { return CompileText("$ScriptLib", source, "$ScriptLib_O"); }
};

}  // namespace hook_test

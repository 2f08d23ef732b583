// Disassembling one procedure: where its code starts, the decoding loop and the pass.
#include "objectcode/code/ControlStructures.h"
#include "objectcode/code/IllegalArgumentException.h"
#include "objectcode/code/OpcodeReader.h"
#include "objectcode/module/ScriptModule.h"

namespace {

// Where the procedure's code starts: the field at SYMBOL_FIELD_START, but 0 for a procedure
// whose body lies in another module.
uint32_t StartOffset(CLSScriptModule& module, uint32_t procedure) {
  const CSymbolTableView view = module.GetSymbolView();
  uint16_t kind = 0, flags = 0;
  uint32_t start = 0;
  if (!view.GetKind(procedure, &kind) || !view.Word(procedure, SYMBOL_FIELD_FLAGS, &flags) ||
      !view.Dword(procedure, SYMBOL_FIELD_START, &start))
    throw CIllegalArgumentException::Formatted("Procedure entry 0x%X outside the symbol table", procedure);
  const bool foreign = kind != SYMBOL_USED_MODULE && kind != SYMBOL_LIBRARY_REFERENCE && (flags & SYMBOL_FLAG_FOREIGN);
  return foreign ? 0 : start;
}

}  // namespace

void CByteCode::Disassemble(uint32_t procedure, CLSScriptModule& module, OpcodeList& list) const {
  OpcodeReader reader(*this, StartOffset(module, procedure));
  for (;;) {
    std::unique_ptr<COpCode> op = reader.ReadNext();
    if (op->GetOpcode() == OPCODE_END_SUB) break;
    list.Append(std::move(op));
  }
  MarkControlStructures(procedure, module, list);
}

void CByteCode::MarkControlStructures(uint32_t procedure, CLSScriptModule& module, OpcodeList& list) {
  ControlStructureMarker(module, procedure, list).Mark();
}

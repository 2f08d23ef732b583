// Line calls in front of a procedure's statements, with its jumps relocated; a procedure
// is either instrumented whole or left as it was.
#include <algorithm>

#include "common/SamrelMessageIds.h"
#include "hook/CodeSequence.h"
#include "hook/JumpRelocator.h"
#include "hook/ModuleInstrumenter.h"
#include "hook/ModuleLayout.h"
#include "hook/ModuleSections.h"

namespace {

// Opcodes after a line marker that keep a line call from going in front of it.
constexpr int kNoCallBefore[] = {58, 57, 56, 11, 52, 53, 54, 55, 15, 60, 59};
// The line event, and the key of the
// line-number table a class procedure's base line comes from.
constexpr uint16_t kLineEvent = 3;
constexpr uint16_t kClassLineKey = 0;
// How many source lines a class procedure's scan looks for; the offset of a module
// procedure's base line from its first statement when the table does not name it.
constexpr int kClassLinesScanned = 2;
constexpr int32_t kFirstStatementOffset = 2;

const OpLine* LineAt(const OpcodeList& ops, size_t index) {
  const COpCode* op = ops.At(index);
  return op->GetOpcode() == OPCODE_LINE ? static_cast<const OpLine*>(op) : nullptr;
}

}  // namespace

bool CanInsertAfterLine(size_t index, const OpcodeList& ops) {
  if (index + 2 >= ops.GetCount()) return false;
  const OpLine* line = LineAt(ops, index);
  if (!line || line->GetLine() == NO_SOURCE_LINE || line->GetFlag() != 0) return false;
  if (LineAt(ops, index + 1) || LineAt(ops, index + 2)) return false;
  return std::find(std::begin(kNoCallBefore), std::end(kNoCallBefore), ops.At(index + 1)->GetOpcode()) ==
         std::end(kNoCallBefore);
}

uint32_t CModuleInstrumenter::BaseLine(const ProcedureRecord& procedure, const OpcodeList& ops, int32_t* base) {
  CFunctionLineNumbers& lines = m_editor.GetModule().GetFunctionLineNumbers();
  if (procedure.containerIdentifier != 0) {
    int seen = 0;
    for (size_t i = 0; i < ops.GetCount() && seen < kClassLinesScanned; ++i)
      if (const OpLine* line = LineAt(ops, i); line && line->GetLine() != NO_SOURCE_LINE) ++seen;
    if (seen == 0) return MSG_SAMREL_NO_LINES;
    *base = 1 + std::max(lines.FindLine(kClassLineKey), 0);
    return 0;
  }
  const int32_t header = lines.FindLine(static_cast<uint16_t>(procedure.nameIdentifier));
  if (header >= 0) {
    *base = header + 1;
    return 0;
  }
  for (size_t i = 0; i < ops.GetCount(); ++i)
    if (CanInsertAfterLine(i, ops)) {
      *base = static_cast<int32_t>(LineAt(ops, i)->GetLine()) - kFirstStatementOffset;
      break;
    }
  return 0;
}

OpcodeList CModuleInstrumenter::LineCall(const ProcedureRecord& procedure, uint16_t relativeLine) {
  OpcodeList call;
  AppendOp(AppendOp(call, OP_LINE, NO_SOURCE_LINE), OP_LOAD_PROC, static_cast<uint16_t>(m_profile.lineTimerId));
  AppendIdentity(call, static_cast<uint16_t>(procedure.identifier));
  AppendOp(AppendOp(call, OP_INTEGER, kLineEvent), OP_INTEGER, relativeLine);
  AppendOp(AppendOp(call, OP_CALL_PROC), OP_STMT_SEP);
  return call;
}

uint32_t CModuleInstrumenter::InstrumentLines(const ProcedureRecord& procedure) {
  CLSScriptModule& module = m_editor.GetModule();
  const CKRVString name = ProcedureName(procedure);
  if (m_profile.lineTimerId <= 0) return Fail(MSG_SAMREL_NO_DECLARATIONS, module.GetName());
  OpcodeList ops;
  if (m_editor.IsDamaged() || !module.DisassembleProcedure(procedure.identifier, ops))
    return Fail(MSG_SAMREL_FUNCTION_NOT_LOADED, name);
  int32_t base = 0;
  if (const uint32_t status = BaseLine(procedure, ops, &base)) return Fail(status, name);

  ModuleSections saved(module);
  const std::vector<uint8_t> original = module.GetByteCode().GetData();
  JumpRelocator relocator;
  uint32_t inserted = 0;
  for (size_t i = 0; i < ops.GetCount(); ++i) {
    const COpCode& op = *ops.At(i);
    relocator.Record(op.GetOffset(), inserted);
    if (!CanInsertAfterLine(i, ops)) continue;
    const int32_t relative = static_cast<int32_t>(LineAt(ops, i)->GetLine()) - base + 1;
    const uint32_t added =
        m_editor.InsertCode(int64_t{op.GetOffset()} + inserted, LineCall(procedure, static_cast<uint16_t>(relative)));
    if (!added) break;
    inserted += added;
  }
  if (!ops.IsEmpty()) {  // the procedure's end, where exits jump
    const COpCode& last = *ops.At(ops.GetCount() - 1);
    relocator.Record(last.GetOffset() + last.GetLength(), inserted);
  }
  const uint32_t start = m_editor.SymbolLinkAtOffset(procedure.identifier);
  if (m_editor.IsDamaged()) {
    saved.Restore();
    return Fail(MSG_SAMREL_FUNCTION_NOT_LOADED, name);
  }
  if (!relocator.Relocate(ops, original, module.GetByteCode().GetData()) ||
      (inserted && !m_editor.MoveCodeAfter(start, inserted))) {
    saved.Restore();
    return Fail(MSG_SAMREL_JUMP_TOO_BIG, name);
  }
  return 0;
}

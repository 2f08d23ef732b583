// Instructions made from their table rows.
#include "hook/CodeSequence.h"

#include <cstring>
#include <memory>

#include "objectcode/code/OpcodeTable.h"

namespace {

std::unique_ptr<COpCode> Make(uint8_t opcode) {
  // The opcode must have a row in the table, as the result is used at once.
  const OpcodeRow& row = *FindOpcodeRow(opcode);
  if (row.model == OpModel::kLine) return std::make_unique<OpLine>(row);
  if (row.model == OpModel::kMarked) return std::make_unique<OpMarked>(row);
  return std::make_unique<COpCode>(row);
}

}  // namespace

OpcodeList& AppendOp(OpcodeList& list, uint8_t opcode) {
  list.Append(Make(opcode));
  return list;
}

OpcodeList& AppendOp(OpcodeList& list, uint8_t opcode, uint16_t operand) {
  std::unique_ptr<COpCode> op = Make(opcode);
  // The row's layout decides where the operand goes; as a displacement it is signed, so 0xFFFE
  // becomes -2.
  if (std::strchr(op->GetRow().layout, LAYOUT_DISPLACEMENT))
    op->SetDisplacement(static_cast<int16_t>(operand));
  else
    op->AddOperand(operand);
  // The instruction is handed over here, so its operand must be set before.
  list.Append(std::move(op));
  return list;
}

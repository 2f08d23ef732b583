// Branch arithmetic and writing an instruction back, from its row of the opcode table.
#include "objectcode/code/OpCode.h"

#include <algorithm>

// Code that compares opcodes sees this reported value; GetReadOpcode gives the byte as read.
int COpCode::GetOpcode() const {
  return (m_row.traits & OPCODE_REPORTS_NEXT) ? m_row.opcode + 1 : m_row.opcode;
}

void COpCode::SetPlace(uint32_t offset, uint32_t length) {
  m_offset = offset;
  m_length = length;
}

int COpCode::GetBranchLength() const {
  return (m_row.traits & OPCODE_BRANCHES) ? static_cast<int>(m_length) : -1;
}

// At offset 16 with length 3 and displacement -5 the target is 14. The sum is 64 bits wide, so a
// target before the start stays negative instead of wrapping to a large offset.
int64_t COpCode::GetTarget() const {
  return static_cast<int64_t>(m_offset) + GetBranchLength() + m_displacement;
}

void COpCode::AddOperand(uint32_t value) {
  if (m_operandCount < OPCODE_OPERANDS_MAX) m_operands[m_operandCount++] = value;
}

// Words go out low byte first, and the displacement does not use up an operand. The buffer only
// grows, so bytes behind the instruction stay.
uint32_t COpCode::Encode(std::vector<uint8_t>& buffer, uint32_t position) const {
  if (!(m_row.traits & OPCODE_ENCODES)) return 0;
  std::vector<uint8_t> bytes{static_cast<uint8_t>(GetOpcode())};
  uint32_t operand = 0;
  for (const char* letter = m_row.layout; *letter; ++letter) {
    const bool wide = *letter != LAYOUT_BYTE && *letter != LAYOUT_SIGNED_BYTE;
    const uint32_t value = *letter == LAYOUT_DISPLACEMENT ? static_cast<uint32_t>(m_displacement)
                                                          : GetOperand(operand++);
    bytes.push_back(static_cast<uint8_t>(value));
    if (wide) bytes.push_back(static_cast<uint8_t>(value >> 8));
  }
  if (buffer.size() < position + bytes.size()) buffer.resize(position + bytes.size());
  std::copy(bytes.begin(), bytes.end(), buffer.begin() + position);
  return static_cast<uint32_t>(bytes.size());
}

void OpJmp::SetCases(std::vector<COpCode*> cases, uint32_t value) {
  m_cases = std::move(cases);
  m_casesValue = value;
  // Must equal JUMP_CASES, which the control-structure pass tests for.
  m_kind = 8;
}

// Inserting before the first entry not below the offset keeps the list sorted whatever the call
// order: 7 goes between 4 and 9.
void OpLine::AddText(uint32_t offset, const CKRVString& text) {
  const auto at = std::find_if(m_texts.begin(), m_texts.end(),
                               [&](const auto& entry) { return entry.first >= offset; });
  m_texts.emplace(at, offset, text);
}

// COpCode: one decoded instruction of a procedure's byte code, made from its row of the
// opcode table, with its operands as read; and the instruction families that carry the
// annotations of the control-structure pass (markers, jump kinds, line texts).
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "core/string/KRVString.h"
#include "objectcode/code/OpcodeTable.h"

// Room for the operands of the widest layout.
enum : uint32_t { OPCODE_OPERANDS_MAX = 3 };

class COpCode {
 public:
  explicit COpCode(const OpcodeRow& row) : m_row(row) {}
  virtual ~COpCode() = default;
  COpCode(const COpCode&) = delete;
  COpCode& operator=(const COpCode&) = delete;

  // What the instruction is: the opcode it reports (146 reports 147), the byte it was
  // read from, and its class.
  int GetOpcode() const;
  uint8_t GetReadOpcode() const { return m_row.opcode; }
  const char* GetClassName() const { return m_row.name; }
  const OpcodeRow& GetRow() const { return m_row; }

  // Where it lies: the offset of its opcode byte and its length as read.
  uint32_t GetOffset() const { return m_offset; }
  uint32_t GetLength() const { return m_length; }
  void SetPlace(uint32_t offset, uint32_t length);

  // Branch arithmetic: the length branches count from, -1 for instructions that do not
  // branch; the target is offset + branch length + displacement.
  int GetBranchLength() const;
  int32_t GetDisplacement() const { return m_displacement; }
  int64_t GetTarget() const;

  // Operands in layout order, the targets of a computed jump, and the flags set by the row
  // or by a consumed pop byte.
  uint32_t GetOperand(uint32_t index) const { return index < m_operandCount ? m_operands[index] : 0; }
  uint32_t GetOperandCount() const { return m_operandCount; }
  const std::vector<uint16_t>& GetTargets() const { return m_targets; }
  bool GetFirstFlag() const { return m_firstFlag; }
  bool GetSecondFlag() const { return m_secondFlag; }

  // Writes the instruction at buffer[position] (grown as needed): the bytes written, 0 for
  // an instruction that does not write itself back.
  uint32_t Encode(std::vector<uint8_t>& buffer, uint32_t position) const;

  // Filled by the reader.
  void AddOperand(uint32_t value);
  void SetDisplacement(int32_t displacement) { m_displacement = displacement; }
  void AddTarget(uint16_t target) { m_targets.push_back(target); }
  void SetFirstFlag() { m_firstFlag = true; }
  void SetSecondFlag() { m_secondFlag = true; }

 private:
  const OpcodeRow& m_row;
  uint32_t m_offset = 0;
  uint32_t m_length = 0;
  int32_t m_displacement = 0;
  uint32_t m_operands[OPCODE_OPERANDS_MAX] = {};
  uint32_t m_operandCount = 0;
  std::vector<uint16_t> m_targets;
  bool m_firstFlag = false;
  bool m_secondFlag = false;
};

// OpJZ, OpJNZ, OpStmtSep and OpPop: a marker the control-structure pass sets.
class OpMarked : public COpCode {
 public:
  using COpCode::COpCode;
  uint32_t GetMarker() const { return m_marker; }
  void SetMarker(uint32_t marker) { m_marker = marker; }

 private:
  uint32_t m_marker = 0;
};

// OpJmp: what the pass found the jump to be (a kind), and for a case dispatch its cases.
class OpJmp : public COpCode {
 public:
  using COpCode::COpCode;
  uint32_t GetKind() const { return m_kind; }
  void SetKind(uint32_t kind) { m_kind = kind; }
  // The instructions of the cases (owned by the procedure's list), the value stored with
  // them; kind 8.
  void SetCases(std::vector<COpCode*> cases, uint32_t value);
  const std::vector<COpCode*>& GetCases() const { return m_cases; }
  uint32_t GetCasesValue() const { return m_casesValue; }

 private:
  uint32_t m_kind = 0;
  uint32_t m_casesValue = 0;
  std::vector<COpCode*> m_cases;
};

// OpLongJmp: a jump through the jump table; its operand is the table index.
class OpLongJmp : public OpJmp {
 public:
  using OpJmp::OpJmp;
  uint32_t GetJumpTableIndex() const { return GetOperand(0); }
};

// OpLine: the source line of the statements that follow, a flag byte, and the texts of the
// statements ending there, sorted by the offset they were found at.
class OpLine : public COpCode {
 public:
  using COpCode::COpCode;
  uint32_t GetLine() const { return GetOperand(0); }
  uint8_t GetFlag() const { return m_flag; }
  void SetFlag(uint8_t flag) { m_flag = flag; }
  void AddText(uint32_t offset, const CKRVString& text);
  const std::vector<std::pair<uint32_t, CKRVString>>& GetTexts() const { return m_texts; }

 private:
  uint8_t m_flag = 0;
  std::vector<std::pair<uint32_t, CKRVString>> m_texts;
};

// A binary operator: its text and precedence (higher binds tighter).
class OpBinaryOperator : public COpCode {
 public:
  using COpCode::COpCode;
  const char* GetText() const { return GetRow().text; }
  uint8_t GetPrecedence() const { return GetRow().precedence; }
};

// OpcodeReader: the instruction factory. Reads one instruction at a time from a byte code
// section, every byte measured first, and makes the object of the instruction's class.
#pragma once
#include <cstdint>
#include <memory>

#include "objectcode/code/OpCode.h"
#include "objectcode/stream/CheckedBytes.h"

class CByteCode;

class OpcodeReader {
 public:
  OpcodeReader(const CByteCode& code, uint32_t position);

  // The instruction at the position, which moves past it. Throws CIllegalArgumentException
  // for an unknown opcode, a refused builtin code, or bytes past the end of the byte code.
  std::unique_ptr<COpCode> ReadNext();

  uint32_t GetPosition() const { return m_position; }
  // The source line of the last line instruction read, 0 before the first.
  uint32_t GetLine() const { return m_line; }

 private:
  static std::unique_ptr<COpCode> Make(const OpcodeRow& row);
  void ReadOperand(char letter, COpCode& op);
  void ReadFileBuiltin(COpCode& op);
  void ReadBuiltin(COpCode& op);
  void ReadTargets(COpCode& op);
  uint8_t Byte();
  uint16_t Word();

  CKRVCheckedBytes m_bytes;
  uint32_t m_position;
  uint32_t m_line = 0;
};

// Decoding one instruction after its row's layout.
#include "objectcode/code/OpcodeReader.h"

#include <algorithm>

#include "objectcode/code/IllegalArgumentException.h"
#include "objectcode/sections/PlainSections.h"

namespace {

// Both ends of a range are accepted.
bool IsAcceptedBuiltin(uint8_t code) {
  return std::any_of(std::begin(kAcceptedBuiltins), std::end(kAcceptedBuiltins),
                     [&](const BuiltinRange& range) { return code >= range.first && code <= range.last; });
}

}  // namespace

// The position is not checked here; one past the end makes the first ReadNext throw.
OpcodeReader::OpcodeReader(const CByteCode& code, uint32_t position)
    : m_bytes(code.GetData().data(), static_cast<uint32_t>(code.GetData().size())), m_position(position) {}

// Reads one instruction and leaves m_position at the next. After a throw the position stays
// wherever decoding stopped, so the reader cannot simply carry on.
std::unique_ptr<COpCode> OpcodeReader::ReadNext() {
  const uint32_t start = m_position;
  const uint8_t opcode = Byte();
  const OpcodeRow* row = FindOpcodeRow(opcode);
  if (!row)
    throw CIllegalArgumentException::Formatted("Unknown opcode: 0x%.4X on line %d (offset: %X)", opcode,
                                               static_cast<int>(m_line), start);
  std::unique_ptr<COpCode> op = Make(*row);
  if (row->traits & OPCODE_FIRST_FLAG) op->SetFirstFlag();
  if (row->traits & OPCODE_SECOND_FLAG) op->SetSecondFlag();
  for (const char* letter = row->layout; *letter; ++letter) ReadOperand(*letter, *op);
  // The length is known only after all operands are read, and it includes skipped bytes and a
  // consumed pop.
  op->SetPlace(start, m_position - start);
  return op;
}

// The class made here must match the model, since the control-structure pass casts by the model
// alone.
std::unique_ptr<COpCode> OpcodeReader::Make(const OpcodeRow& row) {
  switch (row.model) {
    case OpModel::kMarked: return std::make_unique<OpMarked>(row);
    case OpModel::kJump: return std::make_unique<OpJmp>(row);
    case OpModel::kLongJump: return std::make_unique<OpLongJmp>(row);
    case OpModel::kLine: return std::make_unique<OpLine>(row);
    case OpModel::kBinary: return std::make_unique<OpBinaryOperator>(row);
    case OpModel::kPlain: break;
  }
  return std::make_unique<COpCode>(row);
}

void OpcodeReader::ReadOperand(char letter, COpCode& op) {
  switch (letter) {
    case LAYOUT_WORD: op.AddOperand(Word()); return;
    // Sign extension keeps negatives intact: 0xFFFE is stored as 0xFFFFFFFE, which is -2 when read
    // as int32_t.
    case LAYOUT_SIGNED_WORD: op.AddOperand(static_cast<uint32_t>(static_cast<int16_t>(Word()))); return;
    case LAYOUT_BYTE: op.AddOperand(Byte()); return;
    case LAYOUT_SIGNED_BYTE: op.AddOperand(static_cast<uint32_t>(static_cast<int8_t>(Byte()))); return;
    case LAYOUT_DISPLACEMENT: op.SetDisplacement(static_cast<int16_t>(Word())); return;
    // The line is also remembered for the messages of later failures.
    case LAYOUT_LINE: m_line = Word(); op.AddOperand(m_line); return;
    case LAYOUT_TARGETS: ReadTargets(op); return;
    case LAYOUT_FILE_BUILTIN: ReadFileBuiltin(op); return;
    case LAYOUT_BUILTIN: ReadBuiltin(op); return;
    case LAYOUT_POP: {
      const uint8_t* next = nullptr;
      // Only peeks, so the end of the code is no error here. A consumed pop becomes the first flag
      // and never appears in the list as an instruction of its own.
      if (m_bytes.Span(m_position, 1, &next) && *next == OPCODE_POP) {
        ++m_position;
        op.SetFirstFlag();
      }
      return;
    }
    default:  // '1' to '4': bytes skipped
      // The digit is the number of bytes to skip: '3' runs through '1', '2' and '3'.
      for (char skipped = '1'; skipped <= letter; ++skipped) Byte();
  }
}

// Yields one operand, or two for the codes that carry a further byte.
void OpcodeReader::ReadFileBuiltin(COpCode& op) {
  const uint8_t code = Byte();
  if (code > FILE_BUILTIN_MAX)
    throw CIllegalArgumentException::Formatted("Unrecognized File builtin 0x%.4X on line %d", code,
                                               static_cast<int>(m_line));
  op.AddOperand(code);
  if (std::find(std::begin(kFileBuiltinsWithByte), std::end(kFileBuiltinsWithByte), code) !=
      std::end(kFileBuiltinsWithByte))
    op.AddOperand(Byte());
}

void OpcodeReader::ReadBuiltin(COpCode& op) {
  const uint8_t code = Byte();
  if (!IsAcceptedBuiltin(code))
    throw CIllegalArgumentException::Formatted("Unrecognized builtin 0x%.4X on line %d\n", code,
                                               static_cast<int>(m_line));
  op.AddOperand(code);
}

// The count is operand 0 and the targets are kept apart; a count of 0 leaves them empty.
void OpcodeReader::ReadTargets(COpCode& op) {
  const uint8_t count = Byte();
  op.AddOperand(count);
  for (uint8_t i = 0; i < count; ++i) op.AddTarget(Word());
}

// All reads of operand bytes end up here, so this check bounds them; the position moves only after
// it passes.
uint8_t OpcodeReader::Byte() {
  const uint8_t* span = nullptr;
  if (!m_bytes.Span(m_position, 1, &span))
    throw CIllegalArgumentException::Formatted("Instruction past the end of the byte code on line %d (offset: %X)",
                                               static_cast<int>(m_line), m_position);
  ++m_position;
  return *span;
}

uint16_t OpcodeReader::Word() {
  // The low byte is read in its own statement because the order of two calls within one expression
  // is not fixed; 0x34 then 0x12 gives 0x1234.
  const uint8_t low = Byte();
  return static_cast<uint16_t>(low | (Byte() << 8));
}

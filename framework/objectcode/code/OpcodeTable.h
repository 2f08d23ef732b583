// The opcode table of compiled RivovScript byte code: one row per known opcode naming the
// instruction's class, its operand layout and what it can do. The reader, the branch
// arithmetic and the encoder are all driven by these rows.
#pragma once
#include <cstdint>
#include <span>

// The object an instruction becomes.
enum class OpModel : uint8_t {
  kPlain,     // operands only
  kMarked,    // conditional jumps, statement separators and pops: a marker besides
  kJump,      // OpJmp: a kind and the cases of a dispatch
  kLongJump,  // OpLongJmp: a jump through the jump table
  kLine,      // OpLine: the source line, a flag byte and texts
  kBinary,    // a binary operator with its text and precedence
};

// What a row's instruction can do besides being read.
enum : uint8_t {
  OPCODE_BRANCHES = 0x01,      // branch arithmetic uses its length
  OPCODE_ENCODES = 0x02,       // writes itself back
  OPCODE_FIRST_FLAG = 0x04,    // made with its first flag set
  OPCODE_SECOND_FLAG = 0x08,   // made with its second flag set
  OPCODE_REPORTS_NEXT = 0x10,  // reports the next opcode (the twin of a class's main opcode)
};

// Operand layout letters, read in order after the opcode byte.
enum : char {
  LAYOUT_WORD = 'w',          // unsigned 16-bit operand
  LAYOUT_SIGNED_WORD = 's',   // signed 16-bit operand
  LAYOUT_BYTE = 'b',          // unsigned byte operand
  LAYOUT_SIGNED_BYTE = 'c',   // signed byte operand
  LAYOUT_DISPLACEMENT = 'd',  // signed 16-bit branch displacement
  LAYOUT_LINE = 'L',          // source line; becomes the reader's current line
  LAYOUT_TARGETS = 'n',       // a count byte and that many 16-bit targets
  LAYOUT_FILE_BUILTIN = 'F',  // file builtin code, one more byte for some codes
  LAYOUT_BUILTIN = 'B',       // builtin code
  LAYOUT_POP = 'P',           // a following pop byte is consumed and flagged
  // '1' to '4': that many bytes skipped.
};

struct OpcodeRow {
  uint8_t opcode;
  const char* name;    // the instruction's class
  const char* layout;  // layout letters
  OpModel model;
  uint8_t traits;
  const char* text = nullptr;  // binary operators: the operator
  uint8_t precedence = 0;      // binary operators: higher binds tighter
};

// Every known opcode in ascending order; the row of `opcode`, or null when it is unknown.
std::span<const OpcodeRow> OpcodeRows();
const OpcodeRow* FindOpcodeRow(uint8_t opcode);

// Builtin codes: the file builtins that take one more byte and the largest one; the
// ranges of builtin codes that are accepted.
inline constexpr uint8_t kFileBuiltinsWithByte[] = {3, 4, 5, 19};
enum : uint8_t { FILE_BUILTIN_MAX = 37 };
struct BuiltinRange {
  uint8_t first;
  uint8_t last;
};
inline constexpr BuiltinRange kAcceptedBuiltins[] = {{0, 90}, {94, 95}, {112, 123}, {126, 131}, {163, 174}};

// Opcodes the disassembly and the control-structure pass look for.
enum : int {
  OPCODE_LINE = 26,
  OPCODE_STATEMENT_SEPARATOR = 27,
  OPCODE_END_SUB = 29,
  OPCODE_POP = 49,
  OPCODE_DUP = 50,
  OPCODE_NEXT = 54,
  OPCODE_NEXT_FOR_ALL = 55,
  OPCODE_JZ = 56,
  OPCODE_JNZ = 57,
};

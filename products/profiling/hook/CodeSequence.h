// Building the instruction lists the hook inserts into procedures: each instruction made
// from its row of the reader's opcode table, so the reader's encoders write it.
#pragma once
#include <cstdint>

#include "objectcode/code/OpcodeList.h"

// Opcodes of the injected code, as the opcode table numbers them.
enum : uint8_t {
  OP_LINE = 26,
  OP_STMT_SEP = 27,
  OP_END_SUB = 29,
  OP_CALL_PROC = 35,
  OP_LOAD_PROC = 41,
  OP_LOAD_CTOR = 42,
  OP_JZ = 56,
  OP_TLOAD_OBJ = 72,
  OP_PLOAD_OBJ = 73,
  OP_TLOAD_OBJ_PTR = 92,
  OP_LLOAD_OBJ_PTR = 94,
  OP_INTEGER = 144,
  OP_ASSIGN = 165,
  OP_SET = 166,
  OP_EQUAL = 178,
};

// Appends one instruction; one with a displacement takes `operand` as it. Answers the list.
OpcodeList& AppendOp(OpcodeList& list, uint8_t opcode);
OpcodeList& AppendOp(OpcodeList& list, uint8_t opcode, uint16_t operand);

// The formula compiler: formula text to the compiled layout, one record per statement
// (assignments to temporaries, fields and environment variables, comments, and the
// value statement as the main or a named column record).
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "rivov/types.h"

namespace rivov::formula {

// Expressions nest at most this deep: the statement's expression is level 1, and each
// operand to the right of an operator, operand of a unary operator, argument, conditional
// part and subscript one level deeper; parentheses add no level. The decompiler refuses
// deeper code, so every text it prints compiles again.
inline constexpr int kMaxNesting = 200;

struct CompileError {
  STATUS detail = NOERROR;  // the finer status behind 1281
  uint16_t offset = 0;      // bytes of the bad token in the source
  uint16_t length = 0;
};

// Compiles `source`; with a `column` name the value statement becomes that column.
// Answers 0, 1281 (with `error` set) or STATUS_FORMULA_TOO_LONG.
STATUS CompileFormula(std::string_view source, std::string_view column,
                      std::vector<uint8_t>* formula, CompileError* error);

}  // namespace rivov::formula

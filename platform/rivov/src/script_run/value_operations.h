// The language's operations on values: conversions to each data type, text of values,
// arithmetic with the promotion of Integer to Long to Double, comparison of numbers and
// strings, logical operators, and Like. A value that does not fit throws RunError.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "script_run/run_error.h"
#include "script_run/script_value.h"

namespace rivov::script {

bool IsNumeric(const Value& value);
double ToDouble(const Value& value);
int64_t ToInteger(const Value& value, int64_t low, int64_t high);  // rounded half to even; Overflow outside
bool ToBoolean(const Value& value);
// A string's own text (its bytes shared), any other value's as the language writes it.
ScriptString ToText(const Value& value);
// A string's number, when it holds one (spaces around it allowed, &H and &O forms too).
bool ParseNumber(const std::string& text, Value* number);

// The value converted to a declared type (arrays and objects are checked, not converted).
Value Convert(const Value& value, DataType type);
// The default value of a declared type.
Value DefaultOf(DataType type);

// A binary operator by its opcode; a unary one (kOpUMinus, kOpNot).
Value Binary(uint8_t opcode, const Value& left, const Value& right);
Value Unary(uint8_t opcode, const Value& operand);

// Like's pattern: * ? # [list] [!list].
bool MatchesLike(std::string_view text, std::string_view pattern);

[[noreturn]] void ThrowRunError(int32_t number);

}  // namespace rivov::script

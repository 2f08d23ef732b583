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

inline bool IsNumeric(const Value& value) {
  switch (value.kind) {
    case Value::Kind::kEmpty:
    case Value::Kind::kInteger:
    case Value::Kind::kLong:
    case Value::Kind::kSingle:
    case Value::Kind::kDouble:
    case Value::Kind::kCurrency:
    case Value::Kind::kBoolean: return true;
    default: return false;
  }
}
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

// -1, 0 or 1 for two numbers (Empty, Boolean and the numeric kinds) as the comparison
// operators order them: whole numbers exactly, others as doubles.
inline int CompareNumbers(const Value& left, const Value& right) {
  auto whole = [](Value::Kind kind) { return kind <= Value::Kind::kLong || kind == Value::Kind::kBoolean; };
  if (whole(left.kind) && whole(right.kind)) return left.integer < right.integer ? -1 : left.integer > right.integer;
  auto real = [&](const Value& value) { return whole(value.kind) ? static_cast<double>(value.integer) : value.real; };
  const double x = real(left), y = real(right);
  return x < y ? -1 : x > y;
}

// A binary operator by its opcode; a unary one (kOpUMinus, kOpNot).
Value Binary(uint8_t opcode, const Value& left, const Value& right);
Value Unary(uint8_t opcode, const Value& operand);

// Like's pattern: * ? # [list] [!list].
bool MatchesLike(std::string_view text, std::string_view pattern);

[[noreturn]] void ThrowRunError(int32_t number);

}  // namespace rivov::script

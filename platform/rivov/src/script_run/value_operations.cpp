// Conversions, arithmetic and comparison.
#include "script_run/value_operations.h"

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "script/object_code.h"

namespace rivov::script {

void ThrowRunError(int32_t number) { throw RunError{number, RunErrorText(number)}; }

namespace {

using Kind = Value::Kind;

// Empty counts as integral because its `integer` field stays 0, so arithmetic can read that field
// directly for all four kinds.
bool IsIntegral(Kind kind) {
  return kind == Kind::kEmpty || kind == Kind::kInteger || kind == Kind::kLong || kind == Kind::kBoolean;
}

// An integral result in the narrowest of Integer and Long at least as wide as `kind`,
// Double past both.
Value IntegralResult(int64_t value, Kind kind) {
  // A Long never narrows back: Integer 32767 + 1 gives Long 32768, but Long 5 - 3 stays Long 2.
  // Long 2147483647 + 1 leaves 32 bits and becomes a Double.
  if (kind != Kind::kLong && value >= -32768 && value <= 32767) return Value::Integer(value);
  if (value >= INT32_MIN && value <= INT32_MAX) return Value::Long(value);
  return Value::Double(static_cast<double>(value));
}

// Empty and Boolean rank as Integer here, so True + True is Integer -2.
Kind Wider(Kind a, Kind b) { return a == Kind::kLong || b == Kind::kLong ? Kind::kLong : Kind::kInteger; }

// The operand of arithmetic: a string that holds a number counts as that number.
Value Numeric(const Value& value) {
  // The string's own form decides the kind that follows: "12" becomes an Integer, "1.5" a Double.
  // Text that does not parse raises a type mismatch instead of counting as 0.
  if (value.kind == Kind::kString) {
    Value number;
    if (!ParseNumber(value.text.str(), &number)) ThrowRunError(kErrorTypeMismatch);
    return number;
  }
  if (!IsNumeric(value)) ThrowRunError(kErrorTypeMismatch);
  return value;
}

// The result is Single only when one operand is Single and the other is Single or integral; a
// Double or Currency on either side makes it Double.
Value Floating(double value, const Value& left, const Value& right) {
  Value result = Value::Double(value);
  const bool single = (left.kind == Kind::kSingle || IsIntegral(left.kind)) &&
                      (right.kind == Kind::kSingle || IsIntegral(right.kind)) &&
                      (left.kind == Kind::kSingle || right.kind == Kind::kSingle);
  if (single) result.kind = Kind::kSingle;
  // Catches NaN as well as infinity, so -1 ^ 0.5 ends as an overflow error and neither reaches a
  // script's variable from here.
  if (!std::isfinite(value)) ThrowRunError(kErrorOverflow);
  return result;
}

Value Arithmetic(uint8_t opcode, const Value& a, const Value& b) {
  const Value left = Numeric(a), right = Numeric(b);
  if (opcode == kOpDivide) {
    // Tested before dividing: the infinity would otherwise surface from Floating as an overflow,
    // not as a division by zero.
    if (ToDouble(right) == 0) ThrowRunError(kErrorDivisionByZero);
    // The two zero Doubles stand in for the operands only to fix the result's kind: Integer 6 /
    // Integer 3 is Double 2.
    return Floating(ToDouble(left) / ToDouble(right), Value::Double(0), Value::Double(0));
  }
  if (opcode == kOpPower) return Floating(std::pow(ToDouble(left), ToDouble(right)), Value::Double(0), Value::Double(0));
  if (opcode == kOpIntDivide || opcode == kOpMod) {
    const int64_t x = ToInteger(left, INT32_MIN, INT32_MAX), y = ToInteger(right, INT32_MIN, INT32_MAX);
    if (y == 0) ThrowRunError(kErrorDivisionByZero);
    const Kind kind = IsIntegral(left.kind) && IsIntegral(right.kind) ? Wider(left.kind, right.kind) : Kind::kLong;
    return IntegralResult(opcode == kOpIntDivide ? x / y : x % y, kind);
  }
  if (IsIntegral(left.kind) && IsIntegral(right.kind)) {
    const int64_t x = left.integer, y = right.integer;
    // Operands of 32 bits cannot overflow these 64-bit results, so widening is decided afterwards:
    // Integer 200 * 200 is 40000, returned as a Long.
    const int64_t result = opcode == kOpAdd ? x + y : opcode == kOpSubtract ? x - y : x * y;
    return IntegralResult(result, Wider(left.kind, right.kind));
  }
  const double x = ToDouble(left), y = ToDouble(right);
  return Floating(opcode == kOpAdd ? x + y : opcode == kOpSubtract ? x - y : x * y, left, right);
}

// -1, 0 or 1: numbers by value, strings by their bytes; a number sorts before a string
// that holds none.
int Compare(const Value& left, const Value& right) {
  const bool leftText = left.kind == Kind::kString, rightText = right.kind == Kind::kString;
  if (left.kind == Kind::kObject || right.kind == Kind::kObject || left.kind == Kind::kArray ||
      right.kind == Kind::kArray)
    ThrowRunError(kErrorTypeMismatch);
  if (leftText && rightText) {
    // The order is that of the bytes, so case matters: "B" sorts before "a".
    const int order = left.text.view().compare(right.text.view());
    return order < 0 ? -1 : order > 0;
  }
  if (leftText || rightText) {
    const Value& text = leftText ? left : right;
    const Value& other = leftText ? right : left;
    Value number;
    // Empty meets a string as "", not as 0, so it equals "" and sorts before "0". This must
    // precede the parse, which rejects "".
    if (other.kind == Kind::kEmpty) return Compare(leftText ? left : Value::String(""), leftText ? Value::String("") : right);
    // "abc" is greater than 5 on whichever side it stands. Text that parses is compared as a
    // number, so "10" equals 10; the recursion ends there, as neither side is a string any more.
    if (!ParseNumber(text.text.str(), &number)) return leftText ? 1 : -1;
    return leftText ? Compare(number, other) : Compare(other, number);
  }
  if (!IsNumeric(left) || !IsNumeric(right)) ThrowRunError(kErrorTypeMismatch);
  return CompareNumbers(left, right);
}

Value Logical(uint8_t opcode, const Value& left, const Value& right) {
  const bool booleans = left.kind == Kind::kBoolean && right.kind == Kind::kBoolean;
  // Fractions are rounded and strings parsed before the bits are combined; a value outside 32 bits
  // raises overflow.
  const int64_t x = ToInteger(Numeric(left), INT32_MIN, INT32_MAX), y = ToInteger(Numeric(right), INT32_MIN, INT32_MAX);
  int64_t result = 0;
  // True is -1, all bits set, so the bitwise operators also serve as logical ones: True Imp False
  // is 0 Or 0, False. On numbers they work bit by bit: 5 And 3 is 1.
  switch (opcode) {
    case kOpAnd: result = x & y; break;
    case kOpOr: result = x | y; break;
    case kOpXor: result = x ^ y; break;
    case kOpEqv: result = ~(x ^ y); break;
    default: result = ~x | y; break;  // Imp
  }
  if (booleans) return Value::Boolean(result != 0);
  // Looks at the operands as given, not as parsed, so a string operand makes the result at least a
  // Long: "1" And 1 is Long 1.
  const Kind kind = IsIntegral(left.kind) && IsIntegral(right.kind) ? Wider(left.kind, right.kind) : Kind::kLong;
  return IntegralResult(result, kind);
}

std::string FormatReal(double value, int digits) {
  // Also takes negative zero, which would otherwise print with its sign.
  if (value == 0) return "0";
  char text[64];
  // Rounding to `digits` significant digits hides binary noise: 0.1 + 0.2 at 15 digits prints as
  // 0.3. With 7 digits 1234567890 takes an exponent, 1.234568E+09.
  std::snprintf(text, sizeof text, "%.*G", digits, value);
  std::string result = text;
  const size_t exponent = result.find('E');
  // The exponent is split off so that trimming zeros cannot touch it: the 0 of 1E+10 must stay.
  std::string mantissa = result.substr(0, exponent), tail = exponent == std::string::npos ? "" : result.substr(exponent);
  if (mantissa.find('.') != std::string::npos) {
    while (mantissa.back() == '0') mantissa.pop_back();
    if (mantissa.back() == '.') mantissa.pop_back();
  }
  if (!tail.empty()) {  // E+05 -> E+05 as the language writes it; drop a zero exponent's sign noise
    const char sign = tail[1];
    std::string digitsPart = tail.substr(2);
    while (digitsPart.size() > 2 && digitsPart[0] == '0') digitsPart.erase(0, 1);
    tail = std::string("E") + sign + digitsPart;
  }
  return mantissa + tail;
}

}  // namespace

// Accepts a number only if it fills the text apart from spaces and tabs around it; on false
// `number` is left untouched.
bool ParseNumber(const std::string& text, Value* number) {
  size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos) return false;
  const size_t end = text.find_last_not_of(" \t") + 1;
  const std::string body = text.substr(start, end - start);
  if (body.size() > 2 && body[0] == '&' && (body[1] == 'H' || body[1] == 'h' || body[1] == 'O' || body[1] == 'o')) {
    char* stop = nullptr;
    const unsigned long long value = std::strtoull(body.c_str() + 2, &stop, body[1] == 'H' || body[1] == 'h' ? 16 : 8);
    // A digit outside the base, as in &O8, or more than 32 bits is refused. What passes is read as
    // a signed pattern, 16 bits wide when it fits: &HFFFF is Integer -1, &H10000 is Long 65536,
    // &HFFFFFFFF is Long -1.
    if (*stop || value > 0xFFFFFFFFull) return false;
    *number = value <= 0xFFFF ? Value::Integer(static_cast<int16_t>(value)) : Value::Long(static_cast<int32_t>(value));
    return true;
  }
  char* stop = nullptr;
  const double value = std::strtod(body.c_str(), &stop);
  // strtod also reads hexadecimal floats, infinities and NaN; the letters listed here keep those
  // out.
  if (stop != body.c_str() + body.size() || body.find_first_of("xXpPnN") != std::string::npos) return false;
  // The spelling decides, not the value: "5" is an Integer, "5.0" a Double, and "3000000000" a
  // Double because it passes the range of Long.
  const bool integral = body.find_first_of(".eE") == std::string::npos;
  *number = integral && value >= INT32_MIN && value <= INT32_MAX ? IntegralResult(static_cast<int64_t>(value), Kind::kInteger)
                                                                 : Value::Double(value);
  return true;
}

double ToDouble(const Value& value) {
  switch (value.kind) {
    case Kind::kEmpty: return 0;
    case Kind::kInteger:
    case Kind::kLong:
    case Kind::kBoolean: return static_cast<double>(value.integer);
    case Kind::kSingle:
    case Kind::kDouble:
    case Kind::kCurrency: return value.real;
    case Kind::kString: return ToDouble(Numeric(value));
    default: ThrowRunError(kErrorTypeMismatch);
  }
}

// Rounds to the nearest integer, halves to the even one under the default rounding mode: 2.5 gives
// 2, 3.5 gives 4. The bounds are inclusive.
int64_t ToInteger(const Value& value, int64_t low, int64_t high) {
  int64_t result = 0;
  if (IsIntegral(value.kind)) {
    result = value.integer;
  } else {
    const double real = ToDouble(value);
    // Checked before the cast, which is undefined for a double outside int64_t; the negated form
    // also rejects NaN. The half-unit margin lets 32767.4 through to round to 32767.
    if (!(real >= static_cast<double>(low) - 0.5 && real <= static_cast<double>(high) + 0.5)) ThrowRunError(kErrorOverflow);
    result = static_cast<int64_t>(std::nearbyint(real));
  }
  // Needed after rounding too: 32767.5 passes the margin above but rounds to 32768. For integral
  // kinds this is the only range check.
  if (result < low || result > high) ThrowRunError(kErrorOverflow);
  return result;
}

bool ToBoolean(const Value& value) {
  if (value.kind == Kind::kString) {
    // Just these three spellings are words; others, such as "tRUE", go on to Numeric and raise a
    // type mismatch, while "2" is true as a nonzero number.
    if (value.text == "True" || value.text == "TRUE" || value.text == "true") return true;
    if (value.text == "False" || value.text == "FALSE" || value.text == "false") return false;
  }
  return ToDouble(Numeric(value)) != 0;
}

ScriptString ToText(const Value& value) {
  switch (value.kind) {
    case Kind::kEmpty: return "";
    case Kind::kInteger:
    case Kind::kLong: return std::to_string(value.integer);
    case Kind::kBoolean: return value.integer ? "True" : "False";
    case Kind::kSingle: return FormatReal(value.real, 7);
    case Kind::kDouble:
    case Kind::kCurrency: return FormatReal(value.real, 15);
    case Kind::kString: return value.text;
    default: ThrowRunError(kErrorTypeMismatch);
  }
}

Value DefaultOf(DataType type) {
  switch (type) {
    case DataType::kInteger:
    case DataType::kByte: return Value::Integer(0);
    case DataType::kLong: return Value::Long(0);
    // Goes through Convert to get the Single kind, since Value::Double alone would tag the zero as
    // a Double.
    case DataType::kSingle: return Convert(Value::Double(0), type);
    case DataType::kDouble:
    case DataType::kCurrency: return Convert(Value::Double(0), type);
    case DataType::kString: return Value::String("");
    case DataType::kBoolean: return Value::Boolean(false);
    case DataType::kObject: return Value::Object(nullptr);
    case DataType::kVariant: return Value{};
  }
  return Value{};
}

Value Convert(const Value& value, DataType type) {
  if (value.kind == Kind::kArray) {
    if (type != DataType::kVariant) ThrowRunError(kErrorTypeMismatch);
    // The copy shares the same ArrayData; no elements are duplicated.
    return value;
  }
  // Objects and plain values never convert into each other: an object goes only to Object or
  // Variant, and a number or Empty assigned to Object is a type mismatch.
  if (type == DataType::kObject || value.kind == Kind::kObject) {
    if (type != DataType::kObject && type != DataType::kVariant) ThrowRunError(kErrorTypeMismatch);
    if (value.kind != Kind::kObject) ThrowRunError(kErrorTypeMismatch);
    return value;
  }
  switch (type) {
    case DataType::kVariant: return value;
    case DataType::kInteger: return Value::Integer(ToInteger(Numeric(value), -32768, 32767));
    // There is no Byte kind: the value is kept as an Integer, and only this range check tells them
    // apart.
    case DataType::kByte: return Value::Integer(ToInteger(Numeric(value), 0, 255));
    case DataType::kLong: return Value::Long(ToInteger(Numeric(value), INT32_MIN, INT32_MAX));
    case DataType::kSingle: {
      Value result = Value::Double(static_cast<float>(ToDouble(value)));
      result.kind = Kind::kSingle;
      return result;
    }
    case DataType::kCurrency: {
      // Keeps four decimals: 1.23456 becomes 12345.6, rounds to 12346 and is stored as 1.2346.
      Value result = Value::Double(std::nearbyint(ToDouble(value) * 10000) / 10000);
      result.kind = Kind::kCurrency;
      return result;
    }
    case DataType::kDouble: return Value::Double(ToDouble(value));
    case DataType::kString: return value.kind == Kind::kString ? value : Value::String(ToText(value));
    case DataType::kBoolean: return Value::Boolean(ToBoolean(value));
    case DataType::kObject: break;
  }
  return value;
}

Value Binary(uint8_t opcode, const Value& left, const Value& right) {
  switch (opcode) {
    case kOpAdd:
      // Plus joins only when neither side is a number: "1" + "2" is "12", but "1" + 2 falls
      // through to Arithmetic and gives 3.
      if (left.kind == Kind::kString && (right.kind == Kind::kString || right.kind == Kind::kEmpty))
        return Value::String(left.text.Append(right.text.view()));
      if (left.kind == Kind::kEmpty && right.kind == Kind::kString) return right;
      [[fallthrough]];
    case kOpSubtract:
    case kOpMultiply:
    case kOpDivide:
    case kOpIntDivide:
    case kOpMod:
    case kOpPower: return Arithmetic(opcode, left, right);
    // ToText hands back a string's own text, still sharing its buffer, so Append can extend it in
    // place when s = s & x builds a long string.
    case kOpConcat: return Value::String(ToText(left).Append(ToText(right).view()));
    case kOpLess: return Value::Boolean(Compare(left, right) < 0);
    case kOpLessEqual: return Value::Boolean(Compare(left, right) <= 0);
    case kOpEqual:
    case kOpEqualOther: return Value::Boolean(Compare(left, right) == 0);
    case kOpGreaterEqual: return Value::Boolean(Compare(left, right) >= 0);
    case kOpGreater: return Value::Boolean(Compare(left, right) > 0);
    case kOpNotEqual: return Value::Boolean(Compare(left, right) != 0);
    // Compares identity, not contents; two Nothings are the same.
    case kOpIs:
      if (left.kind != Kind::kObject || right.kind != Kind::kObject) ThrowRunError(kErrorTypeMismatch);
      return Value::Boolean(left.object == right.object);
    case kOpLike: return Value::Boolean(MatchesLike(ToText(left).view(), ToText(right).view()));
    default: return Logical(opcode, left, right);
  }
}

Value Unary(uint8_t opcode, const Value& operand) {
  const Value number = Numeric(operand);
  if (opcode == kOpNot) {
    // A Boolean must be handled before the bitwise path to keep its kind; other numbers flip their
    // bits, so Not 5 is -6.
    if (number.kind == Kind::kBoolean) return Value::Boolean(!number.integer);
    const int64_t x = ToInteger(number, INT32_MIN, INT32_MAX);
    return IntegralResult(~x, IsIntegral(number.kind) ? Wider(number.kind, Kind::kInteger) : Kind::kLong);
  }
  // Negation can widen: Integer -32768 gives Long 32768. A Boolean becomes an Integer, so -True is
  // 1.
  if (IsIntegral(number.kind)) return IntegralResult(-number.integer, Wider(number.kind, Kind::kInteger));
  Value result = number;
  // Changing the sign in a copy keeps the kind, so a Single or Currency stays one.
  result.real = -result.real;
  return result;
}

// Matches left to right and, on a mismatch, lets the latest star swallow one more character. For
// "abcbd" Like "a*bd" the star first takes nothing, fails at c, then grows to "bc" and the rest
// matches. Case matters.
bool MatchesLike(std::string_view text, std::string_view pattern) {
  size_t t = 0, p = 0, starP = std::string::npos, starT = 0;
  // `pi` advances even when the character does not match, so the caller passes a copy and keeps it
  // only on success.
  auto single = [&](size_t& pi, char c) -> bool {  // matches one character; advances pi past the item
    const char item = pattern[pi];
    if (item == '?') return ++pi, true;
    if (item == '#') return ++pi, c >= '0' && c <= '9';
    if (item != '[') return ++pi, item == c;
    const size_t close = pattern.find(']', pi + 1);
    // A bracket that is never closed stands for itself.
    if (close == std::string::npos) return ++pi, c == '[';
    bool negate = pattern[pi + 1] == '!';
    bool found = false;
    for (size_t i = pi + 1 + negate; i < close; ++i) {
      // A range needs an end before the bracket closes, so a hyphen at the edge of a set is
      // literal: [a-] matches a or a hyphen.
      if (i + 2 < close && pattern[i + 1] == '-') {
        found |= c >= pattern[i] && c <= pattern[i + 2];
        i += 2;
      } else {
        found |= c == pattern[i];
      }
    }
    pi = close + 1;
    return found != negate;
  };
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      // Records the pattern position after the star and the text position where its match ends,
      // the state a later mismatch returns to.
      starP = ++p;
      starT = t;
      continue;
    }
    size_t next = p;
    if (p < pattern.size() && single(next, text[t])) {
      p = next;
      ++t;
      continue;
    }
    // With no star behind it a mismatch is final.
    if (starP == std::string::npos) return false;
    p = starP;
    t = ++starT;
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // The text is used up; trailing stars match nothing, but other leftover pattern items would need
  // a character, so the match fails.
  return p == pattern.size();
}

}  // namespace rivov::script

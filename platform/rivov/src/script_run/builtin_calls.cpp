// Built-in functions: strings counted in bytes of the platform's text, numbers, arrays
// and the tests of a value's kind.
#include "script_run/builtin_calls.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "script/builtins.h"
#include "script_run/value_operations.h"

namespace rivov::script {
namespace {

using Arguments = std::vector<Value>;

// Positions, lengths, dimensions, digits and character codes are all read through here, with the
// signed 32-bit range as the bounds given to ToInteger.
int64_t Count(const Value& value) { return ToInteger(value, INT32_MIN, INT32_MAX); }
// A position or length that must not be negative (or below 1 when `first`).
size_t Position(const Value& value, bool first) {
  // The sign is tested while the number is still signed; converted to size_t first, -1 would
  // become a huge length and pass. Callers that subtract 1 from a position depend on `first`
  // having ruled out 0.
  const int64_t number = Count(value);
  if (number < (first ? 1 : 0)) ThrowRunError(kErrorIllegalCall);
  return static_cast<size_t>(number);
}

// A value's text is read in place: a string's own bytes, kept by the value while the
// builtin reads them; a number's text made for the call.
Value Mid(const ScriptString& text, size_t start, size_t length) {
  // Script positions count from 1, so `start` must be at least 1 here. A start past the end
  // answers an empty string, where substr could throw. A length beyond the end is cut by substr:
  // start 2 and length 10 on "abc" give "bc".
  if (start > text.size()) return Value::String("");
  return Value::String(text.view().substr(start - 1, length));
}

Value InStr(size_t start, const ScriptString& text, const ScriptString& part) {
  // A start one past the end is still searched, so an empty part is found there: start 4 in "abc"
  // answers 4. Beyond that the answer is 0, which also stands for not found.
  if (start > text.size() + 1) return Value::Long(0);
  // The search begins at `start`, but the answer counts from the beginning of the text: "c" in
  // "abcabc" from 4 is found at index 5 and answers 6.
  const size_t found = text.view().find(part.view(), start - 1);
  return Value::Long(found == std::string_view::npos ? 0 : static_cast<int64_t>(found + 1));
}

// Only the space character is trimmed; tabs and line ends stay. For a text of spaces the left loop
// stops at `end`, and the right one then has nothing to take. The result is a view into `text` and
// lasts only as long as its bytes do.
std::string_view Trimmed(std::string_view text, bool left, bool right) {
  size_t start = 0, end = text.size();
  while (left && start < end && text[start] == ' ') ++start;
  while (right && end > start && text[end - 1] == ' ') --end;
  return text.substr(start, end - start);
}

const ArrayData& ArrayOf(const Value& value) {
  // An array value without array data is refused like a value of another kind, so callers can use
  // the reference unchecked.
  if (value.kind != Value::Kind::kArray || !value.array) ThrowRunError(kErrorTypeMismatch);
  return *value.array;
}

Value Bound(const Value& array, const Value* dimension, bool upper) {
  const ArrayData& data = ArrayOf(array);
  // Dimensions count from 1 and a null pointer means the first. The range test comes before the
  // subtraction, so the index into `bounds` cannot wrap; an array with no dimensions fails it for
  // every number.
  const int64_t which = dimension ? Count(*dimension) : 1;
  if (which < 1 || static_cast<size_t>(which) > data.bounds.size()) ThrowRunError(kErrorSubscript);
  const auto& bounds = data.bounds[static_cast<size_t>(which - 1)];
  return Value::Long(upper ? bounds.second : bounds.first);
}

Value Real(double value) {
  // Turns an infinite or NaN result into a script error, as when Exp of 1000 exceeds a double.
  if (!std::isfinite(value)) ThrowRunError(kErrorOverflow);
  return Value::Double(value);
}

Value Rounded(const Value& value, int64_t digits) {
  // Checked before the kind is looked at, so a bad digit count is an error even for a whole number
  // that would come back unchanged.
  if (digits < 0 || digits > 15) ThrowRunError(kErrorIllegalCall);
  const double scale = std::pow(10.0, static_cast<double>(digits));
  // nearbyint follows the current rounding mode, by default ties to even: 2.5 with 0 digits gives
  // 2 and 3.5 gives 4. With 1 digit, 0.25 is scaled to 2.5, rounded to 2 and answered as 0.2.
  const double rounded = std::nearbyint(ToDouble(value) * scale) / scale;
  // Numeric kinds other than Double, Single and Currency are returned as they came and keep their
  // kind. Everything else, Currency included, becomes a Double.
  if (IsNumeric(value) && value.kind != Value::Kind::kDouble && value.kind != Value::Kind::kSingle &&
      value.kind != Value::Kind::kCurrency)
    return value;
  return Value::Double(rounded);
}

std::string TypeName(const Value& value) {
  // Indexed by the numeric value of Value::Kind, so the names must stay in the order of that
  // enumeration. A kind added past the end reads "UNKNOWN" until it has a name here.
  static constexpr const char* kNames[] = {"EMPTY", "INTEGER", "LONG", "SINGLE", "DOUBLE", "CURRENCY", "STRING",
                                           "BOOLEAN", "OBJECT", "ARRAY"};
  const size_t kind = static_cast<size_t>(value.kind);
  // An object value that refers to no object has a name of its own, so this test must come before
  // the table is used.
  if (value.kind == Value::Kind::kObject && !value.object) return "NOTHING";
  return kind < std::size(kNames) ? kNames[kind] : "UNKNOWN";
}

// `run` indexes its arguments without looking at their number, so `arguments` must cover the
// highest index it uses. Functions with an optional argument have one code and one entry for each
// count, as Mid2 and Mid3.
struct Entry {
  uint8_t code;
  int arguments;
  Value (*run)(const Arguments& a);
};

const Entry kEntries[] = {
    {kBuiltinLen, 1, [](const Arguments& a) { return Value::Long(static_cast<int64_t>(ToText(a[0]).size())); }},
    {kBuiltinLeft, 2,
     [](const Arguments& a) { return Value::String(ToText(a[0]).view().substr(0, Position(a[1], false))); }},
    {kBuiltinRight, 2,
     [](const Arguments& a) {
       const ScriptString text = ToText(a[0]);
       // Cutting the length to the text's size keeps the subtraction below from wrapping: 5 bytes
       // from the right of "abc" become 3, and the whole text is answered.
       const size_t length = std::min(Position(a[1], false), text.size());
       return Value::String(text.view().substr(text.size() - length));
     }},
    {kBuiltinMid2, 2, [](const Arguments& a) { return Mid(ToText(a[0]), Position(a[1], true), std::string::npos); }},
    {kBuiltinMid3, 3, [](const Arguments& a) { return Mid(ToText(a[0]), Position(a[1], true), Position(a[2], false)); }},
    {kBuiltinUCase, 1,
     [](const Arguments& a) {
       std::string text = ToText(a[0]).str();
       // Only the 26 ASCII letters change, whatever the locale; other bytes pass through, so the
       // length stays the same.
       for (char& c : text)
         if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
       return Value::String(text);
     }},
    {kBuiltinLCase, 1,
     [](const Arguments& a) {
       std::string text = ToText(a[0]).str();
       for (char& c : text)
         if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
       return Value::String(text);
     }},
    {kBuiltinInStr2, 2, [](const Arguments& a) { return InStr(1, ToText(a[0]), ToText(a[1])); }},
    {kBuiltinInStr3, 3, [](const Arguments& a) { return InStr(Position(a[0], true), ToText(a[1]), ToText(a[2])); }},
    {kBuiltinTrim, 1, [](const Arguments& a) { return Value::String(Trimmed(ToText(a[0]).view(), true, true)); }},
    {kBuiltinLTrim, 1, [](const Arguments& a) { return Value::String(Trimmed(ToText(a[0]).view(), true, false)); }},
    {kBuiltinRTrim, 1, [](const Arguments& a) { return Value::String(Trimmed(ToText(a[0]).view(), false, true)); }},
    {kBuiltinChr, 1,
     [](const Arguments& a) {
       const int64_t code = Count(a[0]);
       // The code becomes exactly one byte, so larger values are refused rather than cut. Code 0
       // gives a string of one NUL byte, not an empty one.
       if (code < 0 || code > 255) ThrowRunError(kErrorIllegalCall);
       return Value::String(std::string(1, static_cast<char>(code)));
     }},
    {kBuiltinAsc, 1,
     [](const Arguments& a) {
       const ScriptString text = ToText(a[0]);
       if (text.empty()) ThrowRunError(kErrorIllegalCall);
       // Read as unsigned, so bytes above 127 answer 128 to 255 instead of negative numbers.
       return Value::Long(static_cast<unsigned char>(text.view()[0]));
     }},
    {kBuiltinVal, 1,
     [](const Arguments& a) {
       const std::string text = ToText(a[0]).str();
       size_t end = 0;
       while (end < text.size() && (text[end] == ' ' || text[end] == '\t')) ++end;
       double value = 0;
       int read = 0;
       // Reads the number at the front and ignores what follows: "12abc" gives 12. Text that does
       // not begin with a number gives 0, not an error.
       if (std::sscanf(text.c_str() + end, "%lf%n", &value, &read) != 1) value = 0;
       return Value::Double(value);
     }},
    {kBuiltinStr, 1,
     [](const Arguments& a) {
       const std::string text = ToText(a[0]).str();
       // The leading space holds the place of a sign: 5 gives " 5" and -5 gives "-5".
       return Value::String(ToDouble(a[0]) >= 0 ? " " + text : text);
     }},
    {kBuiltinSpace, 1, [](const Arguments& a) { return Value::String(ScriptString::Filled(Position(a[0], false), ' ')); }},
    {kBuiltinString, 2,
     [](const Arguments& a) {
       const size_t count = Position(a[0], false);
       const ScriptString text = ToText(a[1]);
       // A string argument gives its first byte, any other kind is taken as a character code. The
       // 0 chosen for an empty string is never used, because the next line raises the error.
       const char c = a[1].kind == Value::Kind::kString ? (text.empty() ? 0 : text.view()[0]) : static_cast<char>(Count(a[1]));
       if (a[1].kind == Value::Kind::kString && text.empty()) ThrowRunError(kErrorIllegalCall);
       return Value::String(ScriptString::Filled(count, c));
     }},
    {kBuiltinLBound1, 1, [](const Arguments& a) { return Bound(a[0], nullptr, false); }},
    {kBuiltinLBound2, 2, [](const Arguments& a) { return Bound(a[0], &a[1], false); }},
    {kBuiltinUBound1, 1, [](const Arguments& a) { return Bound(a[0], nullptr, true); }},
    {kBuiltinUBound2, 2, [](const Arguments& a) { return Bound(a[0], &a[1], true); }},
    {kBuiltinSqr, 1,
     [](const Arguments& a) {
       const double x = ToDouble(a[0]);
       if (x < 0) ThrowRunError(kErrorIllegalCall);
       return Value::Double(std::sqrt(x));
     }},
    {kBuiltinSgn, 1, [](const Arguments& a) {
       const double x = ToDouble(a[0]);
       return Value::Integer(x > 0 ? 1 : x < 0 ? -1 : 0);
     }},
    {kBuiltinRound1, 1, [](const Arguments& a) { return Rounded(a[0], 0); }},
    {kBuiltinRound2, 2, [](const Arguments& a) { return Rounded(a[0], Count(a[1])); }},
    {kBuiltinIsNumeric, 1,
     [](const Arguments& a) {
       // A string counts as numeric when all that ParseNumber asks of it is met; the parsed number
       // itself is dropped. Empty is excluded by name, so an unset value answers False.
       Value number;
       return Value::Boolean(a[0].kind == Value::Kind::kString ? ParseNumber(a[0].text.str(), &number)
                                                               : IsNumeric(a[0]) && a[0].kind != Value::Kind::kEmpty);
     }},
    {kBuiltinIsArray, 1, [](const Arguments& a) { return Value::Boolean(a[0].kind == Value::Kind::kArray); }},
    {kBuiltinIsEmpty, 1, [](const Arguments& a) { return Value::Boolean(a[0].kind == Value::Kind::kEmpty); }},
    {kBuiltinIsObject, 1, [](const Arguments& a) { return Value::Boolean(a[0].kind == Value::Kind::kObject); }},
    {kBuiltinStrComp2, 2,
     [](const Arguments& a) {
       // compare promises only a sign, so the result is brought to -1, 0 or 1.
       const int order = ToText(a[0]).view().compare(ToText(a[1]).view());
       return Value::Integer(order < 0 ? -1 : order > 0);
     }},
    {kBuiltinStrComp3, 3,
     [](const Arguments& a) {
       std::string x = ToText(a[0]).str(), y = ToText(a[1]).str();
       // Modes 1 and 5 ignore the case of ASCII letters by raising both copies to capitals; any
       // other mode compares the bytes as they are. Bytes between the two alphabets, such as "_",
       // therefore sort after letters in these modes.
       if (Count(a[2]) == 1 || Count(a[2]) == 5)
         for (std::string* text : {&x, &y})
           for (char& c : *text)
             if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
       const int order = x.compare(y);
       return Value::Integer(order < 0 ? -1 : order > 0);
     }},
    {kBuiltinHex, 1,
     [](const Arguments& a) {
       char text[16];
       // The bounds take in both signed and unsigned 32-bit values, and the cast shows negatives
       // in two's complement: -1 gives "FFFFFFFF" and 255 gives "FF". At most eight digits are
       // written, so the buffer is large enough.
       std::snprintf(text, sizeof text, "%X", static_cast<uint32_t>(ToInteger(a[0], INT32_MIN, UINT32_MAX)));
       return Value::String(text);
     }},
    {kBuiltinReplace, 3,
     [](const Arguments& a) {
       const ScriptString source = ToText(a[0]), found = ToText(a[1]), replacement = ToText(a[2]);
       const std::string_view text = source.view(), find = found.view(), with = replacement.view();
       // An empty search text must leave here: it would match at every position without moving
       // `at` forward, and the counting loop would never end.
       if (find.empty()) return Value::String(source);
       // The result's size first: what passes the memory bound is never built.
       size_t matches = 0;
       // Each search resumes after the whole match, so matches do not overlap: "aa" is found once
       // in "aaa". With "b" as the replacement the size is 3 - 2 + 1 = 2, for "ba". The building
       // loop must step the same way, or the size checked would not be the size built.
       for (size_t at = text.find(find); at != std::string_view::npos; at = text.find(find, at + find.size())) ++matches;
       CheckRoom(text.size() - matches * find.size() + matches * with.size());
       std::string result;
       result.reserve(text.size() - matches * find.size() + matches * with.size());
       size_t at = 0;
       for (size_t next; (next = text.find(find, at)) != std::string_view::npos; at = next + find.size())
         result.append(text.substr(at, next - at)).append(with);
       // Appends what follows the last match. Without a match `at` is still 0 and this is the
       // whole text.
       return Value::String(std::move(result.append(text.substr(at))));
     }},
    {kBuiltinTypeName, 1, [](const Arguments& a) { return Value::String(TypeName(a[0])); }},
    {kBuiltinExp, 1, [](const Arguments& a) { return Real(std::exp(ToDouble(a[0]))); }},
    {kBuiltinLog, 1,
     [](const Arguments& a) {
       // The logarithm has no finite real value at zero or below, so these arguments are an error
       // before std::log sees them.
       if (ToDouble(a[0]) <= 0) ThrowRunError(kErrorIllegalCall);
       return Value::Double(std::log(ToDouble(a[0])));
     }},
    {kBuiltinSin, 1, [](const Arguments& a) { return Value::Double(std::sin(ToDouble(a[0]))); }},
    {kBuiltinCos, 1, [](const Arguments& a) { return Value::Double(std::cos(ToDouble(a[0]))); }},
    {kBuiltinIsNull, 1, [](const Arguments&) { return Value::Boolean(false); }},
    {kBuiltinStrReverse, 1,
     [](const Arguments& a) {
       std::string text = ToText(a[0]).str();
       std::reverse(text.begin(), text.end());
       return Value::String(text);
     }},
};

// A linear search by code, so the order of the table does not matter, but with a repeated code the
// first entry would win.
const Entry* EntryOf(uint8_t code) {
  for (const Entry& entry : kEntries)
    if (entry.code == code) return &entry;
  return nullptr;
}

}  // namespace

// The answer of -1 marks an unknown code and cannot be mistaken for a builtin that takes no
// arguments.
int BuiltinArguments(uint8_t code) {
  const Entry* entry = EntryOf(code);
  return entry ? entry->arguments : -1;
}

// `code` must be one for which BuiltinArguments does not answer -1, and `arguments` must hold the
// number it gives; neither is checked again here. Bad values inside the arguments are raised as
// run errors by the entry itself.
Value RunBuiltin(uint8_t code, const std::vector<Value>& arguments) { return EntryOf(code)->run(arguments); }

}  // namespace rivov::script

// Text functions over characters: words, wildcard and LIKE patterns, repeats, characters
// by code, line breaks and sound codes.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "formula/formula_functions.h"
#include "rivov/formula.h"
#include "rivov/text.h"

namespace rivov::formula {

namespace {

// The longest text a function builds: the most an item value holds.
constexpr size_t kMaxTextBytes = 0xFFFF;
// A pattern match takes pattern elements times text characters steps: at most this many.
constexpr double kMaxMatchSteps = 1e8;

std::vector<std::string_view> Characters(std::string_view text) {
  const auto offsets = CharOffsets(text);
  std::vector<std::string_view> chars;
  for (size_t i = 0; i + 1 < offsets.size(); ++i) chars.push_back(text.substr(offsets[i], offsets[i + 1] - offsets[i]));
  return chars;
}

// One element of a pattern: a character, any character, a set, or any run of characters;
// `repeat` lets it match any number of times.
struct Element {
  enum Kind { kChar, kAny, kSet, kRun } kind = kChar;
  std::string_view text;  // kChar: the character
  std::vector<std::pair<std::string_view, std::string_view>> ranges;  // kSet
  bool negated = false;
  bool repeat = false;

  bool Matches(std::string_view c) const {
    switch (kind) {
      case kChar: return c == text;
      case kAny:
      case kRun: return true;
      case kSet: {
        bool in = false;
        for (const auto& [first, last] : ranges) in = in || (first <= c && c <= last);
        return in != negated;
      }
    }
    return false;
  }
};

bool MatchElements(const std::vector<Element>& pattern, const std::vector<std::string_view>& text) {
  // Row e: whether the pattern from element e matches the text from each character on;
  // each row needs only the one after it.
  const size_t m = pattern.size(), n = text.size();
  std::vector<char> after(n + 1, 0), row(n + 1, 0);
  after[n] = 1;
  for (size_t e = m; e-- > 0;) {
    const Element& element = pattern[e];
    const bool many = element.repeat || element.kind == Element::kRun;
    for (size_t t = n + 1; t-- > 0;) {
      const bool one = t < n && element.Matches(text[t]);
      row[t] = many ? (after[t] || (one && row[t + 1])) : (one && after[t + 1]);
    }
    std::swap(after, row);
  }
  return after[0];
}

// @Matches patterns: ? any character, * any run, {a-z} {!abc} sets, +x any number of x,
// \x the character x itself.
std::vector<Element> ParseWildcards(std::string_view pattern) {
  const auto chars = Characters(pattern);
  std::vector<Element> elements;
  bool repeat = false;
  for (size_t i = 0; i < chars.size(); ++i) {
    Element element;
    const std::string_view c = chars[i];
    if (c == "+" && !repeat) {
      repeat = true;
      continue;
    }
    if (c == "?") {
      element.kind = Element::kAny;
    } else if (c == "*") {
      element.kind = Element::kRun;
    } else if (c == "{") {
      element.kind = Element::kSet;
      size_t j = i + 1;
      if (j < chars.size() && chars[j] == "!") element.negated = true, ++j;
      for (; j < chars.size() && chars[j] != "}"; ++j) {
        const bool range = j + 2 < chars.size() && chars[j + 1] == "-" && chars[j + 2] != "}";
        element.ranges.emplace_back(chars[j], range ? chars[j + 2] : chars[j]);
        if (range) j += 2;
      }
      i = j;
    } else {
      if (c == "\\" && i + 1 < chars.size()) ++i;
      element.text = chars[i];
    }
    element.repeat = repeat;
    repeat = false;
    elements.push_back(std::move(element));
  }
  return elements;
}

// LIKE patterns: % any run, _ any character, the escape character before a literal one.
std::vector<Element> ParseLike(std::string_view pattern, std::string_view escape) {
  const auto chars = Characters(pattern);
  std::vector<Element> elements;
  for (size_t i = 0; i < chars.size(); ++i) {
    Element element;
    if (!escape.empty() && chars[i] == escape && i + 1 < chars.size()) {
      element.text = chars[++i];
    } else if (chars[i] == "%") {
      element.kind = Element::kRun;
    } else if (chars[i] == "_") {
      element.kind = Element::kAny;
    } else {
      element.text = chars[i];
    }
    elements.push_back(std::move(element));
  }
  return elements;
}

// True when some text matches some pattern.
STATUS AnyMatch(std::span<FormulaValue> args, bool like, FormulaValue* out) {
  if (Require(ValueKind::kText, args) != NOERROR) return STATUS_FORMULA_WRONG_TYPE;
  const std::string escape = args.size() > 2 && args[2].size() ? args[2].texts[0] : "";
  bool any = false;
  for (const auto& pattern : args[1].texts) {
    const auto elements = like ? ParseLike(pattern, escape) : ParseWildcards(pattern);
    for (const auto& text : args[0].texts) {
      const auto chars = Characters(text);
      if (static_cast<double>(elements.size()) * static_cast<double>(chars.size()) > kMaxMatchSteps)
        return STATUS_FORMULA_TOO_LONG;
      any = any || MatchElements(elements, chars);
    }
  }
  *out = FormulaValue::Boolean(any);
  return NOERROR;
}

STATUS Matches(FunctionContext&, std::span<FormulaValue> args, FormulaValue* out) { return AnyMatch(args, false, out); }
STATUS Like(FunctionContext&, std::span<FormulaValue> args, FormulaValue* out) { return AnyMatch(args, true, out); }

// @Word(texts; separator; n): the n-th part between separators (from the end when n < 0).
STATUS Word(FunctionContext&, std::span<FormulaValue> args, FormulaValue* out) {
  if (args[0].kind != ValueKind::kText || args[1].kind != ValueKind::kText || args[1].size() == 0 ||
      args[2].kind != ValueKind::kNumber || args[2].size() == 0)
    return STATUS_FORMULA_WRONG_TYPE;
  const std::string& separator = args[1].texts[0];
  const double n = std::trunc(args[2].numbers[0]);
  *out = FormulaValue::Texts({});
  for (const auto& text : args[0].texts) {
    std::vector<std::string> parts;
    size_t at = 0;
    for (size_t found; !separator.empty() && (found = text.find(separator, at)) != std::string::npos;
         at = found + separator.size())
      parts.push_back(text.substr(at, found - at));
    parts.push_back(text.substr(at));
    const double count = static_cast<double>(parts.size());
    const double index = n > 0 ? n - 1 : count + n;
    out->texts.push_back(n != 0 && index >= 0 && index < count ? parts[static_cast<size_t>(index)] : "");
  }
  return NOERROR;
}

// @Repeat(texts; n [; most characters]).
STATUS Repeat(FunctionContext&, std::span<FormulaValue> args, FormulaValue* out) {
  if (args[0].kind != ValueKind::kText || Require(ValueKind::kNumber, args.subspan(1)) != NOERROR ||
      args[1].size() == 0 || (args.size() > 2 && args[2].size() == 0))
    return STATUS_FORMULA_WRONG_TYPE;
  const double times = std::trunc(args[1].numbers[0]);
  *out = FormulaValue::Texts({});
  for (const auto& text : args[0].texts) {
    if (times > 0 && static_cast<double>(text.size()) * times > static_cast<double>(kMaxTextBytes) &&
        args.size() < 3)
      return STATUS_FORMULA_TOO_LONG;
    std::string repeated;
    for (double k = 0; k < times && !text.empty() && repeated.size() < kMaxTextBytes; ++k) repeated += text;
    if (args.size() > 2) {
      const auto offsets = CharOffsets(repeated);
      repeated.resize(offsets[ClampCount(args[2].numbers[0], offsets.size() - 1)]);
    }
    out->texts.push_back(std::move(repeated));
  }
  return NOERROR;
}

std::string Utf8(uint32_t code) {
  std::string out;
  if (code < 0x80) return std::string(1, static_cast<char>(code));
  if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
  } else {
    if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    }
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
  }
  return out + static_cast<char>(0x80 | (code & 0x3F));
}

// @Char(codes): the character of each Unicode code point, as platform text.
STATUS Char(FunctionContext&, std::span<FormulaValue> args, FormulaValue* out) {
  if (Require(ValueKind::kNumber, args) != NOERROR) return STATUS_FORMULA_WRONG_TYPE;
  *out = FormulaValue::Texts({});
  for (double number : args[0].numbers) {
    if (!(number >= 0 && number <= 0x10FFFF) || (number >= 0xD800 && number < 0xE000))
      return STATUS_FORMULA_WRONG_TYPE;
    const std::string utf8 = Utf8(static_cast<uint32_t>(number));
    char buffer[16];
    const uint32_t length = TextTranslate(TRANSLATE_UTF8_TO_LMBCS, utf8.data(), static_cast<uint32_t>(utf8.size()),
                                          buffer, sizeof buffer);
    out->texts.emplace_back(buffer, length);
  }
  return NOERROR;
}

STATUS NewLine(FunctionContext&, std::span<FormulaValue>, FormulaValue* out) {
  *out = FormulaValue::Text("\n");
  return NOERROR;
}

// The sound code of a name: its first letter and three digits of the consonants after it.
std::string SoundCode(std::string_view text) {
  static constexpr char kDigits[] = "01230120022455012623010202";  // a..z
  std::string code;
  char last = 0;
  for (char c : text) {
    const char lower = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    if (lower < 'a' || lower > 'z') continue;
    const char digit = kDigits[lower - 'a'];
    if (code.empty()) {
      code += static_cast<char>(lower - 32);
    } else if (digit != '0' && digit != last) {
      code += digit;
    }
    if (lower != 'h' && lower != 'w') last = digit;
    if (code.size() == 4) break;
  }
  return code.empty() ? code : code.append(4 - code.size(), '0');
}

STATUS Soundex(FunctionContext&, std::span<FormulaValue> args, FormulaValue* out) {
  if (Require(ValueKind::kText, args) != NOERROR) return STATUS_FORMULA_WRONG_TYPE;
  *out = FormulaValue::Texts({});
  for (const auto& text : args[0].texts) out->texts.push_back(SoundCode(text));
  return NOERROR;
}

constexpr FunctionEntry kPatternFunctions[] = {
    {FORMULA_FN_MATCHES, Matches},
    {FORMULA_FN_LIKE, Like},
    {FORMULA_FN_WORD, Word},
    {FORMULA_FN_REPEAT, Repeat},
    {FORMULA_FN_CHAR, Char},
    {FORMULA_FN_NEWLINE, NewLine},
    {FORMULA_FN_SOUNDEX, Soundex},
};

}  // namespace

std::span<const FunctionEntry> PatternFunctions() { return kPatternFunctions; }

}  // namespace rivov::formula

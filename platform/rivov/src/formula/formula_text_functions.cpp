// Text and list functions: parts of texts by count or by pattern, searching, case,
// splitting and joining, subsets, replacements and name parts.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

#include "formula/formula_functions.h"
#include "formula/formula_names.h"
#include "rivov/formula.h"
#include "rivov/names.h"
#include "rivov/text.h"

namespace rivov::formula {

namespace {

// Implements the text and list functions of the formula language as handlers with one signature:
// evaluated arguments come in as lists, the result goes to `out`, and a status tells whether it
// counts. Cutting and measuring text rests on CharOffsets, whose offsets include the end of the
// text, so a text of n characters has n + 1 of them. List comparisons go through IndexIn, which
// answers the list's size when nothing matches. kTextFunctions ties function ids to handlers, and
// TextFunctions hands that table out. The only state kept between calls is the random generator in
// Unique.
enum class Side { kLeft, kRight, kLeftBack, kRightBack };

// The byte offset of the first (or last) occurrence of `pattern` in `text` that starts
// on a character, or npos.
size_t FindWhole(std::string_view text, std::string_view pattern, bool last) {
  // The search compares bytes, so a hit may begin inside a multi-byte character. Such hits are
  // passed over and the search goes on one byte further.
  const auto offsets = CharOffsets(text);
  auto on_char = [&](size_t at) { return std::binary_search(offsets.begin(), offsets.end(), at); };
  if (!last) {
    for (size_t at = text.find(pattern); at != std::string_view::npos; at = text.find(pattern, at + 1))
      if (on_char(at)) return at;
  } else {
    // A hit at offset 0 has to end the backward search here: at - 1 would wrap round to npos, and
    // rfind would start again from the end without stopping.
    for (size_t at = text.rfind(pattern); at != std::string_view::npos; at = at ? text.rfind(pattern, at - 1) : std::string_view::npos)
      if (on_char(at)) return at;
  }
  return std::string_view::npos;
}

// The four sides cut at the nth character from the front or from the back. For "abcde" and 2,
// kLeft gives "ab", kRight "de", kLeftBack "abc" (all but the last 2) and kRightBack "cde" (all
// but the first 2).
std::string SliceByCount(std::string_view text, double count, Side side) {
  const auto offsets = CharOffsets(text);
  const size_t chars = offsets.size() - 1;
  // n indexes `offsets` directly below, as does chars - n, so both rely on the clamp to 0..chars.
  const size_t n = ClampCount(count, chars);
  switch (side) {
    case Side::kLeft: return std::string(text.substr(0, offsets[n]));
    case Side::kRight: return std::string(text.substr(offsets[chars - n]));
    case Side::kLeftBack: return std::string(text.substr(0, offsets[chars - n]));
    case Side::kRightBack: return std::string(text.substr(offsets[n]));
  }
  return "";
}

// The plain sides cut at the first occurrence, the Back sides at the last, and the pattern itself
// belongs to neither part. For "a-b-c" and "-", kLeft gives "a", kRight "b-c", kLeftBack "a-b" and
// kRightBack "c". A pattern that does not occur gives "", not the whole text.
std::string SliceByPattern(std::string_view text, std::string_view pattern, Side side) {
  // FindWhole finds an empty pattern at either end of the text, so without this check some sides
  // would return the whole text.
  if (pattern.empty()) return "";
  const bool last = side == Side::kLeftBack || side == Side::kRightBack;
  const size_t at = FindWhole(text, pattern, last);
  if (at == std::string_view::npos) return "";
  if (side == Side::kLeft || side == Side::kLeftBack) return std::string(text.substr(0, at));
  return std::string(text.substr(at + pattern.size()));
}

// @Left, @Right, @LeftBack, @RightBack: by a character count or around a pattern.
template <Side kSide>
STATUS Slice(FunctionContext&, std::span<FormulaValue> args, FormulaValue* out) {
  if (args[0].kind != ValueKind::kText || args[1].kind == ValueKind::kTime)
    return STATUS_FORMULA_WRONG_TYPE;
  *out = FormulaValue::Texts({});
  const bool by_count = args[1].kind == ValueKind::kNumber;
  // An empty second list leaves nothing to cut by, and the result is an empty list. It must be
  // caught before the loop, which reads entry 0 of that list for every text.
  if (args[1].size() == 0) return NOERROR;
  for (const auto& text : args[0].texts)
    out->texts.push_back(by_count ? SliceByCount(text, args[1].numbers[0], kSide)
                                  : SliceByPattern(text, args[1].texts[0], kSide));
  return NOERROR;
}

// @Middle(text; start; count): `count` characters from character `start` (from 0);
// a negative count takes the characters before `start`. @MiddleBack counts `start` from
// the end and takes `count` characters towards the beginning (negative: towards the end).
template <bool kFromEnd>
STATUS Middle(FunctionContext&, std::span<FormulaValue> args, FormulaValue* out) {
  if (args[0].kind != ValueKind::kText || Require(ValueKind::kNumber, args.subspan(1)) != NOERROR ||
      args[1].size() == 0 || args[2].size() == 0)
    return STATUS_FORMULA_WRONG_TYPE;
  // Counting from the end only flips the direction of the count; the rest of the work is the same
  // for both forms.
  const double count = kFromEnd ? -args[2].numbers[0] : args[2].numbers[0];
  *out = FormulaValue::Texts({});
  for (const auto& text : args[0].texts) {
    const auto offsets = CharOffsets(text);
    const size_t chars = offsets.size() - 1;
    // For "abcdef", start 2 and count 3, @Middle runs from 2 to 5 and gives "cde". @MiddleBack
    // turns the start into 6 - 2 = 4, adds -3 to reach 1, and after the swap gives "bcd".
    size_t from = ClampCount(args[1].numbers[0], chars);
    if (kFromEnd) from = chars - from;
    size_t to = ClampCount(static_cast<double>(from) + count, chars);
    // A negative step puts the end before the start. Without the swap b - a would wrap, as both
    // are unsigned.
    if (to < from) std::swap(from, to);
    const size_t a = offsets[from], b = offsets[to];
    out->texts.push_back(text.substr(a, b - a));
  }
  return NOERROR;
}

// @Contains, @Begins, @Ends: some entry holds some pattern (case counts).
template <int kWhere>
STATUS Holds(FunctionContext&, std::span<FormulaValue> args, FormulaValue* out) {
  if (Require(ValueKind::kText, args) != NOERROR) return STATUS_FORMULA_WRONG_TYPE;
  // Stays false when either list is empty, since no pair is then tried. An empty pattern is held
  // by any text, in all three forms.
  bool any = false;
  for (const auto& text : args[0].texts) {
    for (const std::string& pattern : args[1].texts) {
      const std::string_view view(text);
      any = any || (kWhere == 0   ? FindWhole(view, pattern, false) != std::string_view::npos
                    : kWhere < 0 ? view.starts_with(pattern)
                                 : view.ends_with(pattern));
    }
  }
  *out = FormulaValue::Boolean(any);
  return NOERROR;
}

// @IsMember: every entry of the first list is in the second; @IsNotMember: none is.
template <bool kMember>
STATUS Membership(FunctionContext&, std::span<FormulaValue> args, FormulaValue* out) {
  // Entries of different kinds cannot be compared, so this is an error and not a plain "no
  // member".
  if (args[0].kind != args[1].kind) return STATUS_FORMULA_WRONG_TYPE;
  // An empty first list leaves this true, so it satisfies both @IsMember and @IsNotMember.
  bool all = true;
  for (size_t i = 0; i < args[0].size(); ++i)
    all = all && ((IndexIn(args[1], args[0], i) < args[1].size()) == kMember);
  *out = FormulaValue::Boolean(all);
  return NOERROR;
}

// @Unique(list): each entry once; @Unique alone: a text no other call gives.
STATUS Unique(FunctionContext&, std::span<FormulaValue> args, FormulaValue* out) {
  // With a list, an entry stays only if IndexIn finds it at its own position, which keeps first
  // occurrences in their order: for "A", "B", "A" the third entry is found at 0, not 2, and drops
  // out.
  if (args.empty()) {
    // One generator per thread, seeded on the thread's first call, so that calls need no lock and
    // go on along one random sequence.
    thread_local std::mt19937 generator{std::random_device{}()};
    std::string text;
    for (int i = 0; i < 5; ++i) text += static_cast<char>('A' + generator() % 26);
    char digits[8];
    // The mask limits the number to four hex digits, so with the dash and the closing zero it
    // takes 6 of the 8 bytes.
    std::snprintf(digits, sizeof digits, "-%04X", static_cast<unsigned>(generator() & 0xFFFF));
    *out = FormulaValue::Text(text + digits);
    return NOERROR;
  }
  *out = Filter(args[0], [&](size_t i) { return IndexIn(args[0], args[0], i) == i; });
  return NOERROR;
}

// @Subset(list; n): the first n entries, or the last -n.
STATUS Subset(FunctionContext&, std::span<FormulaValue> args, FormulaValue* out) {
  if (args[1].kind != ValueKind::kNumber || args[1].size() == 0) return STATUS_FORMULA_WRONG_TYPE;
  // The fraction goes first, so 0.5 counts as 0 and gets the error status, and -2.7 counts as -2.
  const double n = std::trunc(args[1].numbers[0]);
  if (n == 0) return STATUS_FORMULA_SUBSET_ZERO;
  const double size = static_cast<double>(args[0].size());
  // For 5 entries and n = -2 this starts at 5 - 2 = 3 and keeps entries 3 and 4. The limits are
  // applied while the values are still doubles, because converting a negative or too large double
  // to size_t is undefined. An n beyond the size keeps the whole list.
  const size_t first = n > 0 ? 0 : static_cast<size_t>(std::max(0.0, size + n));
  const size_t last = n > 0 ? static_cast<size_t>(std::min(size, n)) : args[0].size();
  *out = Filter(args[0], [&](size_t i) { return i >= first && i < last; });
  return NOERROR;
}

// Builds the result in one pass from left to right. Replaced text is not searched again, so
// turning "a" into "aa" ends after one replacement per original "a".
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  // An empty pattern is found at offset 0 again and again without `at` moving on, so the loop
  // would not end.
  if (from.empty()) return text;
  std::string out;
  size_t at = 0;
  for (size_t found = FindWhole(text, from, false); found != std::string::npos;
       found = FindWhole(std::string_view(text).substr(at), from, false)) {
    out.append(text, at, found).append(to);
    // `found` counts from `at`, not from the start of the text, as the search runs on the
    // remainder. For "aXbX" and "X", both hits have found = 1, while `at` goes to 2 and then to 4.
    at += found + from.size();
  }
  return out.append(text, at);
}

// @ReplaceSubstring(texts; from; to): every occurrence of from[i] becomes to[i] (the
// last "to" repeats; none replaces by "").
STATUS ReplaceSubstring(FunctionContext&, std::span<FormulaValue> args, FormulaValue* out) {
  if (Require(ValueKind::kText, args) != NOERROR) return STATUS_FORMULA_WRONG_TYPE;
  *out = args[0];
  // The pairs are applied one after the other, each to the outcome of the one before. With from
  // "a", "b" and to "b", "c", the text "a" becomes "b" and then "c".
  const auto& to = args[2].texts;
  for (auto& text : out->texts)
    for (size_t i = 0; i < args[1].texts.size(); ++i)
      text = ReplaceAll(std::move(text), args[1].texts[i], to.empty() ? "" : to[std::min(i, to.size() - 1)]);
  return NOERROR;
}

// @Replace(list; from; to): an entry equal to from[i] becomes to[i] ("" without one).
STATUS Replace(FunctionContext&, std::span<FormulaValue> args, FormulaValue* out) {
  if (Require(ValueKind::kText, args) != NOERROR) return STATUS_FORMULA_WRONG_TYPE;
  *out = args[0];
  for (size_t i = 0; i < out->texts.size(); ++i) {
    // The lookup uses the original entry in args[0], so a replacement is not itself replaced,
    // unlike in ReplaceSubstring. With from "a", "b" and to "b", "c", the entry "a" ends as "b".
    const size_t found = IndexIn(args[1], args[0], i);
    if (found < args[1].size()) out->texts[i] = found < args[2].size() ? args[2].texts[found] : "";
  }
  return NOERROR;
}

STATUS Text(FunctionContext&, std::span<FormulaValue> args, FormulaValue* out) {
  *out = FormulaValue::Texts({});
  // Takes entries of any kind; EntryText gives the text form of each, and the result has as many
  // entries as the argument.
  for (size_t i = 0; i < args[0].size(); ++i) out->texts.push_back(EntryText(args[0], i));
  return NOERROR;
}

// Applies `map` to every text entry.
template <std::string (*Map)(std::string_view)>
STATUS MapTexts(FunctionContext&, std::span<FormulaValue> args, FormulaValue* out) {
  if (Require(ValueKind::kText, args) != NOERROR) return STATUS_FORMULA_WRONG_TYPE;
  *out = FormulaValue::Texts({});
  for (const auto& text : args[0].texts) out->texts.push_back(Map(text));
  return NOERROR;
}

std::string Upper(std::string_view text) { return TranslateCase(text, TRANSLATE_UPPER); }
std::string Lower(std::string_view text) { return TranslateCase(text, TRANSLATE_LOWER); }

// Lowers the whole text, then raises the letters that start a word. A word starts at the beginning
// and after a space, hyphen or tab but not after an apostrophe: "MARY-ANN O'NEIL" gives "Mary-Ann
// O'neil".
std::string Proper(std::string_view text) {
  std::string out = Lower(text);
  bool start = true;
  for (char& c : out) {
    // Only a to z are raised, by their distance of 32 from A to Z. The bytes of other letters stay
    // as Lower left them.
    if (start && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    start = c == ' ' || c == '-' || c == '\t';
  }
  return out;
}

// Drops leading spaces and shortens inner runs to one space, so "  a  b " becomes "a b". Tabs and
// line ends are kept.
std::string Collapse(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  // The loop lets no two spaces stand together, so at most one is left at the end.
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// @Trim: spaces collapsed, empty entries dropped.
STATUS Trim(FunctionContext& context, std::span<FormulaValue> args, FormulaValue* out) {
  const STATUS status = MapTexts<Collapse>(context, args, out);
  // This runs after collapsing, so entries made of spaces alone go too, and a list of blank
  // entries comes out with none.
  if (status == NOERROR) std::erase(out->texts, std::string());
  return status;
}

// Counts characters, not bytes. The offsets hold one more value than there are characters, so an
// empty text gives 1 - 1 = 0.
STATUS Length(FunctionContext&, std::span<FormulaValue> args, FormulaValue* out) {
  if (Require(ValueKind::kText, args) != NOERROR) return STATUS_FORMULA_WRONG_TYPE;
  *out = FormulaValue::Numbers({});
  for (const auto& text : args[0].texts)
    out->numbers.push_back(static_cast<double>(CharOffsets(text).size() - 1));
  return NOERROR;
}

// @Elements: the entry count; a single empty text counts as none.
STATUS Elements(FunctionContext&, std::span<FormulaValue> args, FormulaValue* out) {
  // Only a lone empty text is treated this way; a list of two empty texts counts 2.
  const bool empty_text = args[0].kind == ValueKind::kText && args[0].size() == 1 && args[0].texts[0].empty();
  *out = FormulaValue::Number(empty_text ? 0 : static_cast<double>(args[0].size()));
  return NOERROR;
}

// The separator stands between entries only and is a space when none is given. An empty list gives
// one empty text, not an empty list.
STATUS Implode(FunctionContext&, std::span<FormulaValue> args, FormulaValue* out) {
  if (Require(ValueKind::kText, args) != NOERROR) return STATUS_FORMULA_WRONG_TYPE;
  const std::string separator = args.size() > 1 && args[1].size() ? args[1].texts[0] : " ";
  std::string text;
  for (size_t i = 0; i < args[0].texts.size(); ++i) text += (i ? separator : "") + args[0].texts[i];
  *out = FormulaValue::Text(std::move(text));
  return NOERROR;
}

// @Explode(text [; separators [; keep empty parts [; new lines separate]]]): split at any
// separator character; empty parts dropped unless kept.
STATUS Explode(FunctionContext&, std::span<FormulaValue> args, FormulaValue* out) {
  // Both halves are bounded by the actual argument count, since first and subspan must not reach
  // past the end of the span.
  if (Require(ValueKind::kText, args.first(std::min<size_t>(args.size(), 2))) != NOERROR ||
      Require(ValueKind::kNumber, args.subspan(std::min<size_t>(args.size(), 2))) != NOERROR)
    return STATUS_FORMULA_WRONG_TYPE;
  std::string separators = args.size() > 1 && args[1].size() ? args[1].texts[0] : " ,;";
  const bool keep_empty = args.size() > 2 && args[2].IsTrue();
  // The line end is added to given separators as well as to the default ones, unless a fourth
  // argument is present and false.
  if (args.size() < 4 || args[3].IsTrue()) separators += '\n';
  *out = FormulaValue::Texts({});
  for (const auto& text : args[0].texts) {
    std::string part;
    // A separator is added to the text so that the last part is closed by the same branch as the
    // others. By default "a,,b" gives "a" and "b"; with empty parts kept it gives "a", "" and "b".
    for (char c : text + separators.substr(0, 1)) {
      if (separators.find(c) == std::string::npos) {
        part += c;
      } else if (keep_empty || !part.empty()) {
        out->texts.push_back(std::move(part));
        // A moved-from string has no certain content, so it is emptied before the next part is
        // gathered.
        part.clear();
      }
    }
  }
  return NOERROR;
}

// @TextToNumber: white space skipped, the longest number that begins the text, else 0.
STATUS TextToNumber(FunctionContext&, std::span<FormulaValue> args, FormulaValue* out) {
  if (args[0].kind == ValueKind::kNumber) return *out = args[0], NOERROR;
  if (Require(ValueKind::kText, args) != NOERROR) return STATUS_FORMULA_WRONG_TYPE;
  *out = FormulaValue::Numbers({});
  for (const auto& text : args[0].texts) {
    size_t at = text.find_first_not_of(" \t\r\n");
    // from_chars does not accept a leading plus sign, so it is stepped over here: "+12abc" reads
    // as 12.
    if (at != std::string::npos && text[at] == '+') ++at;
    double number = 0;
    // On failure from_chars leaves `number` untouched, so a text with no number at its start keeps
    // the 0 set above.
    if (at != std::string::npos) std::from_chars(text.data() + at, text.data() + text.size(), number);
    out->numbers.push_back(number);
  }
  return NOERROR;
}

// @Name([keyword]; names): a part or form of hierarchical names.
std::string NamePart(uint32_t keyword, const std::string& name) {
  char buffer[NAME_BUFFER_SIZE];
  if (keyword == FORMULA_KEYWORD_ABBREVIATE || keyword == FORMULA_KEYWORD_CANONICALIZE) {
    const STATUS status = keyword == FORMULA_KEYWORD_ABBREVIATE
                              ? NameAbbreviate(name.c_str(), buffer, sizeof buffer)
                              : NameCanonicalize(name.c_str(), buffer, sizeof buffer);
    // A name that cannot be converted comes back as it was, while a name that cannot be parsed for
    // its parts, below, gives "".
    return status == NOERROR ? buffer : name;
  }
  NAMEPARTS parts;
  if (NameParse(nullptr, 0, name.c_str(), &parts, sizeof parts) != NOERROR) return "";
  const NAMEPART& part = keyword == FORMULA_KEYWORD_CN  ? parts.CommonName
                         : keyword == FORMULA_KEYWORD_O ? parts.Organization
                         : keyword == FORMULA_KEYWORD_C ? parts.Country
                                                        : parts.OrgUnit[0];
  // The part is copied by its length and not up to a closing zero. A null Text marks a part the
  // name does not have.
  return part.Text ? std::string(part.Text, part.Length) : "";
}

STATUS Name(FunctionContext&, std::span<FormulaValue> args, FormulaValue* out) {
  if (args[0].kind != ValueKind::kTime || args[0].size() == 0 || args[1].kind != ValueKind::kText)
    return STATUS_FORMULA_WRONG_TYPE;
  // The keyword arrives as a time value, with its code in the first Innards word. That is why the
  // check above asks for the time kind.
  const uint32_t keyword = args[0].times[0].Innards[0];
  // This range test relies on the numeric order of the keyword constants. Codes inside it that
  // NamePart does not compare by name fall through to the first organizational unit.
  if (keyword < FORMULA_KEYWORD_ABBREVIATE || keyword > FORMULA_KEYWORD_CN)
    return STATUS_FORMULA_KEYWORD_UNSUPPORTED;
  *out = FormulaValue::Texts({});
  for (const auto& name : args[1].texts) out->texts.push_back(NamePart(keyword, name));
  return NOERROR;
}

// Truth values are plain numbers here, so one template serves all the functions that answer a
// fixed 1 or 0.
template <int kValue>
STATUS Constant(FunctionContext&, std::span<FormulaValue>, FormulaValue* out) {
  *out = FormulaValue::Number(kValue);
  return NOERROR;
}

STATUS Platform(FunctionContext&, std::span<FormulaValue>, FormulaValue* out) {
  *out = FormulaValue::Text("Windows/32");
  return NOERROR;
}

// @Failure(message): the message, which fails an input validation.
STATUS Failure(FunctionContext&, std::span<FormulaValue> args, FormulaValue* out) {
  // Success answers the number 1 and this answers text, so the kind of the result tells the two
  // apart.
  if (Require(ValueKind::kText, args) != NOERROR) return STATUS_FORMULA_WRONG_TYPE;
  *out = args[0];
  return NOERROR;
}

// Handlers such as Slice and Membership read args[1] without looking at the count, so the number
// of arguments has to be settled before a handler is called.
constexpr FunctionEntry kTextFunctions[] = {
    {FORMULA_FN_TRUE, Constant<1>},
    {FORMULA_FN_SUCCESS, Constant<1>},
    {FORMULA_FN_FAILURE, Failure},
    {FORMULA_FN_FALSE, Constant<0>},
    {FORMULA_FN_YES, Constant<1>},
    {FORMULA_FN_NO, Constant<0>},
    {FORMULA_FN_ALL, Constant<1>},
    {FORMULA_FN_TEXT, Text},
    {FORMULA_FN_TRIM, Trim},
    {FORMULA_FN_UPPERCASE, MapTexts<Upper>},
    {FORMULA_FN_LOWERCASE, MapTexts<Lower>},
    {FORMULA_FN_PROPERCASE, MapTexts<Proper>},
    {FORMULA_FN_LENGTH, Length},
    {FORMULA_FN_ELEMENTS, Elements},
    {FORMULA_FN_CONTAINS, Holds<0>},
    {FORMULA_FN_BEGINS, Holds<-1>},
    {FORMULA_FN_ENDS, Holds<1>},
    {FORMULA_FN_ISMEMBER, Membership<true>},
    {FORMULA_FN_ISNOTMEMBER, Membership<false>},
    {FORMULA_FN_UNIQUE, Unique},
    {FORMULA_FN_IMPLODE, Implode},
    {FORMULA_FN_EXPLODE, Explode},
    {FORMULA_FN_MIDDLE, Middle<false>},
    {FORMULA_FN_MIDDLEBACK, Middle<true>},
    {FORMULA_FN_LEFT, Slice<Side::kLeft>},
    {FORMULA_FN_RIGHT, Slice<Side::kRight>},
    {FORMULA_FN_LEFTBACK, Slice<Side::kLeftBack>},
    {FORMULA_FN_RIGHTBACK, Slice<Side::kRightBack>},
    {FORMULA_FN_SUBSET, Subset},
    {FORMULA_FN_REPLACESUBSTRING, ReplaceSubstring},
    {FORMULA_FN_REPLACE, Replace},
    {FORMULA_FN_TEXTTONUMBER, TextToNumber},
    {FORMULA_FN_NAME, Name},
    {FORMULA_FN_PLATFORM, Platform},
};

}  // namespace

// The span points at a constant array that lives as long as the program, so it may be kept.
std::span<const FunctionEntry> TextFunctions() { return kTextFunctions; }

}  // namespace rivov::formula

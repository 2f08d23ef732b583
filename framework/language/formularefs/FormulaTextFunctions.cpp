// The text and list functions of reference collection: equality, negation, concatenation,
// conversions, left and right parts, subsets, replacements and name parts.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/string/LmbcsText.h"
#include "core/string/WideText.h"
#include "design/formula/FormulaLayout.h"
#include "language/formularefs/FunctionCall.h"
#include "language/formularefs/TextPattern.h"
#include "rivov/formula.h"
#include "rivov/names.h"
#include "rivov/time.h"

namespace {

using ValueOut = std::unique_ptr<FormulaValue>;

// The entries are copied out as strings, so callers can change them in place without touching the
// argument. The part number goes to TextListPart as given, including the -1 some callers pass.
std::vector<std::string> EntriesOf(const FormulaValue& value, int part) {
  const TextListPart entries(value, part);
  std::vector<std::string> result(entries.Count());
  for (uint16_t i = 0; i < entries.Count(); ++i) result[i] = entries.Entry(i);
  return result;
}

// Adds one text-list part of `entries` (a part too long for 16 bits makes the call fail).
KRVSTATUS AddTextPart(const std::vector<std::string>& entries, ValueOut* out) {
  std::vector<uint8_t> part;
  if (!BuildTextListPart(entries, &part)) return STATUS_FORMULA_WRONG_TYPE;
  // The value is made with the first part and later calls append to it, so a function with several
  // parts calls this once per part. An empty entry list still adds a part, which keeps the
  // result's parts in step with the argument's.
  if (!*out) *out = FormulaValue::Make(TYPE_TEXT_LIST);
  (*out)->Append(TYPE_TEXT_LIST, part.data(), static_cast<uint16_t>(part.size()));
  return 0;
}

// Two arguments of one of two type pairs, tried in order.
KRVSTATUS TwoArguments(const FunctionCall& call, uint16_t first, uint16_t second, uint16_t altFirst, uint16_t altSecond,
                       const FormulaValue** a, const FormulaValue** b) {
  // Only a wrong type leads to the second pair; any other failure is returned at once. An
  // `altFirst` of 0 means there is no second pair.
  const KRVSTATUS status = call.Arguments({{first, a}, {second, b}});
  if (status != STATUS_FORMULA_WRONG_TYPE || altFirst == 0) return status;
  return call.Arguments({{altFirst, a}, {altSecond, b}});
}

// The bytes of the first `count` characters (a fractional count counts up).
size_t LeadingCharBytes(const std::string& text, double count) {
  // Walks character by character because a character may take several bytes. The step counter is
  // compared with the count as a double, so 2.5 lets steps 0, 1 and 2 through and takes three
  // characters.
  const char* at = text.data();
  const char* end = at + text.size();
  for (double steps = 0; steps < count && at < end; ++steps) {
    const uint16_t step = CharNext(&at, CharCallRemaining(at, end), NativeCharSetInfo());
    // Without this a step of zero bytes would leave the position where it is and the loop could
    // run on for a huge count.
    if (step == 0) break;
    at += step;
  }
  return static_cast<size_t>(at - text.data());
}

// Byte offset of character `chars` of the text.
size_t CharOffset(const std::string& text, uint32_t chars) {
  // Needed wherever a position counted in characters is to index a std::string, which counts in
  // bytes.
  uint32_t bytes = 0;
  CharsToBytes(text.data(), static_cast<uint32_t>(text.size()), chars, &bytes, NativeCharSetInfo());
  return bytes;
}

// The first literal occurrence of `pattern` in `text`: its byte offset and the byte offset
// just after it; false when there is none.
bool FindLiteral(const std::string& text, const std::string& pattern, uint32_t* startChar, size_t* at, size_t* after) {
  // The pattern goes through the wildcard translator in its function mode, and the search then
  // reports character positions, which are turned into byte offsets for the caller. `startChar` is
  // both where the search begins and what it leaves for the next one: EvaluateLeftBack passes the
  // same variable again to walk through the matches.
  const auto search = WildcardToRegex(pattern.data(), static_cast<uint16_t>(pattern.size()), TEXT_PATTERN_FUNCTIONS);
  uint32_t matchStart = 0, matchEnd = 0;
  if (search->Find(text.data(), static_cast<uint16_t>(text.size()), startChar, &matchStart, &matchEnd) != 0)
    return false;
  *at = CharOffset(text, matchStart);
  *after = CharOffset(text, matchEnd);
  return true;
}

// The second argument of @Left and @Right: a count or a pattern.
struct SliceArgument {
  // Tells which of the other two fields counts; the one not chosen keeps its empty value.
  bool byCount;
  double count;
  std::string pattern;
};

using SliceRule = std::string (*)(const std::string& entry, const SliceArgument& argument);

std::string LeftOf(const std::string& entry, const SliceArgument& argument) {
  if (argument.byCount) {
    if (entry.empty() || argument.count == 0 || argument.count < 0) return {};
    // Compares with the byte size, which is never less than the number of characters, so a count
    // this large covers the whole entry and no walk is needed.
    if (argument.count >= static_cast<double>(entry.size())) return entry;
    return entry.substr(0, LeadingCharBytes(entry, argument.count));
  }
  if (entry.empty() || argument.pattern.empty()) return {};
  if (entry.size() <= argument.pattern.size()) return entry;
  uint32_t start = 0;
  size_t at = 0, after = 0;
  return FindLiteral(entry, argument.pattern, &start, &at, &after) ? entry.substr(0, at) : std::string();
}

// The right-hand counterpart: the last n characters, or the text after the first
// occurrence of the pattern.
std::string RightOf(const std::string& entry, const SliceArgument& argument) {
  if (argument.byCount) {
    if (entry.empty() || argument.count <= 0) return {};
    // A quick test that avoids counting characters. It is not enough alone: three characters in 6
    // bytes with a count of 4 pass it and are caught by the comparison with the real character
    // count below.
    if (argument.count >= static_cast<double>(entry.size())) return entry;
    uint32_t chars = 0;
    CountTextChars(entry.data(), static_cast<uint32_t>(entry.size()), &chars, NativeCharSetInfo());
    // Rounds a fractional count up, as LeadingCharBytes does for the left side. With 5 characters
    // and a count of 2.5, three are kept and the cut falls at character 2.
    const double keep = std::ceil(argument.count);
    // Also keeps the unsigned subtraction below from going under zero.
    if (keep >= chars) return entry;
    return entry.substr(CharOffset(entry, chars - static_cast<uint32_t>(keep)));
  }
  if (entry.empty() || argument.pattern.empty()) return {};
  uint32_t start = 0;
  size_t at = 0, after = 0;
  // Cuts at the end of the first match, so the pattern itself is left out; without a match the
  // result is empty.
  return FindLiteral(entry, argument.pattern, &start, &at, &after) ? entry.substr(after) : std::string();
}

// @Left and @Right: pairwise over parts, entry by entry.
KRVSTATUS EvaluateSlice(const FunctionCall& call, SliceRule rule, ValueOut* out) {
  const FormulaValue *texts = nullptr, *second = nullptr;
  // The number pair is tried first, so a second argument that fits a number range is a count and
  // only otherwise a pattern.
  if (KRVSTATUS status = TwoArguments(call, TYPE_TEXT_LIST, TYPE_NUMBER_RANGE, TYPE_TEXT_LIST, TYPE_TEXT_LIST, &texts, &second))
    return status;
  const bool byCount = second->GetType() == TYPE_NUMBER_RANGE;
  // Parts are matched through PairedCount and PairedIndex, so the two arguments need not have the
  // same number of parts. Each pair gives one result part.
  const size_t parts = PairedCount(texts->GetPartCount(), second->GetPartCount());
  for (size_t p = 0; p < parts; ++p) {
    const int textPart = static_cast<int>(PairedIndex(p, texts->GetPartCount()));
    const int secondPart = static_cast<int>(PairedIndex(p, second->GetPartCount()));
    SliceArgument argument{byCount, 0, {}};
    if (byCount) {
      const NumberListPart numbers(*second, secondPart);
      // A part without single numbers leaves the count at 0, which makes every entry of that
      // result part empty.
      if (numbers.Singles()) argument.count = numbers.Number(0);
    } else {
      // Only the first entry of the part serves as the pattern, for all the texts paired with it.
      argument.pattern = TextListPart(*second, secondPart).Entry(0);
    }
    std::vector<std::string> entries = EntriesOf(*texts, textPart);
    // Entries are replaced, not removed: one that yields nothing stays as an empty text, so
    // positions in the list are kept.
    for (auto& entry : entries) entry = rule(entry, argument);
    if (KRVSTATUS status = AddTextPart(entries, out)) return status;
  }
  return 0;
}

// Numbers of a number-list part as doubles.
std::vector<double> NumbersOf(const FormulaValue& value) {
  // Reads single numbers only; pairs in the list are not returned.
  const NumberListPart part(value);
  std::vector<double> numbers(part.Singles());
  for (uint16_t i = 0; i < part.Singles(); ++i) numbers[i] = part.Number(i);
  return numbers;
}

// A time or number list part: singles, then pairs.
struct RangePart {
  // Raw element bytes, 8 for a single and 16 for a pair. They are gathered apart because a
  // finished part lists all singles before all pairs, whichever argument they came from.
  std::vector<uint8_t> singles, pairs;
  uint16_t singleCount = 0, pairCount = 0;
};

// Called once per argument, in argument order, to add that part's elements behind those already
// gathered.
void AddRangeEntries(const FormulaValue& value, int part, RangePart* range) {
  const NumberListPart entries(value, part);
  // The test on the count keeps Single(0) from being asked for when the part has no singles; pairs
  // are treated the same way.
  if (entries.Singles()) range->singles.insert(range->singles.end(), entries.Single(0), entries.Single(0) + 8u * entries.Singles());
  if (entries.Pairs()) range->pairs.insert(range->pairs.end(), entries.Pair(0), entries.Pair(0) + 16u * entries.Pairs());
  // The 16-bit counts cannot wrap unnoticed: the finished part may have at most 65535 bytes, room
  // for no more than 8191 singles, and EvaluateListConcat refuses a larger one.
  range->singleCount = static_cast<uint16_t>(range->singleCount + entries.Singles());
  range->pairCount = static_cast<uint16_t>(range->pairCount + entries.Pairs());
}

}  // namespace

// Equality: 1 when some pair of elements of the first parts is equal.
KRVSTATUS EvaluateEqual(const FunctionCall& call, ValueOut* out) {
  // Elements are compared by paired position, not each with each, and the search stops at the
  // first equal pair. Texts are compared byte for byte, so case matters.
  const FormulaValue *a = nullptr, *b = nullptr;
  if (KRVSTATUS status = TwoArguments(call, TYPE_TEXT_LIST, TYPE_TEXT_LIST, TYPE_NUMBER_RANGE, TYPE_NUMBER_RANGE, &a, &b))
    return status;
  bool equal = false;
  if (a->GetType() == TYPE_TEXT_LIST) {
    const auto left = EntriesOf(*a, -1), right = EntriesOf(*b, -1);
    // With an empty text list nothing is compared and the result is 0.
    if (!left.empty() && !right.empty())
      for (size_t i = 0; i < PairedCount(left.size(), right.size()) && !equal; ++i)
        equal = left[PairedIndex(i, left.size())] == right[PairedIndex(i, right.size())];
  } else {
    const auto left = NumbersOf(*a), right = NumbersOf(*b);
    // Unlike the text case, an empty number list returns success and leaves `out` without a value.
    if (left.empty() || right.empty()) return 0;
    for (size_t i = 0; i < PairedCount(left.size(), right.size()) && !equal; ++i)
      equal = left[PairedIndex(i, left.size())] == right[PairedIndex(i, right.size())];
  }
  const double result = equal ? 1.0 : 0.0;
  *out = FormulaValue::Make(TYPE_NUMBER, &result, sizeof result);
  return 0;
}

// Negates the single numbers of one list part by changing their stored bytes. Pairs are not
// carried over.
KRVSTATUS EvaluateNegate(const FunctionCall& call, ValueOut* out) {
  const FormulaValue* numbers = nullptr;
  if (KRVSTATUS status = call.Arguments({{TYPE_NUMBER_RANGE, &numbers}})) return status;
  const NumberListPart part(*numbers);
  // Two count words, then 8 bytes per number: three numbers take 28 bytes. The vector starts
  // zeroed, so the pair count in the second word is already 0.
  std::vector<uint8_t> negated(4 + 8u * part.Singles());
  WriteLittleWord(negated.data(), part.Singles());
  for (uint16_t i = 0; i < part.Singles(); ++i) {
    std::memcpy(&negated[4 + 8u * i], part.Single(i), 8);
    // The last byte of a little-endian double holds the sign in its top bit. For 5.0 that byte
    // goes from 0x40 to 0xC0, giving -5.0; a zero becomes negative zero.
    negated[4 + 8u * i + 7] ^= 0x80;
  }
  *out = FormulaValue::Make(TYPE_NUMBER_RANGE, negated.data(), static_cast<uint16_t>(negated.size()));
  return 0;
}

// List concatenation, pairwise over parts.
KRVSTATUS EvaluateListConcat(const FunctionCall& call, ValueOut* out) {
  const FormulaValue *a = nullptr, *b = nullptr;
  // Both arguments must be text lists or both time ranges; a mixed pair matches neither attempt.
  if (KRVSTATUS status = TwoArguments(call, TYPE_TEXT_LIST, TYPE_TEXT_LIST, TYPE_TIME_RANGE, TYPE_TIME_RANGE, &a, &b))
    return status;
  const size_t parts = PairedCount(a->GetPartCount(), b->GetPartCount());
  for (size_t p = 0; p < parts; ++p) {
    const int left = static_cast<int>(PairedIndex(p, a->GetPartCount()));
    const int right = static_cast<int>(PairedIndex(p, b->GetPartCount()));
    if (a->GetType() == TYPE_TEXT_LIST) {
      // The left argument's entries come first and keep their order, duplicates included.
      auto entries = EntriesOf(*a, left);
      const auto more = EntriesOf(*b, right);
      entries.insert(entries.end(), more.begin(), more.end());
      if (KRVSTATUS status = AddTextPart(entries, out)) return status;
      continue;
    }
    RangePart range;
    AddRangeEntries(*a, left, &range);
    AddRangeEntries(*b, right, &range);
    // Room for the single count and the pair count. Two singles and one pair joined with one
    // single give counts of 3 and 1 and a part of 4 + 24 + 16 = 44 bytes.
    std::vector<uint8_t> part(4);
    WriteLittleWord(part.data(), range.singleCount);
    WriteLittleWord(part.data() + 2, range.pairCount);
    part.insert(part.end(), range.singles.begin(), range.singles.end());
    part.insert(part.end(), range.pairs.begin(), range.pairs.end());
    // Checked before the cast to a 16-bit size below, which would otherwise cut the length short.
    if (part.size() > 0xFFFF) return STATUS_FORMULA_WRONG_TYPE;
    if (!*out) *out = FormulaValue::Make(TYPE_TIME_RANGE);
    (*out)->Append(TYPE_TIME_RANGE, part.data(), static_cast<uint16_t>(part.size()));
  }
  return 0;
}

// Text concatenation, pairwise over parts and, within a pair, over entries.
KRVSTATUS EvaluateTextConcat(const FunctionCall& call, ValueOut* out) {
  const FormulaValue *a = nullptr, *b = nullptr;
  if (KRVSTATUS status = call.Arguments({{TYPE_TEXT_LIST, &a}, {TYPE_TEXT_LIST, &b}})) return status;
  const size_t parts = PairedCount(a->GetPartCount(), b->GetPartCount());
  for (size_t p = 0; p < parts; ++p) {
    const auto left = EntriesOf(*a, static_cast<int>(PairedIndex(p, a->GetPartCount())));
    const auto right = EntriesOf(*b, static_cast<int>(PairedIndex(p, b->GetPartCount())));
    // Stays empty when either side has no entries; the empty part is still added, so the result
    // keeps one part per pair.
    std::vector<std::string> joined;
    if (!left.empty() && !right.empty())
      for (size_t i = 0; i < PairedCount(left.size(), right.size()); ++i)
        joined.push_back(left[PairedIndex(i, left.size())] + right[PairedIndex(i, right.size())]);
    if (KRVSTATUS status = AddTextPart(joined, out)) return status;
  }
  return 0;
}

KRVSTATUS EvaluateTextToTime(const FunctionCall& call, ValueOut* out) {
  const FormulaValue* texts = nullptr;
  if (KRVSTATUS status = call.Arguments({{TYPE_TEXT_LIST, &texts}})) return status;
  // Fetched once and used for every part, so all texts are read under the same international
  // settings.
  INTLSETTINGS settings{};
  IntlSettingsGet(&settings);
  KRVSTATUS status = 0;
  for (size_t p = 0; p < texts->GetPartCount(); ++p) {
    // Only the first entry of each part is read.
    const std::string text = TextListPart(*texts, static_cast<int>(p)).Entry(0);
    TIMEDATE time{};
    status = TextToTime(&settings, nullptr, text.data(), static_cast<uint16_t>(text.size()), &time);
    if (status != NOERROR) continue;
    // The value is created when the first text converts, so `out` stays empty if none does.
    if (!*out) *out = FormulaValue::Make(TYPE_TIME_RANGE);
    (*out)->Append(TYPE_TIME, &time, sizeof time);
  }
  return status;
}

// The number that begins a text, read as the C library reads one (0 when none does).
KRVSTATUS EvaluateTextToNumber(const FunctionCall& call, ValueOut* out) {
  const FormulaValue* texts = nullptr;
  if (KRVSTATUS status = call.Arguments({{TYPE_TEXT_LIST, &texts}})) return status;
  for (size_t p = 0; p < texts->GetPartCount(); ++p) {
    const std::string text = TextListPart(*texts, static_cast<int>(p)).Entry(0);
    // Goes through wide characters so that a multi-byte character is judged as one unit; its
    // single bytes could otherwise be taken for digits or signs.
    const std::u16string wide = TextToWideString(text.data(), static_cast<int32_t>(text.size()));
    std::string ascii;
    for (char16_t c : wide) ascii += c < 0x80 ? static_cast<char>(c) : '\x7F';  // other characters end a number
    // strtod skips leading white space and stops at the first character that cannot continue the
    // number: "12 apples" gives 12 and "1e3" gives 1000. The decimal separator it accepts follows
    // the C locale.
    const double number = std::strtod(ascii.c_str(), nullptr);
    if (!*out) *out = FormulaValue::Make(TYPE_NUMBER_RANGE);
    (*out)->Append(TYPE_NUMBER, &number, sizeof number);
  }
  return 0;
}

KRVSTATUS EvaluateLeft(const FunctionCall& call, ValueOut* out) { return EvaluateSlice(call, LeftOf, out); }

KRVSTATUS EvaluateRight(const FunctionCall& call, ValueOut* out) { return EvaluateSlice(call, RightOf, out); }

KRVSTATUS EvaluateSubset(const FunctionCall& call, ValueOut* out) {
  const FormulaValue *texts = nullptr, *count = nullptr;
  if (KRVSTATUS status = call.Arguments({{TYPE_TEXT_LIST, &texts}, {TYPE_NUMBER_RANGE, &count}})) return status;
  const auto numbers = NumbersOf(*count);
  // The fraction is dropped toward zero, so 2.9 selects 2 entries. An empty list, 0 and values
  // such as -0.5 all become 0 and are refused before any part is added.
  const double n = numbers.empty() ? 0 : std::trunc(numbers[0]);
  if (n == 0) return STATUS_FORMULA_SUBSET_ZERO;
  for (size_t p = 0; p < texts->GetPartCount(); ++p) {
    auto entries = EntriesOf(*texts, static_cast<int>(p));
    // The count is limited to the list's size while still a double, so a huge number never reaches
    // the integer cast. A positive count keeps entries from the front, a negative one from the
    // back: with 5 entries and -2, `keep` is 2 and the first 3 are erased.
    const size_t keep = static_cast<size_t>(std::min(std::fabs(n), static_cast<double>(entries.size())));
    if (n > 0)
      entries.resize(keep);
    else
      entries.erase(entries.begin(), entries.end() - static_cast<std::ptrdiff_t>(keep));
    if (KRVSTATUS status = AddTextPart(entries, out)) return status;
  }
  return 0;
}

namespace {

// One result part per part of S, F and T, each entry of S's part changed by `change`.
using EntryChange = std::string (*)(const std::string& entry, const std::vector<std::string>& from,
                                    const std::vector<std::string>& to);

// Shared by both replacement functions, which differ only in `change`. Parts are combined each
// with each, not paired: 2, 1 and 3 parts give 6 result parts, with the parts of `to` varying
// fastest.
KRVSTATUS EvaluateReplacement(const FunctionCall& call, EntryChange change, ValueOut* out) {
  const FormulaValue *source = nullptr, *from = nullptr, *to = nullptr;
  if (KRVSTATUS status =
          call.Arguments({{TYPE_TEXT_LIST, &source}, {TYPE_TEXT_LIST, &from}, {TYPE_TEXT_LIST, &to}}))
    return status;
  for (size_t s = 0; s < source->GetPartCount(); ++s)
    for (size_t f = 0; f < from->GetPartCount(); ++f)
      for (size_t t = 0; t < to->GetPartCount(); ++t) {
        const auto fromEntries = EntriesOf(*from, static_cast<int>(f));
        const auto toEntries = EntriesOf(*to, static_cast<int>(t));
        // Read again for each combination because the loop below overwrites the entries; every
        // result must start from the source text.
        auto entries = EntriesOf(*source, static_cast<int>(s));
        for (auto& entry : entries) entry = change(entry, fromEntries, toEntries);
        if (KRVSTATUS status = AddTextPart(entries, out)) return status;
      }
  return 0;
}

std::string ReplaceSubstrings(const std::string& entry, const std::vector<std::string>& from,
                              const std::vector<std::string>& to) {
  // With nothing to search for the entry is returned as it is.
  if (from.empty()) return entry;
  const CKRVString text(entry.data(), entry.size());
  // Only the first entry of each list takes part, and an empty `to` list makes the replacement an
  // empty text.
  const CKRVString search(from[0].data(), from[0].size());
  const CKRVString replacement = to.empty() ? CKRVString() : CKRVString(to[0].data(), to[0].size());
  return text.Replace(search, replacement).GetText();
}

std::string ReplaceEntry(const std::string& entry, const std::vector<std::string>& from,
                         const std::vector<std::string>& to) {
  // Compares whole entries, and the first match decides. With `from` holding a and b and `to`
  // holding only x, a becomes x, b has no counterpart and becomes empty, and c stays c.
  for (size_t i = 0; i < from.size(); ++i)
    if (from[i] == entry) return i < to.size() ? to[i] : std::string();
  return entry;
}

}  // namespace

KRVSTATUS EvaluateReplaceTextLists(const FunctionCall& call, ValueOut* out) {
  return EvaluateReplacement(call, ReplaceSubstrings, out);
}

KRVSTATUS EvaluateReplaceEntries(const FunctionCall& call, ValueOut* out) {
  return EvaluateReplacement(call, ReplaceEntry, out);
}

// @LeftBack with a pattern: the text before its last occurrence.
KRVSTATUS EvaluateLeftBack(const FunctionCall& call, ValueOut* out) {
  const FormulaValue *texts = nullptr, *patterns = nullptr;
  if (KRVSTATUS status = call.Arguments({{TYPE_TEXT_LIST, &texts}, {TYPE_TEXT_LIST, &patterns}})) return status;
  // One pattern, the first entry, applies to all the texts.
  const std::string pattern = TextListPart(*patterns).Entry(0);
  auto entries = EntriesOf(*texts, -1);
  for (auto& entry : entries) {
    // An empty pattern gives an empty text without starting a search.
    if (pattern.empty()) {
      entry.clear();
      continue;
    }
    uint32_t start = 0;
    // Each match overwrites `last`, so the final one remains, and `start` carries the search
    // forward between calls. For "a/b/c" and "/" the matches are at 1 and 3, which leaves "a/b".
    // If no match was found, `last` is still npos and the entry becomes empty.
    size_t at = 0, after = 0, last = std::string::npos;
    while (FindLiteral(entry, pattern, &start, &at, &after)) last = at;
    entry = last == std::string::npos ? std::string() : entry.substr(0, last);
  }
  return AddTextPart(entries, out);
}

// @Name([CN]; names): the common-name part of each name.
KRVSTATUS EvaluateNamePart(const FunctionCall& call, ValueOut* out) {
  const FormulaValue *keyword = nullptr, *names = nullptr;
  // The keyword arrives as a time value: the 8 bytes of its first single are its code.
  if (KRVSTATUS status = call.Arguments({{TYPE_TIME_RANGE, &keyword}, {TYPE_TEXT_LIST, &names}})) return status;
  const NumberListPart keywordPart(*keyword);
  uint64_t code = 0;
  // Copied as raw bytes so they can be compared as one integer; without a single the code stays 0.
  if (keywordPart.Singles()) std::memcpy(&code, keywordPart.Single(0), sizeof code);
  auto entries = EntriesOf(*names, -1);
  for (auto& entry : entries) {
    // Tested per name, so an empty name list is never refused for its keyword.
    if (code != FORMULA_KEYWORD_CN) return STATUS_FORMULA_KEYWORD_UNSUPPORTED;
    NAMEPARTS parts{};
    // A name that cannot be parsed ends the whole call, and `out` is still untouched because the
    // part is added only after the loop.
    if (KRVSTATUS status = NameParse(nullptr, 0, entry.c_str(), &parts, sizeof parts)) return status;
    // The part is taken by its length, not up to a terminator. The new string is complete before
    // the entry is overwritten, so the copy holds even if the part's text lies inside the entry. A
    // name without a common name becomes an empty text and keeps its place.
    entry = parts.CommonName.Text ? std::string(parts.CommonName.Text, parts.CommonName.Length) : std::string();
  }
  return AddTextPart(entries, out);
}

// TextCompare: LMBCS texts compared in collating order through ICU's root collator.
// Flag 0x0001 ignores case, 0x0004 ignores accents; without either only identical texts
// compare equal. One collator per combination, shared: comparing is thread-safe in ICU.
#include <unicode/ucol.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <vector>

#include "charset_info.h"
#include "text/text_compare.h"

namespace {

UCollator* OpenCollator(bool ignore_case, bool ignore_accents) {
  UErrorCode err = U_ZERO_ERROR;
  UCollator* coll = ucol_open("", &err);
  if (U_FAILURE(err)) return nullptr;
  UColAttributeValue strength = UCOL_IDENTICAL;
  if (ignore_accents) strength = UCOL_PRIMARY;
  else if (ignore_case) strength = UCOL_SECONDARY;
  ucol_setStrength(coll, strength);
  // Accents ignored but case kept: the case level brings case back above primary.
  if (ignore_accents && !ignore_case) ucol_setAttribute(coll, UCOL_CASE_LEVEL, UCOL_ON, &err);
  return coll;
}

const UCollator* CollatorFor(uint16_t flags) {
  static std::array<UCollator*, 4> collators;
  static std::once_flag once;
  std::call_once(once, [] {
    for (int i = 0; i < 4; ++i) collators[i] = OpenCollator(i & 1, i & 2);
  });
  const int index = ((flags & TEXT_COMPARE_NOCASE) ? 1 : 0) |
                    ((flags & TEXT_COMPARE_NOACCENT) ? 2 : 0);
  return collators[index];
}

// The collator of the exact comparison's keys: the identical level left out, which halves
// a key's cost; the texts it alone tells apart share a key, and the comparison orders them.
const UCollator* ExactKeyCollator() {
  static UCollator* collator = [] {
    UCollator* opened = OpenCollator(false, false);
    if (opened) ucol_setStrength(opened, UCOL_TERTIARY);
    return opened;
  }();
  return collator;
}

// Printable ASCII under the root collation, read from the collators once: each character
// one primary weight (its rank here), two characters sharing one only as the lower and
// upper case of a letter, the lower first. Texts of such characters compare by the ranks,
// then by case, without conversion; unusable when the collator says otherwise.
constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kLastPrintable = 0x7E;

struct AsciiOrder {
  bool usable = false;
  std::array<uint8_t, 128> rank{};
  std::array<uint8_t, 128> upper{};  // 1 for the upper case of a letter
};

UCollationResult CollateUnit(const UCollator* coll, char16_t a, char16_t b) {
  return ucol_strcoll(coll, reinterpret_cast<const UChar*>(&a), 1, reinterpret_cast<const UChar*>(&b), 1);
}

bool IsCasePair(char16_t lower, char16_t upper) {
  return lower >= u'a' && lower <= u'z' && upper == lower - u'a' + u'A';
}

AsciiOrder ReadAsciiOrder(const UCollator* primary, const UCollator* exact) {
  AsciiOrder order;
  std::vector<char16_t> units;
  for (char16_t unit = kFirstPrintable; unit <= kLastPrintable; ++unit) {
    if (ucol_strcoll(primary, reinterpret_cast<const UChar*>(&unit), 1, nullptr, 0) != UCOL_GREATER) return order;
    units.push_back(unit);
  }
  std::stable_sort(units.begin(), units.end(),
                   [&](char16_t a, char16_t b) { return CollateUnit(primary, a, b) == UCOL_LESS; });
  uint8_t rank = 0;
  for (size_t at = 0; at < units.size(); ++at) {
    const char16_t unit = units[at];
    if (at == 0 || CollateUnit(primary, units[at - 1], unit) != UCOL_EQUAL) {
      order.rank[unit] = ++rank;
      continue;
    }
    // Sorted stably by code, a letter's upper case comes first; a third is no pair.
    const char16_t upper = units[at - 1];
    if (!IsCasePair(unit, upper) || (at >= 2 && order.rank[units[at - 2]] == rank) ||
        CollateUnit(exact, unit, upper) != UCOL_LESS)
      return order;
    order.rank[unit] = rank;
    order.upper[upper] = 1;
  }
  order.usable = true;
  return order;
}

const AsciiOrder& RootAsciiOrder() {
  static const AsciiOrder order = [] {
    const UCollator* primary = CollatorFor(TEXT_COMPARE_NOCASE | TEXT_COMPARE_NOACCENT);
    const UCollator* exact = CollatorFor(TEXT_COMPARE_EXACT);
    return primary && exact ? ReadAsciiOrder(primary, exact) : AsciiOrder{};
  }();
  return order;
}

bool IsPrintable(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    return static_cast<unsigned char>(c) >= kFirstPrintable && static_cast<unsigned char>(c) <= kLastPrintable;
  });
}

constexpr int kNotAscii = 2;

// -1, 0 or 1 as the collator orders two texts of printable ASCII; kNotAscii for others.
int CompareAscii(std::string_view a, std::string_view b, uint16_t flags) {
  const AsciiOrder& order = RootAsciiOrder();
  if (!order.usable || !IsPrintable(a) || !IsPrintable(b)) return kNotAscii;
  int byCase = 0;
  const size_t common = std::min(a.size(), b.size());
  for (size_t at = 0; at < common; ++at) {
    const auto x = static_cast<unsigned char>(a[at]), y = static_cast<unsigned char>(b[at]);
    if (x == y) continue;
    if (order.rank[x] != order.rank[y]) return order.rank[x] < order.rank[y] ? -1 : 1;
    if (!byCase) byCase = order.upper[x] ? 1 : -1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return flags & TEXT_COMPARE_NOCASE ? 0 : byCase;
}

// The key of a text of printable ASCII: its characters' ranks (above the separator 1), 1,
// then when case counts 1 or 2 for each character as it is lower (or caseless) or upper.
uint32_t WriteAsciiKey(std::string_view text, uint16_t flags, char* key, uint32_t key_size) {
  const AsciiOrder& order = RootAsciiOrder();
  if (!order.usable) return 0;
  const bool byCase = !(flags & TEXT_COMPARE_NOCASE);
  const size_t length = text.size() + 1 + (byCase ? text.size() : 0);
  if (length > key_size || !key) return IsPrintable(text) ? static_cast<uint32_t>(length) : 0;
  // One pass: the ranks from the start, the cases after the separator.
  char* cases = key + text.size() + 1;
  for (size_t at = 0; at < text.size(); ++at) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (c < kFirstPrintable || c > kLastPrintable) return 0;
    key[at] = static_cast<char>(order.rank[c] + 1);
    if (byCase) cases[at] = static_cast<char>(order.upper[c] + 1);
  }
  key[text.size()] = 1;
  return static_cast<uint32_t>(length);
}

int CompareUnits(const std::u16string& a, const std::u16string& b) {
  int r = a.compare(b);
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int Collate(const UCollator* coll, const std::u16string& a, const std::u16string& b) {
  const UCollationResult r =
      ucol_strcoll(coll, reinterpret_cast<const UChar*>(a.data()), static_cast<int32_t>(a.size()),
                   reinterpret_cast<const UChar*>(b.data()), static_cast<int32_t>(b.size()));
  return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

}  // namespace

namespace rivov {

namespace {

// Printable ASCII is itself in LMBCS, so such a text widens without the converter.
void WidenLmbcs(std::string_view text, std::u16string* wide) {
  const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
  if (!ascii) {
    DecodeToUtf16(LmbcsInfo(), text.data(), static_cast<uint32_t>(text.size()), wide);
    return;
  }
  wide->resize(text.size());
  std::copy(text.begin(), text.end(), wide->begin());
}

}  // namespace

uint32_t WriteSortKey(std::string_view text, uint16_t flags, char* key, uint32_t key_size) {
  thread_local std::u16string wide;
  WidenLmbcs(text, &wide);
  const bool exact = !(flags & (TEXT_COMPARE_NOCASE | TEXT_COMPARE_NOACCENT));
  const UCollator* coll = exact ? ExactKeyCollator() : CollatorFor(flags);
  const auto* units = reinterpret_cast<const UChar*>(wide.data());
  if (!coll) {
    const auto bytes = static_cast<uint32_t>(wide.size() * sizeof(char16_t));
    if (key && bytes <= key_size) std::memcpy(key, units, bytes);
    return bytes;
  }
  // The size ICU answers counts the key's closing NUL, which is left out; with too little
  // room it answers the size needed and what it wrote is no key.
  const int32_t needed = ucol_getSortKey(coll, units, static_cast<int32_t>(wide.size()),
                                         reinterpret_cast<uint8_t*>(key), key ? static_cast<int32_t>(key_size) : 0);
  if (needed <= 0) return 0;
  return static_cast<uint32_t>(needed) <= key_size ? static_cast<uint32_t>(needed) - 1 : static_cast<uint32_t>(needed);
}

std::string TextSortKey(std::string_view text, uint16_t flags) {
  std::string key(64, '\0');
  uint32_t length = WriteSortKey(text, flags, key.data(), static_cast<uint32_t>(key.size()));
  if (length > key.size()) {
    key.resize(length);
    length = WriteSortKey(text, flags, key.data(), length);
  }
  key.resize(std::min<size_t>(length, key.size()));
  return key;
}

int TextCollate(std::string_view a, std::string_view b, uint16_t flags) {
  const UCollator* coll = CollatorFor(flags);
  if (!coll) return TextSortKey(a, flags).compare(TextSortKey(b, flags));
  thread_local std::u16string wide_a;
  thread_local std::u16string wide_b;
  WidenLmbcs(a, &wide_a);
  WidenLmbcs(b, &wide_b);
  return Collate(coll, wide_a, wide_b);
}

}  // namespace rivov

RIVOV_API int TextCompare(const char* text1, uint32_t bytes1, const char* text2,
                          uint32_t bytes2, uint16_t flags) {
  if (!text1) bytes1 = 0;
  if (!text2) bytes2 = 0;
  if (bytes1 == bytes2 && (bytes1 == 0 || std::memcmp(text1, text2, bytes1) == 0)) return 0;  // the same bytes
  if (const int r = CompareAscii(std::string_view(text1 ? text1 : "", bytes1),
                                 std::string_view(text2 ? text2 : "", bytes2), flags);
      r != kNotAscii)
    return r;
  thread_local std::u16string wide1;
  thread_local std::u16string wide2;
  rivov::WidenLmbcs(std::string_view(text1 ? text1 : "", bytes1), &wide1);
  rivov::WidenLmbcs(std::string_view(text2 ? text2 : "", bytes2), &wide2);
  const UCollator* coll = CollatorFor(flags);
  if (!coll) return CompareUnits(wide1, wide2);
  const int r = Collate(coll, wide1, wide2);
  if (r == 0 && !(flags & (TEXT_COMPARE_NOCASE | TEXT_COMPARE_NOACCENT)))
    return CompareUnits(wide1, wide2);  // exact: canonically equal is not enough
  return r;
}

RIVOV_API uint32_t TextCollationKey(const char* text, uint32_t bytes, uint16_t flags, char* key,
                                    uint32_t key_size) {
  return rivov::WriteSortKey(std::string_view(text ? text : "", text ? bytes : 0), flags, key, key_size);
}

RIVOV_API uint32_t TextAsciiCollationKey(const char* text, uint32_t bytes, uint16_t flags, char* key,
                                         uint32_t key_size) {
  return WriteAsciiKey(std::string_view(text ? text : "", text ? bytes : 0), flags, key, key_size);
}

/*
 * Compares two element rows for a chosen sort column. The column selects a line of three keys,
 * each a pointer to a text or a time member of ElementRow, and the first key that differs decides.
 * Text comparisons read the module-wide flags that SetElementSortFlags stores.
 */
#include "nolva/elements/ElementSort.h"

#include "core/string/WideText.h"
#include "nolva/elements/ElementColumns.h"
#include "rivov/text.h"
#include "rivov/time.h"

namespace {

uint16_t g_textFlags = TEXT_COMPARE_EXACT;

using TextKey = std::u16string ElementRow::*;
using TimeKey = TIMEDATE ElementRow::*;

// One key: a text or a time of the row.
struct SortKey {
  // One of the two is null; CompareKey tells a text key from a time key by that.
  TextKey text;
  TimeKey time;
};
constexpr SortKey Text(TextKey key) { return {key, nullptr}; }
constexpr SortKey Time(TimeKey key) { return {nullptr, key}; }

// The keys of each column, compared in turn until one differs.
const SortKey KEYS[ELEMENT_COLUMN_COUNT][3] = {
    {Text(&ElementRow::name), Text(&ElementRow::type), Text(&ElementRow::owner)},
    {Text(&ElementRow::alias), Text(&ElementRow::type), Text(&ElementRow::owner)},
    {Text(&ElementRow::type), Text(&ElementRow::name), Text(&ElementRow::owner)},
    {Text(&ElementRow::owner), Time(&ElementRow::modifiedTime), Text(&ElementRow::name)},
    {Time(&ElementRow::modifiedTime), Text(&ElementRow::owner), Text(&ElementRow::name)},
    {Text(&ElementRow::issue), Text(&ElementRow::owner), Time(&ElementRow::checkedOutTime)},
    {Time(&ElementRow::checkedOutTime), Text(&ElementRow::owner), Text(&ElementRow::comment)},
    {Text(&ElementRow::comment), Text(&ElementRow::owner), Time(&ElementRow::checkedOutTime)},
    {Text(&ElementRow::language), Text(&ElementRow::type), Text(&ElementRow::name)},
};

// Empty texts after all others; the rest in collating order.
int CompareTexts(const std::u16string& a, const std::u16string& b) {
  // The first character of b serves as the positive result that puts the empty text a behind it.
  if (a.empty()) return b.empty() ? 0 : b.front();
  if (b.empty()) return -1;
  const CKRVString first = FromWideString(a), second = FromWideString(b);
  return TextCompare(first.GetText(), static_cast<uint32_t>(first.GetLength()), second.GetText(),
                     static_cast<uint32_t>(second.GetLength()), g_textFlags);
}

int CompareKey(const ElementRow& a, const ElementRow& b, const SortKey& key) {
  if (key.text) return CompareTexts(a.*key.text, b.*key.text);
  // Negated so that the later time sorts first: with a at 10:00 and b at 09:00 TimeCompare is
  // positive and the result negative.
  return -TimeCompare(&(a.*key.time), &(b.*key.time));
}

}  // namespace

// Only stores the flags; rows sorted earlier keep their order until they are sorted again.
void SetElementSortFlags(bool ignoreCase, bool ignoreAccents) {
  g_textFlags = static_cast<uint16_t>((ignoreCase ? TEXT_COMPARE_NOCASE : 0) |
                                      (ignoreAccents ? TEXT_COMPARE_NOACCENT : 0));
}

int CompareElementRows(const ElementRow& a, const ElementRow& b, int column) {
  if (column < 0 || column >= ELEMENT_COLUMN_COUNT) return 1;
  // Two rows with the same owner in the owner column are ordered by the later change, then by
  // name.
  for (const SortKey& key : KEYS[column])
    if (int order = CompareKey(a, b, key)) return order;
  return 0;
}

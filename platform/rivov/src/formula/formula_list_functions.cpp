// List functions: sorting, positions and counts of entries, keywords found in texts, and
// the entry-by-entry comparison of two lists.
#include "formula/formula_functions.h"
#include "rivov/formula.h"
#include "rivov/time.h"

namespace rivov::formula {

namespace {

// @Member(value; list): the position (from 1) of the value's first entry in the list, or 0.
STATUS Member(FunctionContext&, std::span<FormulaValue> args, FormulaValue* out) {
  if (args[0].kind != args[1].kind) return STATUS_FORMULA_WRONG_TYPE;
  const size_t found = args[0].size() ? IndexIn(args[1], args[0], 0) : args[1].size();
  *out = FormulaValue::Number(found < args[1].size() ? static_cast<double>(found + 1) : 0);
  return NOERROR;
}

// @Count: the entries of a list; unlike @Elements an empty text counts as one.
STATUS Count(FunctionContext&, std::span<FormulaValue> args, FormulaValue* out) {
  *out = FormulaValue::Number(static_cast<double>(args[0].size()));
  return NOERROR;
}

// Words of `text` between any of the `separators` bytes.
std::vector<std::string> Words(const std::string& text, const std::string& separators) {
  std::vector<std::string> words(1);
  for (char c : text) {
    if (separators.find(c) == std::string::npos) {
      words.back() += c;
    } else if (!words.back().empty()) {
      words.emplace_back();
    }
  }
  return words;
}

// @Keywords(texts; keywords [; separators]): the keywords, in their order, that stand as
// whole words in some text (case ignored).
STATUS Keywords(FunctionContext&, std::span<FormulaValue> args, FormulaValue* out) {
  if (Require(ValueKind::kText, args) != NOERROR) return STATUS_FORMULA_WRONG_TYPE;
  const std::string separators =
      args.size() > 2 && args[2].size() ? args[2].texts[0] : std::string(" ,?!;:[](){}<>\"'.\t");
  std::vector<std::string> words;
  for (const auto& text : args[0].texts)
    for (auto& word : Words(text, separators)) words.push_back(std::move(word));
  *out = FormulaValue::Texts({});
  for (const auto& keyword : args[1].texts)
    for (const auto& word : words)
      if (!keyword.empty() && CompareTexts(word, keyword, true) == 0) {
        out->texts.push_back(keyword);
        break;
      }
  return NOERROR;
}

// @Compare(list; list [; [CaseSensitive] : ...]): -1, 0 or 1 for each pair of texts.
STATUS Compare(FunctionContext&, std::span<FormulaValue> args, FormulaValue* out) {
  if (Require(ValueKind::kText, args.first(2)) != NOERROR) return STATUS_FORMULA_WRONG_TYPE;
  bool ignore_case = false;
  if (args.size() > 2) {
    if (args[2].kind != ValueKind::kTime) return STATUS_FORMULA_WRONG_TYPE;
    for (const auto& keyword : args[2].times)
      if (keyword.Innards[0] == FORMULA_KEYWORD_CASE_INSENSITIVE) ignore_case = true;
  }
  *out = FormulaValue::Numbers({});
  ForEachPair(args[0].size(), args[1].size(), [&](size_t i, size_t j) {
    const int c = CompareTexts(args[0].texts[i], args[1].texts[j], ignore_case);
    out->numbers.push_back((c > 0) - (c < 0));
  });
  return NOERROR;
}

// The order @Sort puts entries in: the keywords of its second argument, or a formula
// over $A and $B that is true when $A goes after $B.
struct SortOrder {
  bool descending = false;
  bool ignore_case = true;
  LazyArguments* custom = nullptr;
};

STATUS ReadSortOrder(LazyArguments& args, SortOrder* order) {
  if (args.size() < 2) return NOERROR;
  FormulaValue keywords;
  const STATUS status = args.Run(1, &keywords);
  if (status != NOERROR) return status;
  if (keywords.kind != ValueKind::kTime) return STATUS_FORMULA_WRONG_TYPE;
  for (const auto& keyword : keywords.times) {
    switch (keyword.Innards[0]) {
      case FORMULA_KEYWORD_ASCENDING: order->descending = false; break;
      case FORMULA_KEYWORD_DESCENDING: order->descending = true; break;
      case FORMULA_KEYWORD_CASE_SENSITIVE: order->ignore_case = false; break;
      case FORMULA_KEYWORD_CASE_INSENSITIVE: order->ignore_case = true; break;
      case FORMULA_KEYWORD_CUSTOM: order->custom = &args; break;
      default: break;  // accents and pitch: the collation decides
    }
  }
  return order->custom != nullptr && args.size() < 3 ? STATUS_FORMULA_TOO_FEW_ARGUMENTS : NOERROR;
}

int CompareEntries(const FormulaValue& list, size_t i, size_t j, bool ignore_case) {
  switch (list.kind) {
    case ValueKind::kText: return CompareTexts(list.texts[i], list.texts[j], ignore_case);
    case ValueKind::kNumber: return (list.numbers[i] > list.numbers[j]) - (list.numbers[i] < list.numbers[j]);
    case ValueKind::kTime: return TimeCompare(&list.times[i], &list.times[j]);
  }
  return 0;
}

// Whether entry i goes after entry j.
STATUS GoesAfter(const FormulaValue& list, size_t i, size_t j, const SortOrder& order, bool* after) {
  if (order.custom == nullptr) {
    const int c = CompareEntries(list, i, j, order.ignore_case);
    *after = order.descending ? c < 0 : c > 0;
    return NOERROR;
  }
  order.custom->SetTemporary("$A", Filter(list, [i](size_t k) { return k == i; }));
  order.custom->SetTemporary("$B", Filter(list, [j](size_t k) { return k == j; }));
  FormulaValue value;
  const STATUS status = order.custom->Run(2, &value);
  *after = value.IsTrue();
  return status;
}

// @Sort(list [; order keywords [; formula]]): a stable sort, by insertion so a custom
// formula that is no true order still ends.
STATUS Sort(LazyArguments& args, FormulaValue* out) {
  SortOrder order;
  STATUS status = args.Run(0, out);
  if (status == NOERROR) status = ReadSortOrder(args, &order);
  if (status != NOERROR || args.Returned()) return status;
  std::vector<size_t> sorted;
  for (size_t i = 0; i < out->size(); ++i) {
    size_t at = sorted.size();
    for (bool after = true; at > 0 && after; ) {
      if ((status = GoesAfter(*out, sorted[at - 1], i, order, &after)) != NOERROR || args.Returned()) return status;
      if (after) --at;
    }
    sorted.insert(sorted.begin() + static_cast<std::ptrdiff_t>(at), i);
  }
  FormulaValue list = Filter(*out, [](size_t) { return false; });
  for (size_t i : sorted) {
    if (out->kind == ValueKind::kText) list.texts.push_back(std::move(out->texts[i]));
    if (out->kind == ValueKind::kNumber) list.numbers.push_back(out->numbers[i]);
    if (out->kind == ValueKind::kTime) list.times.push_back(out->times[i]);
  }
  *out = std::move(list);
  return NOERROR;
}

constexpr LazyEntry kLazyListFunctions[] = {
    {FORMULA_FN_SORT, Sort},
};

constexpr FunctionEntry kListFunctions[] = {
    {FORMULA_FN_MEMBER, Member},
    {FORMULA_FN_COUNT, Count},
    {FORMULA_FN_KEYWORDS, Keywords},
    {FORMULA_FN_COMPARE, Compare},
};

}  // namespace

std::span<const FunctionEntry> ListFunctions() { return kListFunctions; }
std::span<const LazyEntry> LazyListFunctions() { return kLazyListFunctions; }

}  // namespace rivov::formula

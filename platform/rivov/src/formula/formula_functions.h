// The functions and operators the evaluator calls by operation number, and the helpers
// they share: pairing of lists, type checks and character stepping over LMBCS text.
#pragma once
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formula/formula_evaluator.h"
#include "formula/formula_value.h"

namespace rivov::formula {

using VariableMap = std::map<std::string, FormulaValue, NameLess>;

struct FunctionContext {
  FormulaNote* note = nullptr;          // nullptr when no note is evaluated
  VariableMap* environment = nullptr;   // environment writes, made when the formula ends
};

using FunctionHandler = STATUS (*)(FunctionContext& context, std::span<FormulaValue> args,
                                   FormulaValue* out);
struct FunctionEntry {
  uint16_t code;
  FunctionHandler handler;
};

// Functions that run their arguments themselves, when and as often as they need them
// (loops, error handlers, transforms): the evaluator hands them their arguments unrun.
class LazyArguments {
 public:
  virtual ~LazyArguments() = default;
  virtual size_t size() const = 0;
  // Runs argument `k` (from 0) and gives its value.
  virtual STATUS Run(size_t k, FormulaValue* out) = 0;
  virtual void SetTemporary(const std::string& name, const FormulaValue& value) = 0;
  virtual bool Returned() const = 0;  // @Return ran: stop at once
};
using LazyHandler = STATUS (*)(LazyArguments& args, FormulaValue* out);
struct LazyEntry {
  uint16_t code;
  LazyHandler handler;
};

// The handler of an operation number, or nullptr; whether `count` arguments suit it.
FunctionHandler FindHandler(uint16_t code);
LazyHandler FindLazyHandler(uint16_t code);
bool ArgumentsFit(uint16_t code, size_t count);

// The tables of each family.
std::span<const FunctionEntry> OperatorFunctions();
std::span<const FunctionEntry> TextFunctions();
std::span<const FunctionEntry> NumberFunctions();
std::span<const FunctionEntry> TimeFunctions();
std::span<const FunctionEntry> NoteFunctions();
std::span<const FunctionEntry> ControlFunctions();
std::span<const LazyEntry> LazyControlFunctions();
std::span<const FunctionEntry> ListFunctions();
std::span<const LazyEntry> LazyListFunctions();
std::span<const FunctionEntry> PatternFunctions();
std::span<const FunctionEntry> SessionFunctions();

// STATUS_FORMULA_WRONG_TYPE unless every value is of `kind`.
STATUS Require(ValueKind kind, std::span<const FormulaValue> values);

// Pairs entries of lists of sizes m and n: max(m, n) results, the shorter repeating its
// last entry; `each(i, j)` for every pair. Nothing when either list is empty.
template <class Each>
void ForEachPair(size_t m, size_t n, Each each) {
  if (m == 0 || n == 0) return;
  for (size_t k = 0; k < std::max(m, n); ++k) each(std::min(k, m - 1), std::min(k, n - 1));
}

// Pairs every entry of a list of size m with every entry of one of size n: m * n pairs,
// each entry of the first list with the entries of the second in turn.
template <class Each>
void ForEachPermutation(size_t m, size_t n, Each each) {
  for (size_t i = 0; i < m; ++i)
    for (size_t j = 0; j < n; ++j) each(i, j);
}

// Keeps the entries of `value` for which `keep(i)` holds.
template <class Keep>
FormulaValue Filter(const FormulaValue& value, Keep keep) {
  FormulaValue out = value;
  out.texts.clear(), out.numbers.clear(), out.times.clear();
  for (size_t i = 0; i < value.size(); ++i) {
    if (!keep(i)) continue;
    switch (value.kind) {
      case ValueKind::kText: out.texts.push_back(value.texts[i]); break;
      case ValueKind::kNumber: out.numbers.push_back(value.numbers[i]); break;
      case ValueKind::kTime: out.times.push_back(value.times[i]); break;
    }
  }
  return out;
}

// Whether entry i of `a` and entry j of `b` (of the same kind) hold the same bytes; the
// index of the first entry of `list` equal to entry i of `value`, or list.size().
bool SameEntry(const FormulaValue& a, size_t i, const FormulaValue& b, size_t j);
size_t IndexIn(const FormulaValue& list, const FormulaValue& value, size_t i);

// `x` truncated into 0..`max`; NaN gives 0.
size_t ClampCount(double x, size_t max);

// Byte offsets of the characters of LMBCS `text`, and its length as the last offset.
std::vector<size_t> CharOffsets(std::string_view text);

// Case mapping of LMBCS text (TextTranslate modes).
std::string TranslateCase(std::string_view text, uint16_t mode);

// Texts compared in collating order, with or without case: < 0, 0, > 0.
int CompareTexts(std::string_view a, std::string_view b, bool ignore_case);

}  // namespace rivov::formula

// Number functions and type tests: absolute values, extremes, sums, rounding, modulo,
// sorting and the kind of a value.
#include <algorithm>
#include <cmath>

#include "formula/formula_functions.h"
#include "rivov/formula.h"
#include "rivov/time.h"

namespace rivov::formula {

namespace {

template <double (*Map)(double)>
STATUS MapNumbers(FunctionContext&, std::span<FormulaValue> args, FormulaValue* out) {
  if (Require(ValueKind::kNumber, args.first(1)) != NOERROR) return STATUS_FORMULA_WRONG_TYPE;
  *out = args[0];
  for (auto& number : out->numbers) number = Map(number);
  return NOERROR;
}

double Absolute(double x) { return std::fabs(x); }
double Truncate(double x) { return std::trunc(x); }

// @Max / @Min: of one list, or pairwise of two.
template <bool kMax>
STATUS Extreme(FunctionContext&, std::span<FormulaValue> args, FormulaValue* out) {
  if (Require(ValueKind::kNumber, args) != NOERROR) return STATUS_FORMULA_WRONG_TYPE;
  auto pick = [](double a, double b) { return kMax ? std::max(a, b) : std::min(a, b); };
  if (args.size() == 1) {
    if (args[0].numbers.empty()) return STATUS_FORMULA_WRONG_TYPE;
    double best = args[0].numbers[0];
    for (double number : args[0].numbers) best = pick(best, number);
    *out = FormulaValue::Number(best);
    return NOERROR;
  }
  *out = FormulaValue::Numbers({});
  ForEachPair(args[0].size(), args[1].size(),
              [&](size_t i, size_t j) { out->numbers.push_back(pick(args[0].numbers[i], args[1].numbers[j])); });
  return NOERROR;
}

STATUS Sum(FunctionContext&, std::span<FormulaValue> args, FormulaValue* out) {
  if (Require(ValueKind::kNumber, args) != NOERROR) return STATUS_FORMULA_WRONG_TYPE;
  double sum = 0;
  for (const auto& arg : args)
    for (double number : arg.numbers) sum += number;
  *out = FormulaValue::Number(sum);
  return NOERROR;
}

// @Round(numbers [; factor]): to the nearest multiple of the factor (1 by default).
STATUS Round(FunctionContext&, std::span<FormulaValue> args, FormulaValue* out) {
  if (Require(ValueKind::kNumber, args) != NOERROR) return STATUS_FORMULA_WRONG_TYPE;
  const double factor = args.size() > 1 && args[1].size() && args[1].numbers[0] != 0 ? args[1].numbers[0] : 1;
  *out = args[0];
  for (auto& number : out->numbers) number = std::round(number / factor) * factor;
  return NOERROR;
}

STATUS Modulo(FunctionContext&, std::span<FormulaValue> args, FormulaValue* out) {
  if (Require(ValueKind::kNumber, args) != NOERROR) return STATUS_FORMULA_WRONG_TYPE;
  *out = FormulaValue::Numbers({});
  bool defined = true;
  ForEachPair(args[0].size(), args[1].size(), [&](size_t i, size_t j) {
    defined = defined && args[1].numbers[j] != 0;
    out->numbers.push_back(defined ? std::fmod(args[0].numbers[i], args[1].numbers[j]) : 0);
  });
  return defined ? NOERROR : STATUS_FORMULA_EVALUATION;
}

// @Sort: ascending; texts in collating order without case.
STATUS Sort(FunctionContext&, std::span<FormulaValue> args, FormulaValue* out) {
  *out = args[0];
  std::stable_sort(out->texts.begin(), out->texts.end(),
                   [](const std::string& a, const std::string& b) { return CompareTexts(a, b, true) < 0; });
  std::stable_sort(out->numbers.begin(), out->numbers.end());
  std::stable_sort(out->times.begin(), out->times.end(),
                   [](const TIMEDATE& a, const TIMEDATE& b) { return TimeCompare(&a, &b) < 0; });
  return NOERROR;
}

template <ValueKind kKind>
STATUS IsKind(FunctionContext&, std::span<FormulaValue> args, FormulaValue* out) {
  *out = FormulaValue::Boolean(args[0].kind == kKind);
  return NOERROR;
}

constexpr FunctionEntry kNumberFunctions[] = {
    {FORMULA_FN_ABS, MapNumbers<Absolute>},
    {FORMULA_FN_INTEGER, MapNumbers<Truncate>},
    {FORMULA_FN_MAX, Extreme<true>},
    {FORMULA_FN_MIN, Extreme<false>},
    {FORMULA_FN_SUM, Sum},
    {FORMULA_FN_ROUND, Round},
    {FORMULA_FN_MODULO, Modulo},
    {FORMULA_FN_SORT, Sort},
    {FORMULA_FN_ISTEXT, IsKind<ValueKind::kText>},
    {FORMULA_FN_ISNUMBER, IsKind<ValueKind::kNumber>},
    {FORMULA_FN_ISTIME, IsKind<ValueKind::kTime>},
};

}  // namespace

std::span<const FunctionEntry> NumberFunctions() { return kNumberFunctions; }

}  // namespace rivov::formula

// Number functions and type tests: absolute values, extremes, sums, rounding, modulo,
// powers, roots, logarithms, trigonometry, near equality, random numbers, strict
// conversion of text, and the kind of a value.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <random>

#include "formula/formula_functions.h"
#include "rivov/formula.h"
#include "rivov/time.h"

namespace rivov::formula {

namespace {

// Applies `map` to every number; a finite number without a real result fails the formula.
template <double (*Map)(double)>
STATUS MapNumbers(FunctionContext&, std::span<FormulaValue> args, FormulaValue* out) {
  if (Require(ValueKind::kNumber, args.first(1)) != NOERROR) return STATUS_FORMULA_WRONG_TYPE;
  *out = args[0];
  for (auto& number : out->numbers) {
    const bool finite = std::isfinite(number);
    number = Map(number);
    if (finite && !std::isfinite(number)) return STATUS_FORMULA_EVALUATION;
  }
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

// Pairs the numbers of two lists through `map`, with the same rule.
template <double (*Map)(double, double)>
STATUS PairNumbers(FunctionContext&, std::span<FormulaValue> args, FormulaValue* out) {
  if (Require(ValueKind::kNumber, args.first(2)) != NOERROR) return STATUS_FORMULA_WRONG_TYPE;
  *out = FormulaValue::Numbers({});
  bool finite = true;
  ForEachPair(args[0].size(), args[1].size(), [&](size_t i, size_t j) {
    out->numbers.push_back(Map(args[0].numbers[i], args[1].numbers[j]));
    finite = finite && std::isfinite(out->numbers.back());
  });
  return finite ? NOERROR : STATUS_FORMULA_EVALUATION;
}

double Sqrt(double x) { return std::sqrt(x); }
double Exp(double x) { return std::exp(x); }
double Ln(double x) { return std::log(x); }
double Log(double x) { return std::log10(x); }
double Sin(double x) { return std::sin(x); }
double Cos(double x) { return std::cos(x); }
double Tan(double x) { return std::tan(x); }
double ASin(double x) { return std::asin(x); }
double ACos(double x) { return std::acos(x); }
double ATan(double x) { return std::atan(x); }
double Sign(double x) { return (x > 0) - (x < 0); }
double Power(double base, double exponent) { return std::pow(base, exponent); }
double ATan2(double x, double y) { return std::atan2(y, x); }

STATUS Pi(FunctionContext&, std::span<FormulaValue>, FormulaValue* out) {
  *out = FormulaValue::Number(std::numbers::pi);
  return NOERROR;
}

// @Random: a number in [0, 1).
STATUS Random(FunctionContext&, std::span<FormulaValue>, FormulaValue* out) {
  thread_local std::mt19937_64 generator{std::random_device{}()};
  *out = FormulaValue::Number(std::uniform_real_distribution<double>(0, 1)(generator));
  return NOERROR;
}

// @FloatEq(a; b [; tolerance]): pairs closer than the tolerance (0.0001 by default).
STATUS FloatEq(FunctionContext&, std::span<FormulaValue> args, FormulaValue* out) {
  if (Require(ValueKind::kNumber, args) != NOERROR || (args.size() > 2 && args[2].size() == 0))
    return STATUS_FORMULA_WRONG_TYPE;
  const double tolerance = args.size() > 2 ? std::fabs(args[2].numbers[0]) : 0.0001;
  bool any = false;
  ForEachPair(args[0].size(), args[1].size(), [&](size_t i, size_t j) {
    any = any || std::fabs(args[0].numbers[i] - args[1].numbers[j]) < tolerance;
  });
  *out = FormulaValue::Boolean(any);
  return NOERROR;
}

// @ToNumber: numbers as they are; texts only when the whole text is a number.
STATUS ToNumber(FunctionContext&, std::span<FormulaValue> args, FormulaValue* out) {
  if (args[0].kind == ValueKind::kNumber) return *out = args[0], NOERROR;
  if (args[0].kind != ValueKind::kText) return STATUS_FORMULA_WRONG_TYPE;
  *out = FormulaValue::Numbers({});
  for (const auto& text : args[0].texts) {
    const size_t first = text.find_first_not_of(" \t");
    const size_t last = text.find_last_not_of(" \t");
    if (first == std::string::npos) return STATUS_FORMULA_WRONG_TYPE;
    const char* begin = text.data() + first + (text[first] == '+' ? 1 : 0);
    const char* end = text.data() + last + 1;
    double number = 0;
    const auto [stop, error] = std::from_chars(begin, end, number);
    if (error != std::errc() || stop != end) return STATUS_FORMULA_WRONG_TYPE;
    out->numbers.push_back(number);
  }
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
    {FORMULA_FN_ISTEXT, IsKind<ValueKind::kText>},
    {FORMULA_FN_ISNUMBER, IsKind<ValueKind::kNumber>},
    {FORMULA_FN_ISTIME, IsKind<ValueKind::kTime>},
    {FORMULA_FN_POWER, PairNumbers<Power>},
    {FORMULA_FN_SQRT, MapNumbers<Sqrt>},
    {FORMULA_FN_EXP, MapNumbers<Exp>},
    {FORMULA_FN_LN, MapNumbers<Ln>},
    {FORMULA_FN_LOG, MapNumbers<Log>},
    {FORMULA_FN_PI, Pi},
    {FORMULA_FN_SIN, MapNumbers<Sin>},
    {FORMULA_FN_COS, MapNumbers<Cos>},
    {FORMULA_FN_TAN, MapNumbers<Tan>},
    {FORMULA_FN_ASIN, MapNumbers<ASin>},
    {FORMULA_FN_ACOS, MapNumbers<ACos>},
    {FORMULA_FN_ATAN, MapNumbers<ATan>},
    {FORMULA_FN_ATAN2, PairNumbers<ATan2>},
    {FORMULA_FN_SIGN, MapNumbers<Sign>},
    {FORMULA_FN_FLOATEQ, FloatEq},
    {FORMULA_FN_RANDOM, Random},
    {FORMULA_FN_TONUMBER, ToNumber},
};

}  // namespace

std::span<const FunctionEntry> NumberFunctions() { return kNumberFunctions; }

}  // namespace rivov::formula

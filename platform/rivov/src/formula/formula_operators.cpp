// The operators: comparisons, arithmetic, logic and list concatenation, each applied to
// the entries of its operands in pairs (the shorter list repeating its last entry); the
// permuted forms pair every entry of one list with every entry of the other; subscripts.
#include <cmath>

#include "formula/formula_functions.h"
#include "formula/formula_time.h"
#include "rivov/formula.h"
#include "rivov/time.h"

namespace rivov::formula {

namespace {

// Times compare as spans: a time range is one span, any other time a span of one instant.
// Spans that overlap compare equal, so a time "=" a range when it lies inside it.
size_t ComparedEntries(const FormulaValue& value) { return value.IsRange() ? 1 : value.size(); }

int CompareTimes(const FormulaValue& a, size_t i, const FormulaValue& b, size_t j) {
  const TIMEDATE* a_first = a.IsRange() ? &a.times[0] : &a.times[i];
  const TIMEDATE* a_last = a.IsRange() ? &a.times[1] : &a.times[i];
  const TIMEDATE* b_first = b.IsRange() ? &b.times[0] : &b.times[j];
  const TIMEDATE* b_last = b.IsRange() ? &b.times[1] : &b.times[j];
  if (TimeCompare(a_last, b_first) < 0) return -1;
  return TimeCompare(a_first, b_last) > 0 ? 1 : 0;
}

// -1, 0, 1 between entry i of a and entry j of b (same kind).
int CompareEntries(const FormulaValue& a, size_t i, const FormulaValue& b, size_t j) {
  switch (a.kind) {
    case ValueKind::kText: {
      const int c = CompareTexts(a.texts[i], b.texts[j], true);
      return (c > 0) - (c < 0);
    }
    case ValueKind::kNumber: return (a.numbers[i] > b.numbers[j]) - (a.numbers[i] < b.numbers[j]);
    case ValueKind::kTime: return CompareTimes(a, i, b, j);
  }
  return 0;
}

// The pairs an operator works on: in step, or every entry with every entry (permuted).
template <bool Permuted, class Each>
void ForEachOperandPair(size_t m, size_t n, Each each) {
  if constexpr (Permuted) {
    ForEachPermutation(m, n, each);
  } else {
    ForEachPair(m, n, each);
  }
}

// Comparisons: true when some pair of entries satisfies `test`.
template <bool (*Test)(int), bool Permuted = false>
STATUS Compare(FunctionContext&, std::span<FormulaValue> args, FormulaValue* out) {
  if (args.size() != 2) return STATUS_FORMULA_TOO_FEW_ARGUMENTS;
  if (args[0].kind != args[1].kind) return STATUS_FORMULA_WRONG_TYPE;
  bool any = false;
  ForEachOperandPair<Permuted>(ComparedEntries(args[0]), ComparedEntries(args[1]),
              [&](size_t i, size_t j) { any = any || Test(CompareEntries(args[0], i, args[1], j)); });
  *out = FormulaValue::Boolean(any);
  return NOERROR;
}

bool IsEqual(int c) { return c == 0; }
bool IsLess(int c) { return c < 0; }
bool IsGreater(int c) { return c > 0; }
bool IsLessEqual(int c) { return c <= 0; }
bool IsGreaterEqual(int c) { return c >= 0; }

template <bool Permuted = false>
STATUS NotEqual(FunctionContext& context, std::span<FormulaValue> args, FormulaValue* out) {
  const STATUS status = Compare<IsEqual, Permuted>(context, args, out);
  if (status == NOERROR) *out = FormulaValue::Boolean(!out->IsTrue());
  return status;
}

// Number arithmetic pairwise; `op` answers false for an undefined result.
template <bool (*Op)(double, double, double*), bool Permuted = false>
STATUS Arithmetic(FunctionContext&, std::span<FormulaValue> args, FormulaValue* out) {
  if (Require(ValueKind::kNumber, args) != NOERROR) return STATUS_FORMULA_WRONG_TYPE;
  *out = FormulaValue::Numbers({});
  bool defined = true;
  ForEachOperandPair<Permuted>(args[0].size(), args[1].size(), [&](size_t i, size_t j) {
    double result = 0;
    defined = defined && Op(args[0].numbers[i], args[1].numbers[j], &result);
    out->numbers.push_back(result);
  });
  return defined ? NOERROR : STATUS_FORMULA_EVALUATION;
}

bool Plus(double a, double b, double* r) { return *r = a + b, true; }
bool Minus(double a, double b, double* r) { return *r = a - b, true; }
bool Times(double a, double b, double* r) { return *r = a * b, true; }
bool Divide(double a, double b, double* r) { return b != 0 && (*r = a / b, true); }

// "+": numbers add, texts concatenate, a time moves by a number of seconds.
template <bool Permuted = false>
STATUS Add(FunctionContext& context, std::span<FormulaValue> args, FormulaValue* out) {
  if (args.size() != 2) return STATUS_FORMULA_TOO_FEW_ARGUMENTS;
  if (args[0].kind == ValueKind::kText && args[1].kind == ValueKind::kText) {
    *out = FormulaValue::Texts({});
    ForEachOperandPair<Permuted>(args[0].size(), args[1].size(), [&](size_t i, size_t j) {
      out->texts.push_back(args[0].texts[i] + args[1].texts[j]);
    });
    return NOERROR;
  }
  if (args[0].kind == ValueKind::kTime && args[1].kind == ValueKind::kNumber) {
    *out = FormulaValue::Times({});
    ForEachOperandPair<Permuted>(args[0].size(), args[1].size(), [&](size_t i, size_t j) {
      out->times.push_back(AddSeconds(args[0].times[i], args[1].numbers[j]));
    });
    return NOERROR;
  }
  return Arithmetic<Plus, Permuted>(context, args, out);
}

// "-": numbers subtract; two times give seconds; a time minus seconds gives a time.
template <bool Permuted = false>
STATUS Subtract(FunctionContext& context, std::span<FormulaValue> args, FormulaValue* out) {
  if (args.size() != 2) return STATUS_FORMULA_TOO_FEW_ARGUMENTS;
  if (args[0].kind == ValueKind::kTime && args[1].kind == ValueKind::kTime) {
    *out = FormulaValue::Numbers({});
    ForEachOperandPair<Permuted>(args[0].size(), args[1].size(), [&](size_t i, size_t j) {
      out->numbers.push_back(static_cast<double>(TimeDiffSeconds(&args[0].times[i], &args[1].times[j])));
    });
    return NOERROR;
  }
  if (args[0].kind == ValueKind::kTime && args[1].kind == ValueKind::kNumber) {
    for (auto& seconds : args[1].numbers) seconds = -seconds;
    return Add<Permuted>(context, args, out);
  }
  return Arithmetic<Minus, Permuted>(context, args, out);
}

// name[n]: the n-th entry of the list, counted from 1.
STATUS Subscript(FunctionContext&, std::span<FormulaValue> args, FormulaValue* out) {
  if (args.size() != 2) return STATUS_FORMULA_TOO_FEW_ARGUMENTS;
  if (args[1].kind != ValueKind::kNumber || args[1].size() == 0) return STATUS_FORMULA_WRONG_TYPE;
  const double index = args[1].numbers[0];
  if (!(index >= 1 && index < static_cast<double>(args[0].size()) + 1))
    return STATUS_FORMULA_SUBSCRIPT;
  const size_t wanted = static_cast<size_t>(index) - 1;
  *out = Filter(args[0], [&](size_t i) { return i == wanted; });
  return NOERROR;
}

template <bool Both>
STATUS Logic(FunctionContext&, std::span<FormulaValue> args, FormulaValue* out) {
  if (Require(ValueKind::kNumber, args) != NOERROR) return STATUS_FORMULA_WRONG_TYPE;
  const bool a = args[0].IsTrue(), b = args[1].IsTrue();
  *out = FormulaValue::Boolean(Both ? a && b : a || b);
  return NOERROR;
}

STATUS Not(FunctionContext&, std::span<FormulaValue> args, FormulaValue* out) {
  if (Require(ValueKind::kNumber, args) != NOERROR) return STATUS_FORMULA_WRONG_TYPE;
  *out = FormulaValue::Boolean(!args[0].IsTrue());
  return NOERROR;
}

STATUS Negate(FunctionContext&, std::span<FormulaValue> args, FormulaValue* out) {
  if (Require(ValueKind::kNumber, args) != NOERROR) return STATUS_FORMULA_WRONG_TYPE;
  *out = args[0];
  for (auto& number : out->numbers) number = -number;
  return NOERROR;
}

STATUS Concatenate(FunctionContext&, std::span<FormulaValue> args, FormulaValue* out) {
  if (args[0].kind != args[1].kind) return STATUS_FORMULA_WRONG_TYPE;
  *out = args[0];
  out->texts.insert(out->texts.end(), args[1].texts.begin(), args[1].texts.end());
  out->numbers.insert(out->numbers.end(), args[1].numbers.begin(), args[1].numbers.end());
  out->times.insert(out->times.end(), args[1].times.begin(), args[1].times.end());
  return NOERROR;
}

constexpr FunctionEntry kOperators[] = {
    {FORMULA_OP_EQUAL, Compare<IsEqual>},
    {FORMULA_OP_NOT_EQUAL, NotEqual<>},
    {FORMULA_OP_LESS, Compare<IsLess>},
    {FORMULA_OP_GREATER, Compare<IsGreater>},
    {FORMULA_OP_LESS_EQUAL, Compare<IsLessEqual>},
    {FORMULA_OP_GREATER_EQUAL, Compare<IsGreaterEqual>},
    {FORMULA_OP_ADD, Add<>},
    {FORMULA_OP_SUBTRACT, Subtract<>},
    {FORMULA_OP_MULTIPLY, Arithmetic<Times>},
    {FORMULA_OP_DIVIDE, Arithmetic<Divide>},
    {FORMULA_OP_AND, Logic<true>},
    {FORMULA_OP_OR, Logic<false>},
    {FORMULA_OP_NOT, Not},
    {FORMULA_OP_NEGATE, Negate},
    {FORMULA_OP_LIST_CONCAT, Concatenate},
    {FORMULA_OP_PERMUTED_EQUAL, Compare<IsEqual, true>},
    {FORMULA_OP_PERMUTED_NOT_EQUAL, NotEqual<true>},
    {FORMULA_OP_PERMUTED_LESS, Compare<IsLess, true>},
    {FORMULA_OP_PERMUTED_GREATER, Compare<IsGreater, true>},
    {FORMULA_OP_PERMUTED_LESS_EQUAL, Compare<IsLessEqual, true>},
    {FORMULA_OP_PERMUTED_GREATER_EQUAL, Compare<IsGreaterEqual, true>},
    {FORMULA_OP_PERMUTED_ADD, Add<true>},
    {FORMULA_OP_PERMUTED_SUBTRACT, Subtract<true>},
    {FORMULA_OP_PERMUTED_MULTIPLY, Arithmetic<Times, true>},
    {FORMULA_OP_PERMUTED_DIVIDE, Arithmetic<Divide, true>},
    {FORMULA_OP_SUBSCRIPT, Subscript},
};

}  // namespace

std::span<const FunctionEntry> OperatorFunctions() { return kOperators; }

}  // namespace rivov::formula

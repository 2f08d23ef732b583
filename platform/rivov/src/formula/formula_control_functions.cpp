// Control and logic functions: sequences, loops, choices, error handling, transforms of
// lists, and formulas given as text. Loops and handlers run their arguments themselves.
#include <string>

#include "formula/formula_compiler.h"
#include "formula/formula_functions.h"
#include "formula/formula_names.h"
#include "rivov/formula.h"
#include "rivov/status.h"

namespace rivov::formula {

namespace {

// Loops stop with an error after this many rounds rather than run for ever.
constexpr int kMaxLoopRounds = 5000;
// Formulas given as text may evaluate formulas as text this deep.
constexpr int kMaxEvalDepth = 16;

// Runs arguments first..last-1 in order; the last value in `*out`.
STATUS RunEach(LazyArguments& args, size_t first, size_t last, FormulaValue* out) {
  for (size_t k = first; k < last; ++k) {
    const STATUS status = args.Run(k, out);
    if (status != NOERROR || args.Returned()) return status;
  }
  return NOERROR;
}

STATUS Condition(LazyArguments& args, size_t k, bool* holds) {
  FormulaValue value;
  const STATUS status = args.Run(k, &value);
  *holds = status == NOERROR && !args.Returned() && value.IsTrue();
  return status;
}

// @For(initialize; condition; increment; statements...): true when done.
STATUS For(LazyArguments& args, FormulaValue* out) {
  FormulaValue value;
  STATUS status = args.Run(0, &value);
  for (int round = 0; status == NOERROR && !args.Returned(); ++round) {
    bool holds = false;
    if ((status = Condition(args, 1, &holds)) != NOERROR || !holds) break;
    if (round == kMaxLoopRounds) return STATUS_FORMULA_EVALUATION;
    status = RunEach(args, 3, args.size(), &value);
    if (status == NOERROR && !args.Returned()) status = args.Run(2, &value);
  }
  *out = FormulaValue::Boolean(true);
  return status;
}

// @While(condition; statements...).
STATUS While(LazyArguments& args, FormulaValue* out) {
  FormulaValue value;
  STATUS status = NOERROR;
  for (int round = 0; status == NOERROR && !args.Returned(); ++round) {
    bool holds = false;
    if ((status = Condition(args, 0, &holds)) != NOERROR || !holds) break;
    if (round == kMaxLoopRounds) return STATUS_FORMULA_EVALUATION;
    status = RunEach(args, 1, args.size(), &value);
  }
  *out = FormulaValue::Boolean(true);
  return status;
}

// @DoWhile(statements...; condition): the statements run at least once.
STATUS DoWhile(LazyArguments& args, FormulaValue* out) {
  FormulaValue value;
  STATUS status = NOERROR;
  for (int round = 0; status == NOERROR && !args.Returned(); ++round) {
    if (round == kMaxLoopRounds) return STATUS_FORMULA_EVALUATION;
    if ((status = RunEach(args, 0, args.size() - 1, &value)) != NOERROR || args.Returned()) break;
    bool holds = false;
    if ((status = Condition(args, args.size() - 1, &holds)) != NOERROR || !holds) break;
  }
  *out = FormulaValue::Boolean(true);
  return status;
}

// @IfError(value; alternative): the alternative ("" without one) when computing the value
// fails; damaged code is no error of the formula's and is still reported.
STATUS IfError(LazyArguments& args, FormulaValue* out) {
  const STATUS status = args.Run(0, out);
  if (status == NOERROR || status == STATUS_FORMULA_INVALID || args.Returned()) return status;
  if (args.size() < 2) return *out = FormulaValue::Text(""), NOERROR;
  return args.Run(1, out);
}

// Appends the entries of `part` to `list`, which takes the kind of its first entries.
STATUS AppendEntries(const FormulaValue& part, FormulaValue* list) {
  if (part.size() == 0) return NOERROR;
  if (list->size() == 0) {
    list->kind = part.kind;
  } else if (part.kind != list->kind) {
    return STATUS_FORMULA_WRONG_TYPE;
  }
  list->texts.insert(list->texts.end(), part.texts.begin(), part.texts.end());
  list->numbers.insert(list->numbers.end(), part.numbers.begin(), part.numbers.end());
  list->times.insert(list->times.end(), part.times.begin(), part.times.end());
  return NOERROR;
}

// @Transform(list; "name"; formula): the formula's values for each entry held in the
// named temporary, joined; @Nothing gives no entry.
STATUS Transform(LazyArguments& args, FormulaValue* out) {
  FormulaValue list, name;
  STATUS status = args.Run(0, &list);
  if (status == NOERROR) status = args.Run(1, &name);
  if (status != NOERROR || args.Returned()) return status;
  if (name.kind != ValueKind::kText || name.size() == 0 || name.texts[0].empty())
    return STATUS_FORMULA_WRONG_TYPE;
  *out = FormulaValue::Texts({});
  for (size_t i = 0; i < list.size(); ++i) {
    args.SetTemporary(name.texts[0], Filter(list, [i](size_t j) { return j == i; }));
    FormulaValue value;
    if ((status = args.Run(2, &value)) != NOERROR || args.Returned()) return status;
    if ((status = AppendEntries(value, out)) != NOERROR) return status;
  }
  return NOERROR;
}

// @V2If(condition; value; other): the conditional as the language's second version wrote
// it; only the value chosen is computed.
STATUS V2If(LazyArguments& args, FormulaValue* out) {
  bool holds = false;
  const STATUS status = Condition(args, 0, &holds);
  if (status != NOERROR || args.Returned()) return status;
  return args.Run(holds ? 1 : 2, out);
}

constexpr LazyEntry kLazyFunctions[] = {
    {FORMULA_FN_FOR, For},
    {FORMULA_FN_WHILE, While},
    {FORMULA_FN_DOWHILE, DoWhile},
    {FORMULA_FN_IFERROR, IfError},
    {FORMULA_FN_TRANSFORM, Transform},
    {kFunctionV2If, V2If},
};

// @Do(statements...): the value of the last.
STATUS Do(FunctionContext&, std::span<FormulaValue> args, FormulaValue* out) {
  *out = args.back();
  return NOERROR;
}

// @Select(n; values...): the n-th value; past either end, the nearest.
STATUS Select(FunctionContext&, std::span<FormulaValue> args, FormulaValue* out) {
  if (args[0].kind != ValueKind::kNumber || args[0].size() == 0) return STATUS_FORMULA_WRONG_TYPE;
  const size_t n = ClampCount(args[0].numbers[0], args.size() - 1);
  *out = args[n == 0 ? 1 : n];
  return NOERROR;
}

// A value that was computed is no error; one that failed never reaches a function.
STATUS IsError(FunctionContext&, std::span<FormulaValue>, FormulaValue* out) {
  *out = FormulaValue::Boolean(false);
  return NOERROR;
}

STATUS Error(FunctionContext&, std::span<FormulaValue>, FormulaValue*) { return STATUS_FORMULA_EVALUATION; }

STATUS Nothing(FunctionContext&, std::span<FormulaValue>, FormulaValue* out) {
  *out = FormulaValue::Texts({});
  return NOERROR;
}

// @IsNull: an empty text or an empty list.
STATUS IsNull(FunctionContext&, std::span<FormulaValue> args, FormulaValue* out) {
  const FormulaValue& value = args[0];
  *out = FormulaValue::Boolean(value.size() == 0 ||
                               (value.kind == ValueKind::kText && value.size() == 1 && value.texts[0].empty()));
  return NOERROR;
}

// @Eval(text): the text compiled and computed over the same note.
STATUS Eval(FunctionContext& context, std::span<FormulaValue> args, FormulaValue* out) {
  thread_local int depth = 0;
  if (args[0].kind != ValueKind::kText) return STATUS_FORMULA_WRONG_TYPE;
  if (depth >= kMaxEvalDepth) return STATUS_FORMULA_DEPTH;
  std::string text;
  for (const auto& entry : args[0].texts) text += entry;
  std::vector<uint8_t> formula;
  CompileError error;
  if (text.size() > 0xFFFF) return STATUS_FORMULA_TOO_LONG;
  STATUS status = CompileFormula(text, "", &formula, &error);
  if (status != NOERROR) return status;
  ++depth;
  EvaluationResult result;
  status = EvaluateFormula(formula, context.note, &result);
  --depth;
  if (status != NOERROR) return status;
  *out = result.has_value ? std::move(result.value) : FormulaValue::Text("");
  return NOERROR;
}

// @CheckFormulaSyntax(text): "1", or the compile error's text and where it lies.
STATUS CheckFormulaSyntax(FunctionContext&, std::span<FormulaValue> args, FormulaValue* out) {
  if (args[0].kind != ValueKind::kText || args[0].size() == 0) return STATUS_FORMULA_WRONG_TYPE;
  const std::string& text = args[0].texts[0];
  if (text.size() > 0xFFFF) return STATUS_FORMULA_TOO_LONG;
  std::vector<uint8_t> formula;
  CompileError error;
  if (CompileFormula(text, "", &formula, &error) == NOERROR) return *out = FormulaValue::Text("1"), NOERROR;
  char message[256] = "";
  StatusTextLoad(0, error.detail, message, sizeof message);
  *out = FormulaValue::Texts({message, std::to_string(error.offset + 1), std::to_string(error.length),
                              text.substr(error.offset, error.length)});
  return NOERROR;
}

constexpr FunctionEntry kControlFunctions[] = {
    {FORMULA_FN_DO, Do},
    {FORMULA_FN_SELECT, Select},
    {FORMULA_FN_ISERROR, IsError},
    {FORMULA_FN_ERROR, Error},
    {FORMULA_FN_NOTHING, Nothing},
    {FORMULA_FN_ISNULL, IsNull},
    {FORMULA_FN_EVAL, Eval},
    {FORMULA_FN_CHECKFORMULASYNTAX, CheckFormulaSyntax},
};

}  // namespace

std::span<const LazyEntry> LazyControlFunctions() { return kLazyFunctions; }
std::span<const FunctionEntry> ControlFunctions() { return kControlFunctions; }

}  // namespace rivov::formula

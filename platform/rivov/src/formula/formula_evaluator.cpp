// Evaluating compiled formulas: each record's code runs on a value stack; the records'
// targets (temporaries, fields, environment variables, columns) take their values in
// record order, and the main record's value is the formula's.
#include "formula/formula_evaluator.h"

#include <atomic>
#include <cstring>

#include "formula/formula_arguments.h"
#include "formula/formula_functions.h"
#include "formula/formula_layout.h"
#include "formula/formula_names.h"
#include "rivov/environment.h"
#include "rivov/formula.h"

namespace rivov::formula {

namespace {

// The lookup hook shared by the whole process, null until SetLookupFunction stores one, so whoever
// calls CurrentLookupFunction has to expect null. It is atomic so that one thread can set it while
// others evaluate.
std::atomic<LookupFunction> g_lookup{nullptr};

// Folds ASCII letters only ('A' 65 becomes 'a' 97); other bytes, multibyte characters included,
// pass unchanged, so the result never depends on the locale.
char Fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Stack room reserved before a record's code runs: more values than the formulas of views
// and forms usually hold at once (operators a few deep), so the stack seldom grows.
constexpr size_t kUsualStackDepth = 8;

// Holds the state of a single evaluation. Run takes the records in order, and RunRange walks their
// code; RunRange hands lazy calls to RunLazy, whose handler comes back through Arguments into
// RunRange over the same variables. The maps and returned_ are never reset, so each evaluation
// needs a new object.
class Evaluator {
 public:
  explicit Evaluator(FormulaNote* note) {
    context_.note = note;
    // The context points into this object, so an Evaluator must not be copied or moved: the copy's
    // functions would write to the first object's map.
    context_.environment = &environment_;
  }
  STATUS Run(const PreparedFormula& formula, EvaluationResult* result);

 private:
  class Arguments;
  STATUS RunCode(const PreparedRecord& run, FormulaValue* value);
  STATUS RunRange(const PreparedRecord& run, size_t begin, size_t end, std::vector<FormulaValue>* stack,
                  FormulaValue* value, bool* ended);
  STATUS RunLazy(const PreparedRecord& run, const CallArguments& call, std::vector<FormulaValue>* stack);
  STATUS Call(const FormulaItem& item, std::vector<FormulaValue>* stack);
  STATUS Apply(const FormulaItem& item, std::span<FormulaValue> args, FormulaValue* out);
  FormulaValue Read(std::string_view name) const;
  bool Available(const std::string& name) const;
  void WriteResults();

  FunctionContext context_;
  VariableMap temporaries_;
  VariableMap fields_;       // written to the note at the end
  VariableMap defaults_;     // DEFAULT: read when the note lacks the item
  VariableMap environment_;  // written at the end
  // Set when a return runs. The status is then still NOERROR but no output value was produced, so
  // every caller has to test this flag before it uses a value or goes on.
  bool returned_ = false;
  FormulaValue returned_value_;
};

// The arguments of one lazy call, run on demand over the evaluator's variables.
class Evaluator::Arguments : public LazyArguments {
 public:
  Arguments(Evaluator* evaluator, const PreparedRecord& run, const CallArguments& call)
      : evaluator_(evaluator), run_(run), call_(call) {}
  size_t size() const override { return call_.starts.size(); }
  STATUS Run(size_t k, FormulaValue* out) override {
    // Each argument gets a stack of its own, so its code cannot consume operands of the calling
    // expression. It has to leave exactly one value; a statement end inside an argument counts as
    // damaged code.
    std::vector<FormulaValue> stack;
    bool ended = false;
    const STATUS status = evaluator_->RunRange(run_, call_.starts[k], call_.End(k), &stack, out, &ended);
    if (status != NOERROR || evaluator_->returned_) return status;
    if (ended || stack.size() != 1) return STATUS_FORMULA_INVALID;
    *out = std::move(stack.back());
    out->origin.clear();
    return NOERROR;
  }
  // Writes straight to the evaluator's temporaries, so the name replaces an existing temporary and
  // keeps its last value after the lazy call is over.
  void SetTemporary(const std::string& name, const FormulaValue& value) override {
    evaluator_->temporaries_[name] = value;
  }
  bool Returned() const override { return evaluator_->returned_; }

 private:
  Evaluator* evaluator_;
  const PreparedRecord& run_;
  const CallArguments& call_;
};

std::string FirstText(const FormulaValue& value) {
  return value.kind == ValueKind::kText && !value.texts.empty() ? value.texts[0] : "";
}

// The name an operand stands for. With x holding "abc", the operand x gives "x" through its
// origin, while the text constant "abc" has no origin and gives "abc".
std::string NameOf(const FormulaValue& value) {
  return value.origin.empty() ? FirstText(value) : value.origin;
}

STATUS Evaluator::Run(const PreparedFormula& formula, EvaluationResult* result) {
  if (!formula.readable) return STATUS_FORMULA_INVALID;
  for (const PreparedRecord& record : formula.records) {
    const std::string& name = record.name;
    FormulaValue value;
    const STATUS status = RunCode(record, &value);
    if (status != NOERROR) return status;
    // A return in any record ends the whole formula: its value replaces the main one, the current
    // record's target gets nothing, and assignments made so far are still written.
    if (returned_) {
      result->value = std::move(returned_value_);
      result->has_value = true;
      WriteResults();
      return NOERROR;
    }
    value.origin.clear();
    switch (record.type) {
      case FORMULA_RECORD_MAIN:
        result->value = std::move(value);
        result->has_value = true;
        break;
      case FORMULA_RECORD_TEMPORARY: temporaries_[name] = std::move(value); break;
      case FORMULA_RECORD_FIELD: fields_[name] = std::move(value); break;
      case FORMULA_RECORD_ENVIRONMENT: environment_[name] = std::move(value); break;
      case FORMULA_RECORD_COLUMN: result->columns[name] = std::move(value); break;
      // Other record types count only for the assignments their code makes; their value is
      // dropped.
      default: break;
    }
  }
  WriteResults();
  return NOERROR;
}

STATUS Evaluator::RunCode(const PreparedRecord& run, FormulaValue* value) {
  if (!run.balanced) return STATUS_FORMULA_INVALID;
  std::vector<FormulaValue> stack;
  stack.reserve(kUsualStackDepth);
  bool ended = false;
  const STATUS status = RunRange(run, 0, run.code.size(), &stack, value, &ended);
  // When a statement end was met, RunRange has already filled the value; after a return there is
  // none to take. Only code that simply runs out leaves its result on the stack.
  if (status != NOERROR || ended || returned_) return status;
  if (stack.empty()) return STATUS_FORMULA_INVALID;
  *value = std::move(stack.back());
  return NOERROR;
}

// The outermost lazy call inside [at, end) whose arguments begin at `at`, if any.
const CallArguments* LazyCallAt(const PreparedRecord& run, size_t at, size_t end) {
  const CallArguments* found = nullptr;
  if (run.lazy_calls.empty()) return found;
  // Nested calls can share a start: in @IfError(@IfError(a; b); c) both begin at a. With the inner
  // call at offset 20 and the outer at 40, a range ending at 60 picks 40; running the outer's
  // first argument with an end of 30 leaves only 20. Without the end test the outer call would
  // find itself again for ever.
  const auto [first, last] = run.lazy_calls.equal_range(at);
  for (auto it = first; it != last; ++it)
    if (it->second.call < end && (found == nullptr || it->second.call > found->call)) found = &it->second;
  return found;
}

// Runs the items in [begin, end); a statement end gives `*value` and sets `*ended`.
STATUS Evaluator::RunRange(const PreparedRecord& run, size_t begin, size_t end, std::vector<FormulaValue>* stack,
                           FormulaValue* value, bool* ended) {
  const std::span<const uint8_t> code = run.code;
  size_t at = begin;
  while (at < end) {
    // Looked up before the item is decoded, since the arguments must not run until the handler
    // asks for them. Afterwards execution resumes behind the call item, skipping all argument
    // code.
    if (const CallArguments* call = LazyCallAt(run, at, end)) {
      FormulaItem item;
      if (!DecodeItem(code, call->call, &item)) return STATUS_FORMULA_INVALID;
      const STATUS status = RunLazy(run, *call, stack);
      if (status != NOERROR || returned_) return status;
      at = call->call + item.size;
      continue;
    }
    FormulaItem item;
    if (!DecodeItem(code, at, &item)) return STATUS_FORMULA_INVALID;
    size_t next = at + item.size;
    // These codes have their special meaning only without operands; the same code with operands
    // goes to Call below.
    if (item.operands == 0) {
      switch (item.operation) {
        case FORMULA_ITEM_NUMBER: {
          double number;
          std::memcpy(&number, item.data.data(), sizeof number);
          stack->push_back(FormulaValue::Number(number));
          at = next;
          continue;
        }
        case FORMULA_ITEM_TEXT:
          stack->push_back(FormulaValue::Text(
              std::string(reinterpret_cast<const char*>(item.data.data()), item.data.size())));
          at = next;
          continue;
        case FORMULA_ITEM_TIME:
        case FORMULA_ITEM_TIME_RANGE: {
          std::vector<TIMEDATE> times(item.data.size() / sizeof(TIMEDATE));
          std::memcpy(times.data(), item.data.data(), times.size() * sizeof(TIMEDATE));
          stack->push_back(FormulaValue::Times(std::move(times)));
          stack->back().range = item.operation == FORMULA_ITEM_TIME_RANGE;
          at = next;
          continue;
        }
        case FORMULA_ITEM_NAME: {
          const std::string_view name(reinterpret_cast<const char*>(item.data.data()), item.data.size());
          stack->push_back(Read(name));
          // Keeps the name beside the value, because assignments, DEFAULT and the availability
          // tests need the name itself. An assignment's target is read this way too, and an
          // unknown name simply reads as "".
          stack->back().origin = name;
          at = next;
          continue;
        }
        case FORMULA_ITEM_STATEMENT_END:
          if (stack->empty()) return STATUS_FORMULA_INVALID;
          *value = std::move(stack->back());
          *ended = true;
          return NOERROR;
        case FORMULA_ITEM_NO_RESULT: at = next; continue;
        case FORMULA_OP_JUMP:
          next = item.target;
          break;
        case FORMULA_OP_BRANCH:
          if (stack->empty()) return STATUS_FORMULA_INVALID;
          // A true condition falls through to its value, whose jump then skips the rest; a false
          // one goes to the else target. In @If(c; a; b) just one of a and b is therefore
          // computed.
          if (!stack->back().IsTrue()) next = item.else_target;
          stack->pop_back();
          break;
        default: break;
      }
      if (item.operation == FORMULA_OP_JUMP || item.operation == FORMULA_OP_BRANCH) {
        // Only forward and inside the range being run: code always ends.
        if (next <= at || next > end) return STATUS_FORMULA_INVALID;
        at = next;
        continue;
      }
    }
    // A join counts all parts of the conditional as operands, three for @If(c; a; b), yet only the
    // chosen value is on the stack. Passing it to Call would take two unrelated values or fail.
    if (item.operation != FORMULA_OP_JOIN) {
      const STATUS status = Call(item, stack);
      if (status != NOERROR || returned_) return status;
    }
    at = next;
  }
  return NOERROR;
}

STATUS Evaluator::RunLazy(const PreparedRecord& run, const CallArguments& call, std::vector<FormulaValue>* stack) {
  FormulaItem item;
  if (!DecodeItem(run.code, call.call, &item)) return STATUS_FORMULA_INVALID;
  // Checked before the handler runs, because handlers index their arguments unchecked: For runs 0,
  // 1 and 2, and DoWhile computes size() - 1.
  if (!ArgumentsFit(item.operation, call.starts.size())) return STATUS_FORMULA_TOO_FEW_ARGUMENTS;
  Arguments arguments(this, run, call);
  FormulaValue out;
  const STATUS status = FindLazyHandler(item.operation)(arguments, &out);
  if (status != NOERROR || returned_) return status;
  out.origin.clear();
  stack->push_back(std::move(out));
  return NOERROR;
}

// Applies the call to the values on top of the stack, in their place, and puts its
// result there instead.
STATUS Evaluator::Call(const FormulaItem& item, std::vector<FormulaValue>* stack) {
  if (stack->size() < item.operands) return STATUS_FORMULA_INVALID;
  // With five values and two operands the base is 3: the arguments are entries 3 and 4, and the
  // result becomes entry 3. The span points into the stack, so nothing may grow or shrink it until
  // Apply is done.
  const size_t base = stack->size() - item.operands;
  FormulaValue out;
  const STATUS status = Apply(item, std::span<FormulaValue>(stack->data() + base, item.operands), &out);
  if (status != NOERROR || returned_) return status;
  stack->erase(stack->begin() + static_cast<std::ptrdiff_t>(base), stack->end());
  // Functions such as Select copy an argument along with its origin; uncleared, the result would
  // pass for that name in a later assignment.
  out.origin.clear();
  stack->push_back(std::move(out));
  return NOERROR;
}

STATUS Evaluator::Apply(const FormulaItem& item, std::span<FormulaValue> args, FormulaValue* result) {
  FormulaValue& out = *result;
  switch (item.operation) {
    case FORMULA_OP_ASSIGN_TEMPORARY:
    case FORMULA_OP_SET:
    case FORMULA_OP_SET_FIELD:
      if (args.size() != 2) return STATUS_FORMULA_TOO_FEW_ARGUMENTS;
      // The assigned value is also the result, so assignments work inside expressions: (x := 3) +
      // 1 gives 4.
      out = args[1];
      out.origin.clear();
      {
        // 9 assigns to the name it was given; @Set and @SetField to a name held as text.
        const std::string target =
            item.operation == FORMULA_OP_ASSIGN_TEMPORARY ? NameOf(args[0]) : FirstText(args[0]);
        if (item.operation == FORMULA_OP_SET_FIELD) {
          fields_[target] = out;
        } else {
          temporaries_[target] = out;
        }
      }
      break;
    case FORMULA_OP_DEFAULT:
      if (args.size() != 2) return STATUS_FORMULA_TOO_FEW_ARGUMENTS;
      out = args[1];
      out.origin.clear();
      // Kept apart from the temporaries, which Read consults first, so that an item in the note
      // wins over its default.
      defaults_[NameOf(args[0])] = out;
      break;
    case FORMULA_OP_GET_FIELD:
      if (args.size() != 1 || args[0].kind != ValueKind::kText) return STATUS_FORMULA_WRONG_TYPE;
      out = Read(FirstText(args[0]));
      break;
    case FORMULA_OP_RETURN:
      if (args.size() != 1) return STATUS_FORMULA_TOO_FEW_ARGUMENTS;
      returned_ = true;
      returned_value_ = std::move(args[0]);
      returned_value_.origin.clear();
      return NOERROR;
    case FORMULA_FN_ISAVAILABLE:
    case FORMULA_FN_ISUNAVAILABLE:
      if (args.size() != 1) return STATUS_FORMULA_TOO_FEW_ARGUMENTS;
      // The comparison flips the answer for the second operation: for a missing name, false ==
      // true gives false for @IsAvailable, and false == false gives true for @IsUnavailable.
      out = FormulaValue::Boolean(Available(NameOf(args[0])) ==
                                  (item.operation == FORMULA_FN_ISAVAILABLE));
      break;
    default: {
      const FunctionHandler handler = FindHandler(item.operation);
      if (handler == nullptr) return STATUS_FORMULA_EVALUATION;
      if (!ArgumentsFit(item.operation, args.size())) return STATUS_FORMULA_TOO_FEW_ARGUMENTS;
      return handler(context_, args, &out);
    }
  }
  return NOERROR;
}

// Looks in temporaries, pending fields, the note and defaults, in that order, and falls back to
// "". An item that exists but cannot be converted reads as "", not as its default.
FormulaValue Evaluator::Read(std::string_view name) const {
  if (auto it = temporaries_.find(name); it != temporaries_.end()) return it->second;
  if (auto it = fields_.find(name); it != fields_.end()) return it->second;
  FormulaValue value;
  // The item's bytes may lie in this buffer, so it has to live until ValueFromItem is done.
  std::vector<uint8_t> scratch;
  std::span<const uint8_t> item;
  if (context_.note != nullptr && context_.note->ItemValue(name, &scratch, &item)) {
    if (!ValueFromItem(item, &value)) value = FormulaValue::Text("");
  } else if (auto it = defaults_.find(name); it != defaults_.end()) {
    value = it->second;
  } else {
    value = FormulaValue::Text("");
  }
  return value;
}

// Defaults do not count: a name with only a DEFAULT reads as that value but is still unavailable.
bool Evaluator::Available(const std::string& name) const {
  std::vector<uint8_t> item;
  return temporaries_.count(name) || fields_.count(name) ||
         (context_.note != nullptr && context_.note->GetItem(name, &item));
}

// Fields reach the note and variables the environment only when the whole formula ran,
// so one that fails changes nothing. A note that refuses writes keeps its items.
void Evaluator::WriteResults() {
  // A variable takes only the first entry of a list, and an empty list sets it to "". This happens
  // even without a note.
  for (const auto& [name, value] : environment_)
    EnvironmentSetText(name.c_str(), value.size() ? EntryText(value, 0).c_str() : "");
  if (context_.note == nullptr) return;
  for (const auto& [name, value] : fields_) (void)context_.note->SetItem(name, ValueToItem(value));
}

}  // namespace

// Orders names without regard to ASCII case, so "Total" and "TOTAL" are equivalent keys; a prefix
// sorts first, "ab" before "abc".
bool NameLess::operator()(std::string_view a, std::string_view b) const {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const char x = Fold(a[i]), y = Fold(b[i]);
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

// The view points into `scratch` and holds only while the caller keeps that buffer unchanged.
bool FormulaNote::ItemValue(std::string_view name, std::vector<uint8_t>* scratch,
                            std::span<const uint8_t>* value) const {
  if (!GetItem(name, scratch)) return false;
  *value = *scratch;
  return true;
}

// The base note refuses every write; WriteResults ignores the status, so such fields are dropped
// without failing the formula.
STATUS FormulaNote::SetItem(std::string_view, const std::vector<uint8_t>&) {
  return STATUS_FORMULA_EVALUATION;
}

void FormulaNote::Database(std::string* server, std::string* file) const {
  server->clear();
  file->clear();
}

void SetLookupFunction(LookupFunction lookup) { g_lookup = lookup; }
LookupFunction CurrentLookupFunction() { return g_lookup; }

// Prepares the code on every call; a caller running one formula many times can prepare it once and
// use the overload below.
STATUS EvaluateFormula(std::span<const uint8_t> formula, FormulaNote* note,
                       EvaluationResult* result) {
  return EvaluateFormula(PrepareFormula(formula), note, result);
}

// `note` may be null: names then read from variables and defaults alone. After a failure the
// result may still hold values from records that ran earlier, so the status decides.
STATUS EvaluateFormula(const PreparedFormula& formula, FormulaNote* note, EvaluationResult* result) {
  *result = EvaluationResult{};
  return Evaluator(note).Run(formula, result);
}

}  // namespace rivov::formula

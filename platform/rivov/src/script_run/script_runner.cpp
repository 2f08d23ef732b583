// The runner's frames, calls and error handling, and the decoding of instructions. Every id and offset comes from the
// module and is read through the bounds-checked symbol view; the code position is
// checked before each instruction.
#include "script_run/script_runner.h"

#include <array>
#include <cstdlib>

#include "bytes/little_endian.h"
#include "rivov/agent.h"
#include "rivov/environment.h"
#include "rivov/note.h"
#include "rivov/status.h"
#include "script/name_units.h"
#include "script/object_code.h"
#include "script/symbol_view.h"
#include "script_notes/script_items.h"
#include "script_run/external_call.h"
#include "script_run/instruction_names.h"
#include "script_run/runner_internal.h"
#include "script_run/value_operations.h"
#include "status/status_registry.h"

namespace rivov::script {
namespace {

// Calls nest at most this deep and a statement pushes at most this many values, so a
// module that recurses or never ends a statement stops with a status. Frames live on the
// heap, so the bound is one of memory (a few hundred bytes a call), not of the thread's
// stack. A call made inside an instruction that needs its result at once (an object made
// on its first use, a Delete, a property set by For) runs the frame loop again on the
// thread's stack; those nest at most kMaxNestedRuns deep.
constexpr size_t kMaxDepth = 20000;
constexpr int kMaxNestedRuns = 64;

const StatusText kScriptRunStatuses[] = {
    {STATUS_SCRIPT_MEMORY, "The script passed its bound of memory for strings and arrays"},
};
RIVOV_STATUS_TABLE(kScriptRunStatuses);

// The bound of memory of a run: rivov.ini's variable in megabytes, else the default.
uint64_t MemoryBoundSetting() {
  // The value must be all digits up to the end of the text: "64" gives 64 << 20 = 67108864 bytes,
  // while "64MB", an empty text and zero fall back to the default. The upper limit keeps the shift
  // within 64 bits, and it also catches a number too large for strtoull, which then returns its
  // maximum.
  char text[32] = {};
  if (!EnvironmentGetText(kMemoryLimitVariable, text, sizeof text)) return kDefaultMemoryBound;
  char* end = nullptr;
  const unsigned long long megabytes = std::strtoull(text, &end, 10);
  if (*end || !megabytes || megabytes > (UINT64_MAX >> 20)) return kDefaultMemoryBound;
  return uint64_t{megabytes} << 20;
}

// The whole length of an instruction, its opcode byte included, so a layout with one 16-bit
// operand counts 3. The table is indexed by the layout's numeric value: a new or moved Layout
// enumerator needs its length at the same position here, or decoding steps into the middle of
// instructions.
size_t LengthOf(Layout layout) {
  static constexpr size_t kLengths[] = {1, 2, 2, 3, 3, 4, 5, 5, 5, 9};
  return kLengths[static_cast<size_t>(layout)];
}

// A range test, so it holds only while the kinds of procedures are numbered without a gap that
// something else fills.
bool IsProcedureKind(uint16_t kind) { return kind >= kKindFunction && kind <= kKindProperty; }

}  // namespace

// Finds how an opcode is laid out and which method carries it out. An opcode without an entry
// gives null, which makes Decode fail.
const ScriptRunner::Operation* ScriptRunner::OperationOf(uint8_t opcode) {
  using R = ScriptRunner;
  // Each row is opcode, operand layout and handler, then where needed a scope and a flag. Rows
  // that share a handler are told apart by the opcode or by these last two values, so a handler
  // used for several opcodes cannot assume which one it serves.
  static const Operation kOperations[] = {
      {kOpEnd, Layout::kNone, &R::OnEndRun},
      {kOpBuiltin, Layout::kByte, &R::OnBuiltin},
      {kOpOnErrorGoto0, Layout::kWord, &R::OnErrorHandling},
      {kOpOnErrorGoto, Layout::kOnError, &R::OnErrorHandling},
      {kOpOnErrorResume, Layout::kWordSkip2, &R::OnErrorHandling},
      {kOpResumeNext, Layout::kNone, &R::OnResume},
      {kOpResume0, Layout::kNone, &R::OnResume},
      {kOpResumeLabel, Layout::kBranch, &R::OnResume},
      {kOpErrorStmtWithArg, Layout::kNone, &R::OnRaise},
      {kOpErrorStmt, Layout::kNone, &R::OnRaise},
      {kOpErrStmt, Layout::kNone, &R::OnErrorValue},
      {kOpErr, Layout::kNone, &R::OnErrorValue},
      {kOpErl, Layout::kNone, &R::OnErrorValue},
      {kOpError, Layout::kNone, &R::OnErrorValue},
      {kOpErrorWithArg, Layout::kNone, &R::OnErrorValue},
      {kOpLine, Layout::kWord, &R::OnLine},
      {kOpStmtSep, Layout::kNone, &R::OnStatementEnd},
      {kOpExitSub, Layout::kNone, &R::OnExitSub},
      {kOpEndSub, Layout::kNone, &R::OnExitSub},
      {kOpCallProc, Layout::kNone, &R::OnCall},
      {kOpLoadProc, Layout::kWord, &R::OnLoadProcedure},
      {kOpLoadCtor, Layout::kWord, &R::OnLoadConstructor},
      {kOpLoadMethod, Layout::kWord, &R::OnLoadMethod},
      {kOpLoadProp, Layout::kWord, &R::OnLoadProperty},
      {kOpLoadPropPtr, Layout::kWord, &R::OnLoadPropertyReference},
      {kOpLoadMeProc, Layout::kWord, &R::OnLoadProcedure},
      {kOpPop, Layout::kNone, &R::OnPop},
      {kOpDup, Layout::kNone, &R::OnDup},
      {kOpFor, Layout::kBranch, &R::OnFor},
      {kOpForAll, Layout::kWordBranch, &R::OnForAll},
      {kOpNext, Layout::kBranch, &R::OnNext},
      {kOpNextForAll, Layout::kWordBranch, &R::OnNextForAll},
      {kOpJZ, Layout::kBranch, &R::OnJump},
      {kOpJNZ, Layout::kBranch, &R::OnJump},
      {kOpJmp, Layout::kBranch, &R::OnJump},
      {kOpPrint, Layout::kByte, &R::OnPrint},
      {kOpPrintNoCR, Layout::kByte, &R::OnPrint},
      {kOpLoadMe, Layout::kNone, &R::OnLoadMe},
      {kOpGLoadObj, Layout::kWord, &R::OnLoadVariable, kScopeModule},
      {kOpTLoadObj, Layout::kWord, &R::OnLoadVariable, kScopeMember},
      {kOpPLoadObj, Layout::kWord, &R::OnLoadVariable, kScopeParameter},
      {kOpLLoadObj, Layout::kWord, &R::OnLoadVariable, kScopeLocal},
      {kOpLoadMethodFn, Layout::kWord, &R::OnLoadMethod},
      {kOpLoadMethodSub, Layout::kWord, &R::OnLoadMethod},
      {kOpGLoad, Layout::kTypeWord, &R::OnLoadVariable, kScopeModule},
      {kOpPLoad, Layout::kTypeWord, &R::OnLoadVariable, kScopeParameter},
      {kOpLLoad, Layout::kTypeWord, &R::OnLoadVariable, kScopeLocal},
      {kOpTLoad, Layout::kTypeWord, &R::OnLoadVariable, kScopeMember},
      {kOpGLoadObjPtr, Layout::kWord, &R::OnLoadVariable, kScopeModule, true},
      {kOpTLoadObjPtr, Layout::kWord, &R::OnLoadVariable, kScopeMember, true},
      {kOpPLoadObjPtr, Layout::kWord, &R::OnLoadVariable, kScopeParameter, true},
      {kOpLLoadObjPtr, Layout::kWord, &R::OnLoadVariable, kScopeLocal, true},
      {kOpGLoadPtr, Layout::kTypeWord, &R::OnLoadVariable, kScopeModule, true},
      {kOpPLoadPtr, Layout::kTypeWord, &R::OnLoadVariable, kScopeParameter, true},
      {kOpLLoadPtr, Layout::kTypeWord, &R::OnLoadVariable, kScopeLocal, true},
      {kOpTLoadPtr, Layout::kTypeWord, &R::OnLoadVariable, kScopeMember, true},
      {kOpLoadElemFromExpr, Layout::kByte, &R::OnElement},
      {kOpLoadElemPtrFromObj, Layout::kWordByteByte, &R::OnElementReference},
      {kOpRedim, Layout::kTypeWord, &R::OnReDim},
      {kOpRedimPreserve, Layout::kTypeWord, &R::OnReDim},
      {kOpErase, Layout::kNone, &R::OnErase},
      {kOpStringLiteral, Layout::kWord, &R::OnStringLiteral},
      {kOpNumericLiteral, Layout::kWord, &R::OnNumericLiteral},
      {kOpNothing, Layout::kNone, &R::OnConstant},
      {kOpTrue, Layout::kNone, &R::OnConstant},
      {kOpFalse, Layout::kNone, &R::OnConstant},
      {kOpIntMinusOne, Layout::kNone, &R::OnConstant},
      {kOpIntZero, Layout::kNone, &R::OnConstant},
      {kOpIntOne, Layout::kNone, &R::OnConstant},
      {kOpSByte, Layout::kSignedByte, &R::OnConstant},
      {kOpInteger, Layout::kWord, &R::OnConstant},
      {kOpCVar, Layout::kNone, &R::OnConvert},
      {kOpCByte, Layout::kNone, &R::OnConvert},
      {kOpCInt, Layout::kNone, &R::OnConvert},
      {kOpCLng, Layout::kNone, &R::OnConvert},
      {kOpCSng, Layout::kNone, &R::OnConvert},
      {kOpCDbl, Layout::kNone, &R::OnConvert},
      {kOpCCur, Layout::kNone, &R::OnConvert},
      {kOpCStr, Layout::kNone, &R::OnConvert},
      {kOpCBool, Layout::kNone, &R::OnConvert},
      {kOpAbs, Layout::kNone, &R::OnConvert},
      {kOpInt, Layout::kNone, &R::OnConvert},
      {kOpFix, Layout::kNone, &R::OnConvert},
      {kOpUMinus, Layout::kNone, &R::OnUnary},
      {kOpNot, Layout::kNone, &R::OnUnary},
      {kOpAssign, Layout::kNone, &R::OnAssign},
      {kOpSet, Layout::kNone, &R::OnAssign, 0, true},
  };
  // Turns the rows into a table of 256 pointers, one for each possible opcode byte, so a lookup is
  // one index and cannot run past the end. It is built once, on the first call.
  static const auto kTable = [] {
    std::array<const Operation*, 256> table{};
    for (const Operation& operation : kOperations) table[operation.opcode] = &operation;
    // The binary operators, their other forms among them.
    static const Operation kBinary{0, Layout::kNone, &R::OnBinary};
    // Both ends of the range are included, and it is filled after the rows, so it would replace
    // any row whose opcode falls inside it. The shared entry carries opcode 0; the real operator
    // is found in the decoded instruction.
    for (int opcode = kOpAdd; opcode <= kOpLike; ++opcode) table[opcode] = &kBinary;
    return table;
  }();
  return kTable[opcode];
}

// The caller's pointer is set only on success; any failure of the reader comes back as the one
// status for damaged code.
STATUS LoadRunModule(const uint8_t* bytes, size_t size, const std::string& name, std::unique_ptr<RunModule>* module) {
  auto loaded = std::make_unique<RunModule>();
  loaded->name = name;
  if (ReadScriptModule(bytes, size, &loaded->module)) return STATUS_SCRIPT_DAMAGED;
  *module = std::move(loaded);
  return NOERROR;
}

// The bound of memory is read here, so a changed setting counts only for runners made later. The
// database handle is kept for finding script libraries.
ScriptRunner::ScriptRunner(DBHANDLE db) : memory_(MemoryBoundSetting()), db_(db) {}
ScriptRunner::~ScriptRunner() = default;

STATUS ScriptRunner::Fail(STATUS status, const Frame& frame, const std::string& what) {
  if (message_.empty()) message_ = what + " at line " + std::to_string(frame.line) + " of " + frame.module->name;
  return status;
}

// Starts from no frames and no message, and turns everything that can stop a script, whether
// returned or thrown, into one status and one message. Errors and exceptions of the runner
// therefore do not leave this method as the exception types caught below.
STATUS ScriptRunner::Run(const RunModule& module, uint16_t procedure) {
  message_.clear();
  executed_ = 0;
  nestedRuns_ = 0;
  frames_.clear();
  const RunMemoryScope memory(&memory_);
  STATUS status = NOERROR;
  // What a procedure's frame meets before its first instruction (a damaged variable
  // entry) arrives here, outside every instruction.
  try {
    // The first frame gets no arguments, so a procedure that declares parameters ends here with
    // the error for wrong arguments. It has no caller to push a result for, and no place for one
    // is set, so a function's result is dropped.
    status = Enter(module, procedure, {}, nullptr, Return::kNested);
    if (!status) status = RunFrames(0);
  } catch (const RunError& error) {
    error_ = error;
    errorWhere_ = module.name;
    status = STATUS_SCRIPT_ERROR;
  } catch (const DamagedCode& damaged) {
    message_ = damaged.what + " in " + module.name;
    status = STATUS_SCRIPT_DAMAGED;
  } catch (const MemoryBoundPassed&) {
    message_ = memory_.BoundText() + " in " + module.name;
    status = STATUS_SCRIPT_MEMORY;
  } catch (const RunStopped& stopped) {
    if (message_.empty()) message_ = stopped.what + " in " + module.name;
    status = stopped.status;
  }
  // Frames go while the memory scope is still open. After them, text printed without a line end is
  // handed on, so output from before a failure is not lost.
  frames_.clear();
  if (!pendingLine_.empty() && print_) print_(pendingLine_);
  pendingLine_.clear();
  // An error that no handler took has only its number, text and place stored until now. It is put
  // into words here, at the very end, because a handler further out could still have taken it on
  // the way.
  if (status == STATUS_SCRIPT_ERROR && message_.empty())
    message_ = "Error " + std::to_string(error_.number) + ": " + error_.text + " at line " + std::to_string(errorLine_) +
               " of " + errorWhere_;
  return status;
}

// What the symbol table says of a procedure, read once.
const ScriptRunner::ProcedureMeta* ScriptRunner::Procedure(const RunModule& module, uint16_t id) {
  // The key holds the module's address as well as the id, since ids are numbered within one
  // module. A module must therefore stay at its address as long as this runner may use it. A
  // failed read leaves the entry null, so it is read again and refused again on the next call.
  auto& cached = procedures_[{&module, id}];
  if (cached) return cached.get();
  const SymbolView view(*module.module);
  auto meta = std::make_unique<ProcedureMeta>();
  uint16_t first = 0, locals = 0;
  if (!view.Word(id, 0, &meta->kind) || !IsProcedureKind(meta->kind) || !view.Word(id, kFieldFlags, &meta->flags) ||
      !view.Long(id, kFieldCodeOffset, &meta->code) || !view.Word(id, kFieldFirstVariable, &first) ||
      !view.Word(id, kFieldLocals, &locals) || !view.Word(id, kFieldResult, &meta->result))
    return nullptr;
  // Collects the variables of one linked list in list order. Entries of other kinds are passed
  // over without ending the walk; only a walk that itself fails makes the procedure unusable. The
  // order matters for parameters, because Enter binds arguments to them by position.
  auto variables = [&](uint16_t head, std::vector<uint16_t>* into) {
    return view.Walk(head, kFieldNext, [&](uint16_t entry) {
      uint16_t kind = 0;
      if (view.Word(entry, 0, &kind) && kind == kKindVariable) into->push_back(entry);
      return true;
    });
  };
  if (!variables(first, &meta->parameters) || !variables(locals, &meta->locals)) return nullptr;
  // A property counts as a function unless it is the setting half. This decides whether Leave
  // looks for a result and whether OnCall asks for one to be pushed.
  meta->isFunction = meta->kind == kKindFunction || (meta->kind == kKindProperty && !(meta->flags & kFlagPropertySet));
  BuildSteps(module, meta.get());
  cached = std::move(meta);
  return cached.get();
}

const ScriptRunner::VariableMeta& ScriptRunner::Variable(const RunModule& module, uint16_t id) {
  // The entry is stored before it is read, and a read that stops early still returns it, holding
  // what was read so far and defaults for the rest. Unlike Procedure, this method has no null
  // answer.
  auto& cached = variables_[{&module, id}];
  if (cached) return *cached;
  cached = std::make_unique<VariableMeta>();
  const SymbolView view(*module.module);
  uint16_t typeWord = 0;
  if (!view.Word(id, 0, &cached->kind) || cached->kind != kKindVariable || !view.Word(id, kFieldFlags, &cached->flags) ||
      !view.Word(id, kFieldVariableClass, &cached->classId))
    return *cached;
  if (!view.Word(id, kFieldVariableType, &typeWord)) typeWord = 0;
  // The low byte of the word is the data type and the high byte the number of dimensions: 0x0203
  // means type 3 with 2 dimensions. A type above kObject is treated as a Variant.
  cached->type = (typeWord & 0xFF) <= static_cast<uint16_t>(DataType::kObject) ? static_cast<DataType>(typeWord & 0xFF)
                                                                               : DataType::kVariant;
  // Each dimension takes 4 bytes, a signed low bound and then a signed high bound, so the second
  // pair starts at kFieldBounds + 4 and 0xFFFF reads as -1. One pair that is unreadable or
  // reversed drops all the bounds, so a partial list is never kept.
  for (size_t i = 0; i < (typeWord >> 8) && (cached->flags & kVariableFixedArray); ++i) {
    uint16_t low = 0, high = 0;
    if (!view.Word(id, kFieldBounds + 4 * i, &low) || !view.Word(id, kFieldBounds + 4 * i + 2, &high) ||
        static_cast<int16_t>(low) > static_cast<int16_t>(high)) {
      cached->bounds.clear();
      break;
    }
    cached->bounds.emplace_back(static_cast<int16_t>(low), static_cast<int16_t>(high));
  }
  return *cached;
}

// A variable at its start: its type's default, an array with its fixed bounds, or an
// empty dynamic array.
Slot ScriptRunner::NewSlot(const RunModule& module, uint16_t id) {
  const VariableMeta& meta = Variable(module, id);
  Slot slot;
  slot.type = meta.type;
  // The element type goes to the array itself, while the slot becomes a Variant that holds the
  // array. A dynamic array has no bounds in its entry's description, so it starts with an empty
  // list of them.
  if (meta.flags & (kVariableFixedArray | kVariableDynamicArray)) {
    slot.type = DataType::kVariant;
    slot.value.kind = Value::Kind::kArray;
    slot.value.array = NewArray(meta.type, meta.bounds, meta.flags & kVariableFixedArray);
    return slot;
  }
  slot.value = DefaultOf(meta.type);
  // An object declared as new is not made here; the slot only records that it is to be made on
  // use. The class id means something only in this module's symbol table, so the module is stored
  // beside it.
  slot.makeOnUse = meta.flags & kVariableNew;
  slot.classId = meta.classId;
  slot.classModule = &module;
  return slot;
}

// Pushes the frame of a call of `procedure` with its arguments bound: a reference binds
// a parameter passed by reference, anything else is a copy converted to the parameter's
// type. The caller's loop runs it next.
STATUS ScriptRunner::Enter(const RunModule& module, uint16_t procedure, std::vector<Value> arguments,
                           std::shared_ptr<ScriptObject> self, Return onReturn) {
  // The frame is filled completely before it is pushed. A call that fails on the way leaves the
  // stack of frames as it was, and the half-made frame is freed on return.
  auto frame = std::make_unique<Frame>();
  frame->module = &module;
  frame->self = std::move(self);
  frame->onReturn = onReturn;
  // A call that cannot begin is about the line that makes it.
  const Frame& where = frames_.empty() ? *frame : *frames_.back();
  const ProcedureMeta* meta = Procedure(module, procedure);
  if (!meta) return Fail(STATUS_SCRIPT_DAMAGED, where, "A call to what is not a procedure");
  // Checked before the push, so no more than kMaxDepth frames exist at once, nested runs included.
  if (frames_.size() >= kMaxDepth) return Fail(STATUS_SCRIPT_TOO_DEEP, where, "Calls nested too deeply");
  frame->procedure = meta;
  frame->pc = meta->code;
  // A line of 0 marks an error whose line is not known yet, because the called procedure has not
  // run any. Leave tests for this mark and puts the calling line in its place.
  auto argumentError = [&](const RunError& error) {
    error_ = error;
    errorLine_ = 0;
    errorWhere_ = module.name;
    return STATUS_SCRIPT_ERROR;
  };
  // The counts must match exactly; a missing argument gets no default.
  if (arguments.size() != meta->parameters.size())
    return argumentError({kErrorWrongArguments, RunErrorText(kErrorWrongArguments)});
  for (size_t i = 0; i < arguments.size(); ++i) {
    const uint16_t id = meta->parameters[i];
    Slot slot = NewSlot(module, id);
    const bool byVal = Variable(module, id).flags & kVariableByVal;
    try {
      // The slot keeps the reference itself, so what the procedure assigns to the parameter
      // reaches the caller's variable. A parameter declared by value goes the other way even when
      // a reference was passed.
      if (arguments[i].kind == Value::Kind::kReference && !byVal) {
        slot.value = std::move(arguments[i]);
      } else {
        // Load follows a reference to its value. An array is held by a shared pointer, so copying
        // the value alone would leave both sides with the same elements; the array data is
        // duplicated to keep the caller's array apart. An array parameter then takes the value as
        // it stands, and any other is converted, which may raise an error.
        Value value = Load(arguments[i]);
        if (value.kind == Value::Kind::kArray && value.array) value.array = std::make_shared<ArrayData>(*value.array);
        slot.value = slot.value.kind == Value::Kind::kArray ? value : Convert(value, slot.type);
      }
    } catch (const RunError& error) {
      return argumentError(error);
    }
    frame->parameters[id] = std::move(slot);
  }
  // Locals are made anew for each call, so a procedure that calls itself does not see the values
  // of the outer call.
  for (uint16_t id : meta->locals) frame->locals[id] = NewSlot(module, id);
  // The list gives the variables by position, parameters first and then locals. It points into the
  // frame's own maps, so both must be full before this and must not lose entries while the frame
  // lives. Moving the frame's owner into the stack does not move the frame itself.
  frame->variables.reserve(meta->parameters.size() + meta->locals.size());
  for (uint16_t id : meta->parameters) frame->variables.push_back(&frame->parameters[id]);
  for (uint16_t id : meta->locals) frame->variables.push_back(&frame->locals[id]);
  frames_.push_back(std::move(frame));
  return NOERROR;
}

// Runs the topmost frame until it ends, or until a call it makes pushes a frame to run
// first, down to `base` frames; what stopped the innermost frame goes to each frame on
// the way out, and an error to the handlers the callers set.
STATUS ScriptRunner::RunFrames(size_t base) {
  // When A calls B, Execute(A) returns with B on top and the loop goes round to run B. Once B has
  // ended, Leave pops it and pushes its result for A, and A goes on. With a failing status nothing
  // is executed: frames are popped one after another until a handler resets the status or the base
  // is reached.
  STATUS status = NOERROR;
  while (frames_.size() > base) {
    Frame& top = *frames_.back();
    if (!status && !top.ended) {
      status = Execute(top);
      // No failure and a different frame on top means that a call was made. The same frame on top
      // means that it has finished and can be popped.
      if (!status && frames_.back().get() != &top) continue;
    }
    status = Leave(base, status);
  }
  return status;
}

// Pops the topmost frame, which ended (or failed with `status`): its objects go, and its
// caller gets its result, its object or its error.
STATUS ScriptRunner::Leave(size_t base, STATUS status) {
  std::unique_ptr<Frame> done = std::move(frames_.back());
  frames_.pop_back();
  Value result;
  // The result is an ordinary local under the id the procedure names. It must be copied before
  // Release, which empties locals that hold objects; the copy also keeps a returned object's count
  // above one, so that object is not destroyed with the frame.
  if (!status && done->procedure->isFunction) {
    auto found = done->locals.find(done->procedure->result);
    if (found != done->locals.end()) result = found->second.value;
  }
  // Runs after a failure too, so objects are cleaned up on the way out. The first failure wins
  // over one met here.
  const STATUS released = Release(*done);
  if (!status) status = released;
  // This was the outermost frame of the current run of the loop. Its error is returned rather than
  // offered to the frame below, which is in the middle of an instruction and has to receive the
  // status from that instruction.
  if (frames_.size() <= base) {
    if (!status && done->nestedResult) *done->nestedResult = std::move(result);
    return status;
  }
  Frame& caller = *frames_.back();
  if (status == STATUS_SCRIPT_ERROR) {
    // An error of the call itself (its arguments) belongs to the calling line.
    if (!errorLine_) {
      errorLine_ = caller.line;
      errorWhere_ = caller.module->name;
    }
    // The position of the caller's current instruction is passed as the failing one, so resuming
    // after the error goes on behind the call, not inside the procedure that failed.
    return HandleError(caller, caller.current);
  }
  // Only script errors can be handled by the script. Any other status passes every handler and
  // ends the run.
  if (status) return Fail(status, caller, "A call that failed");
  // A call made as a statement leaves nothing on the caller's stack. A constructor leaves the
  // object it worked on, whatever the procedure itself produced.
  if (done->onReturn == Return::kResult) caller.stack.push_back(std::move(result));
  else if (done->onReturn == Return::kObject) caller.stack.push_back(Value::Object(std::move(done->self)));
  return NOERROR;
}

// A call whose result the running instruction needs before it goes on: the frame loop
// runs on this thread's stack until the call has returned.
STATUS ScriptRunner::CallNested(const RunModule& module, uint16_t procedure, std::vector<Value> arguments,
                                std::shared_ptr<ScriptObject> self, Value* result) {
  const size_t base = frames_.size();
  // Each nested run uses the thread's own stack, which the bound on frames does not protect, so it
  // has this much smaller limit.
  if (nestedRuns_ >= kMaxNestedRuns)
    return frames_.empty() ? STATUS_SCRIPT_TOO_DEEP : Fail(STATUS_SCRIPT_TOO_DEEP, *frames_.back(), "Calls nested too deeply");
  if (const STATUS status = Enter(module, procedure, std::move(arguments), std::move(self), Return::kNested))
    return status;
  // The place for the result can only be set once Enter has made the frame. It must stay valid
  // until RunFrames returns; null means that the result is not wanted. The count rises only after
  // a successful Enter, matching the one decrease in Unwind.
  frames_.back()->nestedResult = result;
  ++nestedRuns_;
  struct Unwind {  // frames of the call that an exception left behind go with it
    ScriptRunner* runner;
    size_t base;
    ~Unwind() {
      --runner->nestedRuns_;
      while (runner->frames_.size() > base) runner->frames_.pop_back();
    }
  } unwind{this, base};
  return RunFrames(base);
}

// Returns false for a position past the end, an unknown opcode or operands cut off by the end of
// the code, and leaves the instruction untouched in these cases. NextStatement relies on this to
// end its scan.
bool ScriptRunner::Decode(const std::vector<uint8_t>& code, uint32_t pc, Instruction* instruction) {
  if (pc >= code.size()) return false;
  const Operation* operation = OperationOf(code[pc]);
  if (!operation) return false;
  const size_t length = LengthOf(operation->layout);
  // The position is already known to lie inside the code, so the subtraction cannot wrap, whereas
  // adding the length to the position could.
  if (length > code.size() - pc) return false;
  const uint8_t* bytes = code.data() + pc;
  instruction->handler = operation->handler;
  instruction->opcode = bytes[0];
  instruction->pc = pc;
  instruction->next = pc + static_cast<uint32_t>(length);
  switch (operation->layout) {
    case Layout::kNone: break;
    case Layout::kByte: instruction->byte = bytes[1]; break;
    // Widened with its sign, so the byte 0xFE becomes the word 0xFFFE, which read as a signed
    // Integer is -2.
    case Layout::kSignedByte: instruction->word = static_cast<uint16_t>(static_cast<int8_t>(bytes[1])); break;
    case Layout::kWord:
    case Layout::kWordSkip2: instruction->word = ReadU16(bytes + 1); break;
    case Layout::kTypeWord:
      instruction->byte = bytes[1];
      instruction->word = ReadU16(bytes + 2);
      break;
    case Layout::kWordByteByte:
      instruction->word = ReadU16(bytes + 1);
      instruction->byte = bytes[3];
      instruction->second = bytes[4];
      break;
    case Layout::kBranch:
    case Layout::kWordBranch:
    case Layout::kOnError:
      if (operation->layout == Layout::kWordBranch) instruction->word = ReadU16(bytes + 1);
      // The offset is signed, sits in the last two bytes and counts from the following
      // instruction. A 3-byte branch at 100 with 0xFFF6 goes to 103 - 10 = 93. The sum is made in
      // 64 bits so that a target before the start stays negative instead of wrapping to a large
      // position.
      instruction->target = int64_t{instruction->next} + static_cast<int16_t>(ReadU16(bytes + length - 2));
      break;
  }
  return true;
}

bool ScriptRunner::Decode(const Frame& frame, uint32_t pc, Instruction* instruction) const {
  return Decode(frame.module->module->byteCode.data, pc, instruction);
}

// An error reaches the frame's handler, or goes on to the caller.
STATUS ScriptRunner::HandleError(Frame& frame, uint32_t failing) {
  // An error raised while the handler is already at work goes to the caller, so a failing handler
  // cannot call itself for ever. On NOERROR the frame goes on at its new position.
  if (frame.handling == Frame::Handling::kNone || frame.inHandler) return STATUS_SCRIPT_ERROR;
  frame.errorLine = frame.line;
  // Both places to continue are noted now, the start of the failing statement and that of the next
  // one, because the position is about to move to the handler.
  frame.resume = frame.statement;
  frame.resumeNext = NextStatement(frame, failing);
  // The failed statement may have left operands behind. Without this they would be taken for
  // values of the next statement, or pile up with each handled error.
  frame.stack.clear();
  // This mode does not count as being inside a handler, so the next error in the same procedure is
  // skipped in the same way.
  if (frame.handling == Frame::Handling::kResumeNext) {
    frame.pc = frame.resumeNext;
    return NOERROR;
  }
  frame.inHandler = true;
  frame.pc = frame.handler;
  return NOERROR;
}

// The start of the statement after the failing instruction: the next line marker or
// separator (the end of the procedure when there is none).
uint32_t ScriptRunner::NextStatement(const Frame& frame, uint32_t failing) const {
  // The scan goes through the code in order and follows no jumps. With a one-byte failing
  // instruction at 40, another at 41 and a separator at 42, the answer is 42. The end of the
  // procedure stops it from running on into the code behind; an early exit does not, as more of
  // the same procedure may follow.
  Instruction instruction;
  if (!Decode(frame, failing, &instruction)) return failing;
  for (uint32_t pc = instruction.next; Decode(frame, pc, &instruction); pc = instruction.next)
    if (instruction.opcode == kOpLine || instruction.opcode == kOpStmtSep || instruction.opcode == kOpEndSub) return pc;
  return failing;
}

// Objects held only by the procedure's locals go, their class's "DELETE" running first.
STATUS ScriptRunner::Release(Frame& frame) {
  // Looks at locals that hold an object directly. Parameters and the elements of arrays are not
  // visited.
  for (auto& [id, slot] : frame.locals) {
    if (slot.value.kind != Value::Kind::kObject || !slot.value.object) continue;
    // The slot gives up its share first, so a count of one means that nobody else holds the
    // object. When two locals hold the same object, the first sees a count of two and only lets
    // go, and the second destroys it.
    std::shared_ptr<ScriptObject> object = std::move(slot.value.object);
    slot.value = Value{};
    if (object.use_count() == 1)
      if (const STATUS status = Destroy(object)) return status;
  }
  return NOERROR;
}

STATUS ScriptRunner::OnCall(Frame& frame, const Instruction&) {
  // The callee is the topmost procedure, constructor or method; the values above it are
  // its arguments.
  size_t at = frame.stack.size();
  auto callable = [](const Value& value) {
    return value.kind == Value::Kind::kProcedure || value.kind == Value::Kind::kConstructor ||
           value.kind == Value::Kind::kMethod;
  };
  while (at > 0 && !callable(frame.stack[at - 1])) --at;
  if (at == 0) return Fail(STATUS_SCRIPT_DAMAGED, frame, "A call without a procedure");
  // With x, P, 1, 2 on the stack the search stops at index 1, the arguments are 1 and 2, and x
  // alone remains for the rest of the caller's expression. The callee is copied because the resize
  // removes it, and the result later lands where it stood.
  const Value callee = frame.stack[at - 1];
  std::vector<Value> arguments(std::make_move_iterator(frame.stack.begin() + at),
                               std::make_move_iterator(frame.stack.end()));
  frame.stack.resize(at - 1);
  STATUS status = NOERROR;
  if (callee.kind == Value::Kind::kConstructor) {
    status = EnterConstructor(*callee.module, static_cast<uint16_t>(callee.integer), std::move(arguments), frame);
  } else if (callee.kind == Value::Kind::kMethod) {
    // The member's id belongs to the module that makes the call, while the procedure found belongs
    // to the object's own module, so the two must not be mixed. Whether a result is pushed was
    // settled when the method was loaded.
    const MemberMeta& member = Member(*callee.object, *callee.module, static_cast<uint16_t>(callee.integer));
    if (!member.procedure) ThrowRunError(kErrorNotMember);
    status = Enter(*callee.object->module, member.procedure, std::move(arguments), callee.object,
                   callee.wantResult ? Return::kResult : Return::kNothing);
  } else {
    const SymbolView view(*callee.module->module);
    uint16_t kind = 0, flags = 0, mark = 0;
    const uint16_t id = static_cast<uint16_t>(callee.integer);
    if (!view.Word(id, 0, &kind) || !view.Word(id, kFieldFlags, &flags))
      return Fail(STATUS_SCRIPT_DAMAGED, frame, "A call to an entry outside the symbol table");
    if (kind == kKindDeclare) {
      // An external procedure gets plain values, never references, and runs to its end here
      // without a frame. Its answer is pushed at once, and only when the declaration says it is a
      // function.
      std::vector<Value> values;
      for (const Value& argument : arguments) values.push_back(Load(argument));
      Value result;
      status = CallExternalProcedure(*callee.module, id, values, &result);
      uint16_t answers = 0;
      if (!status && view.Word(id, kFieldDeclaredFunction, &answers) && answers) frame.stack.push_back(std::move(result));
    } else if (!IsProcedureKind(kind)) {
      status = STATUS_SCRIPT_DAMAGED;
    } else if ((flags & kFlagForeign) && !(view.Word(id, kFieldExtended, &mark) && mark == kExtendedMark)) {
      // Such an entry only names a procedure whose code is in a script library. One that bears the
      // extended mark has its code in this module and takes the ordinary way below.
      status = EnterLibraryProcedure(*callee.module, id, std::move(arguments),
                                     kind == kKindFunction ? Return::kResult : Return::kNothing);
    } else {
      // Read here only to learn whether a result is expected. Null needs no test of its own,
      // because Enter meets the same null and reports the damage.
      const ProcedureMeta* meta = Procedure(*callee.module, id);
      status = Enter(*callee.module, id, std::move(arguments), callee.object,
                     meta && meta->isFunction ? Return::kResult : Return::kNothing);
    }
  }
  // A script error is returned without a message, as the script may still handle it. For other
  // statuses Fail adds the line, unless a more exact message was set further in.
  if (status && status != STATUS_SCRIPT_ERROR) return Fail(status, frame, "A call that failed");
  return status;
}

STATUS ScriptRunner::CallExternalProcedure(const RunModule& module, uint16_t declaration,
                                           const std::vector<Value>& arguments, Value* result) {
  const SymbolView view(*module.module);
  std::string name, library;
  uint16_t reference = 0, count = 0;
  // The library is named indirectly: the declaration holds the id of another entry, and that
  // entry's name is the library's.
  if (!view.Name(declaration, &name) || !view.Word(declaration, kFieldLibrary, &reference) ||
      !view.Word(declaration, kFieldParameterCount, &count) || !view.Name(reference, &library))
    return STATUS_SCRIPT_DAMAGED;
  if (arguments.size() != count) {
    message_ = name + " takes " + std::to_string(count) + " arguments, not " + std::to_string(arguments.size());
    return STATUS_SCRIPT_EXTERNAL;
  }
  // An Integer goes as its 16 bits, not sign-extended; a Long as its 32 bits.
  std::vector<uint32_t> words;
  // An Integer of -1 is passed as 0x0000FFFF and a Long of -1 as 0xFFFFFFFF. Any other kind, such
  // as a string or an object, ends the call before anything external runs.
  for (const Value& argument : arguments) {
    if (argument.kind == Value::Kind::kInteger) words.push_back(static_cast<uint16_t>(argument.integer));
    else if (argument.kind == Value::Kind::kLong) words.push_back(static_cast<uint32_t>(argument.integer));
    else return STATUS_SCRIPT_TYPE_MISMATCH;
  }
  uint32_t answer = 0;
  const STATUS status = CallExternal(library, name, words, &answer);
  // The 32-bit answer is read as signed, so 0xFFFFFFFF comes back as -1. After a failure the
  // result is still filled in, but OnCall does not push it.
  if (status) message_ = "Cannot call " + name + " in library " + library;
  *result = Value::Long(static_cast<int32_t>(answer));
  return status;
}

STATUS ScriptRunner::EnterLibraryProcedure(const RunModule& module, uint16_t procedure, std::vector<Value> arguments,
                                           Return onReturn) {
  const SymbolView view(*module.module);
  size_t at = 0;
  std::string title, name;
  // The owner's id is stored in front of the entry, not in it, so the entry must start at least
  // kOwnerBefore bytes into the table for the read below to stay inside.
  if (!view.Offset(procedure, 0, &at) || at < kOwnerBefore || !view.Name(procedure, &name)) return STATUS_SCRIPT_DAMAGED;
  const uint16_t owner = ReadU16(module.module->symbols.data.data() + at - kOwnerBefore);
  uint16_t kind = 0;
  // The owner has to be an entry for a used module; its name is the title under which the library
  // is looked up.
  if (!view.Word(owner, 0, &kind) || kind != kKindUsedModule || !view.Name(owner, &title)) return STATUS_SCRIPT_DAMAGED;
  const RunModule* library = nullptr;
  if (const STATUS status = Library(title, &library)) return status;
  const SymbolView libraryView(*library->module);
  // Ids differ from module to module, so the procedure is searched for by name in the library's
  // own list.
  const uint16_t target =
      libraryView.Find(HeaderWord(*library->module, kHeadProcedures), kFieldNext, kKindFunction, kKindProperty, name);
  uint16_t flags = 0;
  // An entry that is itself foreign does not count, so a library cannot pass on a procedure it
  // merely uses from another one.
  if (!target || !libraryView.Word(target, kFieldFlags, &flags) || (flags & kFlagForeign)) {
    message_ = "The script library " + title + " has no procedure " + name;
    return STATUS_SCRIPT_LIBRARY_MISSING;
  }
  // From here on the library's module is the frame's module, so every id in the called code is
  // looked up in the right table.
  return Enter(*library, target, std::move(arguments), nullptr, onReturn);
}

// A used library's module, loaded once per run from its note, opened so that the
// note-open hooks see it (and may extend its code).
STATUS ScriptRunner::Library(const std::string& title, const RunModule** module) {
  // Titles that differ only in case share one loaded module. A failed load is not stored, so the
  // next call tries again.
  const std::string key = UpperName(title);
  auto found = libraries_.find(key);
  if (found == libraries_.end()) {
    NOTEID id = 0;
    if (FindScriptLibrary(db_, title, &id)) {
      message_ = "The script library " + title + " is not in the database";
      return STATUS_SCRIPT_LIBRARY_MISSING;
    }
    NOTEHANDLE note = NULLHANDLE;
    if (const STATUS status = NoteOpenById(db_, id, 0, &note)) return status;
    std::string code;
    STATUS status = JoinedItemText(note, kScriptLibraryObject, &code);
    // Closed before the status is looked at, so the note does not stay open when its item is
    // missing or unreadable.
    NoteClose(note);
    std::unique_ptr<RunModule> loaded;
    if (status || (status = LoadRunModule(reinterpret_cast<const uint8_t*>(code.data()), code.size(), title, &loaded))) {
      message_ = "The script library " + title + " has no object code that loads";
      // A note without the item is reported like a library that is missing; other failures keep
      // their own status.
      return status == STATUS_ITEM_NOT_FOUND ? STATUS_SCRIPT_LIBRARY_MISSING : status;
    }
    // The map owns the module through a pointer, so its address stays the same as more libraries
    // are added. Frames, values and the caches of procedures and variables all refer to it by that
    // address.
    found = libraries_.emplace(key, std::move(loaded)).first;
  }
  *module = found->second.get();
  return NOERROR;
}

}  // namespace rivov::script

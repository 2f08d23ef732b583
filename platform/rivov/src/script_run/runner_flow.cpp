// Instructions that steer the run: statement boundaries, jumps, loops, procedure ends,
// and the error handling of On Error, Resume and Error.
#include "rivov/agent.h"
#include "rivov/status.h"
#include "script/object_code.h"
#include "script_run/runner_internal.h"
#include "script_run/value_operations.h"

namespace rivov::script {

// Carries out the instructions that decide where a frame goes next, by writing its pc or marking
// it ended. For and ForAll leave a LoopState in the frame under their own offset, and the matching
// Next works that offset back from its branch target, so the pairs depend on fixed instruction
// lengths. The markers keep the frame's line and statement start current. Raising throws a
// RunError, Err, Erl and Error$ read the runner's error_, and Resume clears it and sends the frame
// back to work.
STATUS ScriptRunner::OnLine(Frame& frame, const Instruction& instruction) {
  if (instruction.word != kNoLine) frame.line = instruction.word;
  frame.statement = instruction.pc;
  return NOERROR;
}

STATUS ScriptRunner::OnStatementEnd(Frame& frame, const Instruction& instruction) {
  frame.statement = instruction.next;
  return NOERROR;
}

// End: every call in progress ends (what their ends run, a Delete, still runs).
STATUS ScriptRunner::OnEndRun(Frame&, const Instruction&) {
  for (const std::unique_ptr<Frame>& frame : frames_) frame->ended = true;
  return NOERROR;
}

STATUS ScriptRunner::OnExitSub(Frame& frame, const Instruction&) {
  frame.ended = true;
  return NOERROR;
}

STATUS ScriptRunner::OnJump(Frame& frame, const Instruction& instruction) {
  // Jmp is tested first because it has no condition to pop. JZ jumps on False and JNZ on True, and
  // both pop the value even when they fall through.
  if (instruction.opcode != kOpJmp && ToBoolean(PopValue(frame)) != (instruction.opcode == kOpJNZ)) return NOERROR;
  frame.pc = static_cast<uint32_t>(instruction.target);
  return NOERROR;
}

namespace {

// Whether a For counter at `value` has passed `limit` going by `step`.
bool Passed(const Value& value, const Value& limit, const Value& step) {
  // A step of 0 counts as upward, so such a loop ends only once the counter is above the limit.
  const bool up = ToDouble(step) >= 0;
  return ToBoolean(Binary(up ? kOpGreater : kOpLess, value, limit));
}

}  // namespace

void ScriptRunner::Frame::SetLoop(uint32_t forPc, LoopState state) {
  // A For run again while its state is still listed, as after a jump out of its body, replaces
  // that state in place, so an offset has one entry at most.
  if (LoopState* running = Loop(forPc)) *running = std::move(state);
  else loops.emplace_back(forPc, std::move(state));
}

void ScriptRunner::Frame::EndLoop(uint32_t forPc) {
  for (auto at = loops.end(); at != loops.begin();)
    if ((--at)->first == forPc) {
      loops.erase(at);
      return;
    }
}

// For: the counter starts; the limit and step stay with the loop, kept by this
// instruction's offset, which Next finds just before the body it returns to.
STATUS ScriptRunner::OnFor(Frame& frame, const Instruction& instruction) {
  LoopState state;
  // Popped in reverse of the push order: counter reference, start, limit, step.
  state.step = PopValue(frame);
  state.limit = PopValue(frame);
  const Value start = PopValue(frame);
  state.counter = Pop(frame);
  if (!IsNumeric(state.step) || !IsNumeric(state.limit)) {
    Value number;
    // Text that parses as a number is accepted. The parsed value is dropped, and the loop keeps
    // the limit and step as they came.
    if (!ParseNumber(ToText(state.step).str(), &number) || !ParseNumber(ToText(state.limit).str(), &number))
      ThrowRunError(kErrorTypeMismatch);
  }
  // Stored before the test, so the counter holds the start even if the body never runs: from 5 to
  // 3 by 1 leaves 5.
  if (const STATUS status = Store(state.counter, start, false)) return status;
  if (Passed(Load(state.counter), state.limit, state.step)) {
    frame.pc = static_cast<uint32_t>(instruction.target);
    return NOERROR;
  }
  frame.SetLoop(instruction.pc, std::move(state));
  return NOERROR;
}

STATUS ScriptRunner::OnNext(Frame& frame, const Instruction& instruction) {
  // A branch back to offset 40 means the For is at 37. Below kForLength the subtraction wraps, but
  // the next line then never uses the result.
  const uint32_t forPc = static_cast<uint32_t>(instruction.target) - kForLength;
  LoopState* state = instruction.target < kForLength ? nullptr : frame.Loop(forPc);
  if (!state) return NOERROR;  // a loop entered sideways ends
  const Value next = Binary(kOpAdd, Load(state->counter), state->step);
  if (const STATUS status = Store(state->counter, next, false)) return status;
  // The counter is already stepped here, so a loop from 1 to 3 leaves it at 4.
  if (!Passed(Load(state->counter), state->limit, state->step)) frame.pc = static_cast<uint32_t>(instruction.target);
  else frame.EndLoop(forPc);
  return NOERROR;
}

namespace {

Value ElementAlias(const std::shared_ptr<ArrayData>& array, size_t index) {
  Value alias;
  alias.kind = Value::Kind::kReference;
  alias.target = Value::Target::kElement;
  alias.array = array;
  alias.index = index;
  return alias;
}

}  // namespace

// ForAll: the alias variable refers to each element in turn.
STATUS ScriptRunner::OnForAll(Frame& frame, const Instruction& instruction) {
  const Value container = PopValue(frame);
  if (container.kind != Value::Kind::kArray || !container.array) ThrowRunError(kErrorTypeMismatch);
  if (container.array->elements.empty()) {
    frame.pc = static_cast<uint32_t>(instruction.target);
    return NOERROR;
  }
  LoopState state;
  // Sharing the array keeps it alive for the loop, whatever happens to the variable it came from.
  state.array = container.array;
  Value owner;
  VariableSlot(frame, kScopeLocal, instruction.word, &owner)->value = ElementAlias(state.array, 0);
  frame.SetLoop(instruction.pc, std::move(state));
  return NOERROR;
}

STATUS ScriptRunner::OnNextForAll(Frame& frame, const Instruction& instruction) {
  // Opcode, variable word and branch displacement: 1 + 2 + 2 bytes.
  constexpr uint32_t kForAllLength = 5;
  const uint32_t forPc = static_cast<uint32_t>(instruction.target) - kForAllLength;
  LoopState* state = instruction.target < kForAllLength ? nullptr : frame.Loop(forPc);
  Value owner;
  Slot* alias = VariableSlot(frame, kScopeLocal, instruction.word, &owner);
  if (!state || !state->array) {
    // Without a loop state the alias is reset and the run falls through, so it refers to no
    // element.
    alias->value = Value{};
    return NOERROR;
  }
  // The size is read afresh on each pass, so the loop follows a change in the number of elements.
  if (++state->index < state->array->elements.size()) {
    alias->value = ElementAlias(state->array, state->index);
    frame.pc = static_cast<uint32_t>(instruction.target);
    return NOERROR;
  }
  alias->value = Value{};
  frame.EndLoop(forPc);
  return NOERROR;
}

STATUS ScriptRunner::OnErrorHandling(Frame& frame, const Instruction& instruction) {
  switch (instruction.opcode) {
    case kOpOnErrorGoto:
      frame.handling = Frame::Handling::kGoTo;
      frame.handler = static_cast<uint32_t>(instruction.target);
      break;
    case kOpOnErrorResume: frame.handling = Frame::Handling::kResumeNext; break;
    default: frame.handling = Frame::Handling::kNone; break;
  }
  return NOERROR;
}

STATUS ScriptRunner::OnResume(Frame& frame, const Instruction& instruction) {
  // Checked before anything changes, so a stray Resume leaves error_ and the stack as they were.
  if (!frame.inHandler) ThrowRunError(kErrorResumeWithoutError);
  frame.inHandler = false;
  error_ = {};
  // A statement that failed midway can leave operands behind, which the resumed code must not pop.
  frame.stack.clear();
  if (instruction.opcode == kOpResume0) frame.pc = frame.resume;
  else if (instruction.opcode == kOpResumeNext) frame.pc = frame.resumeNext;
  else frame.pc = static_cast<uint32_t>(instruction.target);
  return NOERROR;
}

STATUS ScriptRunner::OnRaise(Frame& frame, const Instruction& instruction) {
  RunError error;
  // The text lies above the number on the stack, so it has to be popped first.
  if (instruction.opcode == kOpErrorStmtWithArg) error.text = ToText(PopValue(frame)).str();
  error.number = static_cast<int32_t>(ToInteger(PopValue(frame), 1, 65535));
  if (instruction.opcode != kOpErrorStmtWithArg) error.text = RunErrorText(error.number);
  throw error;
}

STATUS ScriptRunner::OnErrorValue(Frame& frame, const Instruction& instruction) {
  switch (instruction.opcode) {
    case kOpErr: frame.stack.push_back(Value::Integer(error_.number)); break;
    // errorLine outlives the error it belongs to, so it counts only while an error number is set.
    case kOpErl: frame.stack.push_back(Value::Integer(error_.number ? frame.errorLine : 0)); break;
    case kOpError: frame.stack.push_back(Value::String(error_.text)); break;
    case kOpErrStmt: {
      const int64_t number = ToInteger(PopValue(frame), 0, 65535);
      // Sets number and text together without raising anything; 11 makes Error$ read "Division by
      // zero".
      error_ = {static_cast<int32_t>(number), number ? RunErrorText(static_cast<int32_t>(number)) : ""};
      break;
    }
    default: {
      const int64_t number = ToInteger(PopValue(frame), 0, 65535);
      frame.stack.push_back(Value::String(number ? RunErrorText(static_cast<int32_t>(number)) : ""));
      break;
    }
  }
  return NOERROR;
}

}  // namespace rivov::script

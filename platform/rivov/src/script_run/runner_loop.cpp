// The runner's loop: a frame's steps run one after the other, their fused forms in place
// and every other instruction by its handler. A fused form reads its variables where
// they are and checks what it meets before it changes anything; on anything else it
// answers false and its first instruction runs alone, the rest after it one by one, as
// their handlers run them. Where a frame has no step, and where a step would pass the
// bound of instructions or of the stack within it, one instruction runs at a time, so a
// run stops on the very instruction past its bound.
#include <charconv>

#include "rivov/agent.h"
#include "rivov/status.h"
#include "script/object_code.h"
#include "script_run/instruction_names.h"
#include "script_run/runner_internal.h"
#include "script_run/value_operations.h"

namespace rivov::script {
namespace {

using Kind = Value::Kind;

const Value& Read(const std::vector<Slot*>& variables, const StepOperand& operand) {
  return operand.constant ? *operand.constant : variables[operand.variable]->value;
}

bool IsWhole(Kind kind) { return kind == Kind::kInteger || kind == Kind::kLong; }

// A whole number as ToText writes it.
[[gnu::noinline]] std::string_view Digits(int64_t number, char (&digits)[24]) {
  return std::string_view(digits, static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, number).ptr - digits));
}

}  // namespace

inline void ScriptRunner::RunMarkers(Frame& frame, const Step& step) {
  if (!step.markers) return;
  if (step.line != kNoLine) frame.line = step.line;
  frame.statement = step.statement;
}

// Each fused form answers the step to run next, frame.pc set to its offset, or null when
// it declines.

// v = v & x: the text of v grows where it is.
[[gnu::always_inline]] inline const ScriptRunner::Step* ScriptRunner::AppendInPlace(Frame& frame, const Step& step,
                                                                                   const Step* steps) {
  Slot& slot = *frame.variables[step.left.variable];
  if (slot.value.kind != Kind::kString || (slot.type != DataType::kString && slot.type != DataType::kVariant))
    return nullptr;
  std::string_view tail;
  char digits[24];
  if (step.appendsLiteral) {
    if (!step.text && !(step.text = Literal(*frame.module, step.literal))) return nullptr;
    tail = step.text->view();
  } else {
    const Value& right = frame.variables[step.right.variable]->value;
    if (right.kind == Kind::kString) tail = right.text.view();
    else if (IsWhole(right.kind)) tail = Digits(right.integer, digits);
    else return nullptr;
  }
  slot.value.text.Extend(tail);
  frame.pc = step.next;
  return &steps[step.after];
}

[[gnu::always_inline]] inline const ScriptRunner::Step* ScriptRunner::CompareAndBranch(Frame& frame, const Step& step,
                                                                                      const Step* steps) {
  const Value& left = Read(frame.variables, step.left);
  const Value& right = Read(frame.variables, step.right);
  if (!IsNumeric(left) || !IsNumeric(right)) return nullptr;
  if (step.jumps >> (CompareNumbers(left, right) + 1) & 1) {
    frame.pc = step.target;
    return &steps[step.jump];
  }
  frame.pc = step.next;
  return &steps[step.after];
}

// Next of a counter in whole numbers that stays within its type, by a whole step: the sum
// as Binary adds them and the assignment converts it, compared with the limit as Passed
// compares them.
[[gnu::always_inline]] inline const ScriptRunner::Step* ScriptRunner::NextInteger(Frame& frame, const Step& step,
                                                                                 const Step* steps) {
  if (step.target < kForLength) return nullptr;
  const uint32_t forPc = step.target - kForLength;
  LoopState* state = frame.Loop(forPc);
  if (!state || state->counter.kind != Kind::kReference || state->counter.target != Value::Target::kSlot ||
      !state->counter.slot)
    return nullptr;
  Slot& slot = *state->counter.slot;
  const Value& by = state->step;
  if (!IsWhole(slot.value.kind) || !IsWhole(by.kind) || !IsNumeric(state->limit)) return nullptr;
  const int64_t sum = slot.value.integer + by.integer;
  if (sum < INT32_MIN || sum > INT32_MAX) return nullptr;
  const bool fitsInteger = sum >= -32768 && sum <= 32767;
  Kind kind = Kind::kLong;
  switch (slot.type) {
    case DataType::kInteger:
      if (!fitsInteger) return nullptr;
      kind = Kind::kInteger;
      break;
    case DataType::kLong: break;
    case DataType::kVariant:
      if (fitsInteger && slot.value.kind == Kind::kInteger && by.kind == Kind::kInteger) kind = Kind::kInteger;
      break;
    default: return nullptr;
  }
  slot.value.kind = kind;
  slot.value.integer = sum;
  const int order = CompareNumbers(slot.value, state->limit);
  if (by.integer >= 0 ? order > 0 : order < 0) {
    frame.EndLoop(forPc);
    frame.pc = step.next;
    return &steps[step.after];
  }
  frame.pc = step.target;
  return &steps[step.jump];
}

// Fused steps run one after the other within the loop: they never call, end the frame or
// push on its stack, and they read neither its line nor its statement, so their markers
// take effect once they have run (or failed).
STATUS ScriptRunner::Execute(Frame& frame) {
  const StepTable& table = frame.procedure->steps;
  const Step* const steps = table.steps.data();
  const Step* step = table.Find(frame.pc);
  while (true) {
    const bool stackRoom = frame.stack.size() + kMaxFusedPeak < kMaxStack;
    const uint64_t bound = bound_;
    uint64_t executed = executed_;
    try {
      while (step->kind >= StepKind::kAppend && stackRoom && executed + step->count <= bound) {
        const Step* following = nullptr;
        switch (step->kind) {
          case StepKind::kAppend: following = AppendInPlace(frame, *step, steps); break;
          case StepKind::kCompareBranch: following = CompareAndBranch(frame, *step, steps); break;
          default: following = NextInteger(frame, *step, steps); break;
        }
        if (!following) break;  // it runs as its first instruction below
        executed += step->count;
        RunMarkers(frame, *step);
        step = following;
      }
    } catch (const MemoryBoundPassed&) {  // the only way a fused form fails
      RunMarkers(frame, *step);
      return Fail(STATUS_SCRIPT_MEMORY, frame, memory_.BoundText());
    }
    executed_ = executed;
    STATUS status = NOERROR;
    if (step->kind == StepKind::kNone || executed_ + step->markers + 1 > bound_ || frame.stack.size() >= kMaxStack) {
      status = RunOne(frame);
    } else {
      executed_ += step->markers + 1;
      RunMarkers(frame, *step);
      status = RunInstruction(frame, step->first);
    }
    if (status) return status;
    if (frame.ended || frames_.back().get() != &frame) return NOERROR;  // a call began: its frame runs first
    step = table.Find(frame.pc);
  }
}

STATUS ScriptRunner::RunOne(Frame& frame) {
  if (++executed_ > bound_)
    return Fail(STATUS_SCRIPT_LIMIT, frame, "The run passed its bound of " + std::to_string(bound_) + " instructions");
  Instruction instruction;
  if (!Decode(frame, frame.pc, &instruction)) {
    const std::vector<uint8_t>& code = frame.module->module->byteCode.data;
    if (frame.pc < code.size() && !OperationOf(code[frame.pc]))
      return Fail(STATUS_SCRIPT_INSTRUCTION, frame, "The instruction " + InstructionName(code[frame.pc]) + " does not run");
    return Fail(STATUS_SCRIPT_DAMAGED, frame, frame.pc < code.size() ? "An instruction cut short" : "Code that runs past its end");
  }
  if (instruction.target < 0 || instruction.target > static_cast<int64_t>(frame.module->module->byteCode.data.size()))
    return Fail(STATUS_SCRIPT_DAMAGED, frame, "A jump outside the code");
  return RunInstruction(frame, instruction);
}

// The instruction's handler: an error it raises goes to the frame's handler; what stops
// the run fails it on the frame's line.
STATUS ScriptRunner::RunInstruction(Frame& frame, const Instruction& instruction) {
  frame.pc = instruction.next;
  frame.current = instruction.pc;
  if (frame.stack.size() >= kMaxStack) return Fail(STATUS_SCRIPT_DAMAGED, frame, "A statement without end");
  STATUS status = NOERROR;
  try {
    status = (this->*instruction.handler)(frame, instruction);
  } catch (const RunError& error) {
    error_ = error;
    errorLine_ = frame.line;
    errorWhere_ = frame.module->name;
    status = STATUS_SCRIPT_ERROR;
  } catch (const DamagedCode& damaged) {
    return Fail(STATUS_SCRIPT_DAMAGED, frame, damaged.what);
  } catch (const MemoryBoundPassed&) {
    return Fail(STATUS_SCRIPT_MEMORY, frame, memory_.BoundText());
  } catch (const RunStopped& stopped) {
    return Fail(stopped.status, frame, stopped.what);
  }
  if (status == STATUS_SCRIPT_ERROR && !errorLine_) {
    // A call that could not begin (its arguments) fails on the calling line.
    errorLine_ = frame.line;
    errorWhere_ = frame.module->name;
  }
  if (status == STATUS_SCRIPT_ERROR) status = HandleError(frame, instruction.pc);
  return status;
}

}  // namespace rivov::script

// Building steps: a procedure's instructions decoded once per run, each with the line
// markers and statement separators before it folded in, and the sequences scripts spend
// their loops in fused: appending to a string variable (s = s & x), comparing two
// variables or constants and branching on the result (If i = n Then, Do While i < n),
// and the Next of a For (runner_loop.cpp runs them).
#include "script/object_code.h"
#include "script_run/runner_internal.h"
#include "script_run/value_operations.h"

namespace rivov::script {
namespace {

// Markers folded into one step at most; a longer run of them takes several steps.
constexpr uint8_t kMaxMarkers = 8;
// Steps a runner builds at most (some 30 MB, many times what the largest scripts need):
// the code of a damaged module whose procedures never end runs one instruction at a time
// past it rather than taking memory without bound.
constexpr size_t kMaxSteps = size_t{1} << 18;

bool IsMarker(uint8_t opcode) { return opcode == kOpLine || opcode == kOpStmtSep; }

// The comparisons, kOpLess to kOpNotEqual, then their other forms in the same order.
constexpr uint8_t kOtherComparisons = 182, kLastComparison = 187;

bool IsComparison(uint8_t opcode) { return opcode >= kOpLess && opcode <= kLastComparison; }

// Whether a comparison holds for an order of its operands (-1, 0 or 1).
bool Holds(uint8_t comparison, int order) {
  switch (comparison >= kOtherComparisons ? comparison - (kOtherComparisons - kOpLess) : comparison) {
    case kOpLess: return order < 0;
    case kOpLessEqual: return order <= 0;
    case kOpEqual: return order == 0;
    case kOpGreaterEqual: return order >= 0;
    case kOpGreater: return order > 0;
    default: return order != 0;  // kOpNotEqual
  }
}

// The value of a small whole-number constant instruction.
bool SmallConstant(uint8_t opcode, uint16_t word, int64_t* value) {
  switch (opcode) {
    case kOpIntMinusOne: *value = -1; return true;
    case kOpIntZero: *value = 0; return true;
    case kOpIntOne: *value = 1; return true;
    case kOpSByte:
    case kOpInteger: *value = static_cast<int16_t>(word); return true;
    default: return false;
  }
}

// The place of variable `id` of `scope` in a frame's variables: parameters, then locals.
bool VariablePlace(const std::vector<uint16_t>& parameters, const std::vector<uint16_t>& locals, uint8_t opcode,
                   uint16_t id, uint16_t* place) {
  const bool parameter = opcode == kOpPLoad || opcode == kOpPLoadPtr;
  const std::vector<uint16_t>& ids = parameter ? parameters : locals;
  for (size_t i = 0; i < ids.size(); ++i)
    if (ids[i] == id) {
      *place = static_cast<uint16_t>((parameter ? 0 : parameters.size()) + i);
      return true;
    }
  return false;
}

bool IsVariableLoad(uint8_t opcode) { return opcode == kOpLLoad || opcode == kOpPLoad; }

}  // namespace

// Reads `load`, an instruction that pushes a variable's value or a constant, as an operand.
bool ScriptRunner::ReadOperand(const RunModule& module, ProcedureMeta* procedure, const Instruction& load,
                               StepOperand* operand) {
  if (IsVariableLoad(load.opcode))
    return VariablePlace(procedure->parameters, procedure->locals, load.opcode, load.word, &operand->variable);
  int64_t small = 0;
  if (SmallConstant(load.opcode, load.word, &small)) {
    operand->constant = &procedure->steps.constants.emplace_back(Value::Integer(small));
    return true;
  }
  if (load.opcode != kOpNumericLiteral) return false;
  try {
    operand->constant = &Number(module, load.word);
  } catch (const DamagedCode&) {
    return false;  // it fails where it runs
  } catch (const RunError&) {
    return false;
  }
  return true;
}

// v = v & x, where x is a string literal or a variable: LLoadPtr v, LLoad v, x, Concat, Assign.
bool ScriptRunner::FuseAppend(const RunModule& module, const ProcedureMeta& procedure, uint32_t pc, Step* step) {
  const std::vector<uint8_t>& code = module.module->byteCode.data;
  Instruction target, load, tail, concat, assign;
  if (!Decode(code, pc, &target) || (target.opcode != kOpLLoadPtr && target.opcode != kOpPLoadPtr) ||
      !Decode(code, target.next, &load) || load.opcode != target.opcode - (kOpLLoadPtr - kOpLLoad) ||
      load.word != target.word || !Decode(code, load.next, &tail) || !Decode(code, tail.next, &concat) ||
      concat.opcode != kOpConcat || !Decode(code, concat.next, &assign) || assign.opcode != kOpAssign)
    return false;
  if (!VariablePlace(procedure.parameters, procedure.locals, load.opcode, load.word, &step->left.variable)) return false;
  if (tail.opcode == kOpStringLiteral) {
    step->appendsLiteral = true;
    step->literal = tail.word;
  } else if (!IsVariableLoad(tail.opcode) ||
             !VariablePlace(procedure.parameters, procedure.locals, tail.opcode, tail.word, &step->right.variable)) {
    return false;
  }
  step->kind = StepKind::kAppend;
  step->next = assign.next;
  step->count += 4;
  return true;
}

// a <comparison> b, then JZ or JNZ, where a and b are variables or constants.
bool ScriptRunner::FuseCompareBranch(const RunModule& module, ProcedureMeta* procedure, uint32_t pc, Step* step) {
  const std::vector<uint8_t>& code = module.module->byteCode.data;
  Instruction left, right, comparison, branch;
  if (!Decode(code, pc, &left) || !Decode(code, left.next, &right) || !Decode(code, right.next, &comparison) ||
      !IsComparison(comparison.opcode) || !Decode(code, comparison.next, &branch) ||
      (branch.opcode != kOpJZ && branch.opcode != kOpJNZ) || branch.target < 0 ||
      branch.target > static_cast<int64_t>(code.size()))
    return false;
  if (!ReadOperand(module, procedure, left, &step->left) || !ReadOperand(module, procedure, right, &step->right))
    return false;
  step->kind = StepKind::kCompareBranch;
  // JZ jumps when the comparison fails, JNZ when it holds.
  for (int order = -1; order <= 1; ++order)
    if (Holds(comparison.opcode, order) == (branch.opcode == kOpJNZ)) step->jumps |= static_cast<uint8_t>(1 << (order + 1));
  step->target = static_cast<uint32_t>(branch.target);
  step->next = branch.next;
  step->count += 3;
  return true;
}

// The procedure's code from its start to its End Sub, a step at every instruction: the
// markers before it folded in, then a fused form where one fits.
void ScriptRunner::BuildSteps(const RunModule& module, ProcedureMeta* procedure) {
  const std::vector<uint8_t>& code = module.module->byteCode.data;
  StepTable& table = procedure->steps;
  table.start = procedure->code;
  Instruction instruction;
  for (uint32_t pc = procedure->code; steps_ < kMaxSteps && Decode(code, pc, &instruction); pc = instruction.next) {
    if (instruction.target < 0 || instruction.target > static_cast<int64_t>(code.size())) break;
    ++steps_;
    Step step;
    step.line = kNoLine;
    uint32_t at = pc;
    Instruction first = instruction;
    while (IsMarker(first.opcode) && step.markers < kMaxMarkers) {
      Instruction after;
      if (!Decode(code, first.next, &after) || after.target < 0 || after.target > static_cast<int64_t>(code.size()))
        break;
      if (first.opcode == kOpLine && first.word != kNoLine) step.line = first.word;
      step.statement = first.opcode == kOpLine ? first.pc : first.next;
      ++step.markers;
      at = first.next;
      first = after;
    }
    step.first = first;
    step.kind = StepKind::kInstruction;
    step.next = first.next;
    step.count = static_cast<uint8_t>(step.markers + 1);
    if (first.opcode == kOpNext) {
      step.kind = StepKind::kNext;
      step.target = static_cast<uint32_t>(first.target);
    } else if (!FuseAppend(module, *procedure, at, &step)) {
      FuseCompareBranch(module, procedure, at, &step);
    }
    table.at.resize(pc - table.start + 1);
    table.at.back() = static_cast<uint32_t>(table.steps.size());
    table.steps.push_back(step);
    if (instruction.opcode == kOpEndSub) break;
  }
  for (Step& step : table.steps) {
    step.after = table.Index(step.next);
    step.jump = table.Index(step.target);
  }
}

}  // namespace rivov::script

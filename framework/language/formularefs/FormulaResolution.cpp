// Resolution: one forward pass over the instruction list that propagates known values,
// evaluates functions, prunes conditionals on constant numbers and names the result.
#include <cstring>
#include <utility>

#include "language/formularefs/FormulaEvaluation.h"
#include "language/formularefs/FormulaFunctions.h"
#include "rivov/item.h"
#include "rivov/memory.h"
#include "rivov/note.h"

namespace {

// The instruction index an operand holds, or -1 when its target was never met.
int32_t TargetOf(const FormulaInstruction& instruction) {
  return instruction.operands[0].kind == OPERAND_INSTRUCTION ? instruction.operands[0].number : -1;
}

// Carries the state of one resolution pass over borrowed objects, which must outlive it. Run
// visits the instructions in order, replaces variable operands with known values, and lets calls
// and assignments update the variables that later instructions read. Whenever a branch or jump is
// removed, the conditional flags are recomputed at once, because Assign and the handling of jumps
// further on depend on them.
class Resolver {
 public:
  Resolver(ReferenceCollector* collector, FormulaInstructionList* list, FormulaEvalContext* context)
      : m_collector(collector), m_list(list), m_context(context) {}
  void Run();

 private:
  bool IsSelfAssignment(const FormulaInstruction& instruction);
  void ResolveOperand(FormulaOperand* operand, bool readNote);
  void ReadFieldFromNote(FormulaVariable* field);
  bool EvaluateCall(size_t index);
  void Assign(FormulaInstruction& instruction);
  size_t RemoveUpTo(size_t from, int32_t target);

  ReferenceCollector* m_collector;
  FormulaInstructionList* m_list;
  FormulaEvalContext* m_context;
};

void Resolver::Run() {
  // Starts from a clean state, so values set before the pass do not count as known.
  m_context->ResetValues(FORMULA_KIND_ANY);
  MarkConditionalInstructions(m_list);
  size_t b = 0;
  while (b < m_list->GetCount()) {
    FormulaInstruction* instruction = &m_list->At(b);
    // Has to come before the operands are resolved: the test needs operand 1 to be still a
    // variable, and ResolveOperand turns it into a value.
    if (IsSelfAssignment(*instruction)) {
      ++b;
      continue;
    }
    ResolveOperand(&instruction->operands[1], true);
    ResolveOperand(&instruction->operands[2], false);
    switch (instruction->kind) {
      // The name of the target is not a fixed variable here, so any temporary could have been
      // written and none of the known values can be kept. The next case does the same for fields.
      case INSTRUCTION_ASSIGN_TEMPORARY_BY_NAME: m_context->ResetValues(FORMULA_KIND_TEMPORARY); break;
      case INSTRUCTION_ASSIGN_FIELD_BY_NAME: m_context->ResetValues(FORMULA_KIND_FIELD); break;
      case INSTRUCTION_CALL:
        // The slot is read again because a successful call has been replaced in place by an
        // assignment of its result, which is then carried out at once.
        if (EvaluateCall(b)) Assign(m_list->At(b));
        break;
      case INSTRUCTION_ASSIGN: Assign(*instruction); break;
      case INSTRUCTION_BRANCH: {
        const FormulaValue* condition = instruction->operands[1].GetValue();
        // The kind is tested first, as `condition` is null for operands that hold no value.
        // Without a constant number or a known target, the branch stays and both ways remain
        // possible.
        if (instruction->operands[1].kind != OPERAND_VALUE || condition->GetType() != TYPE_NUMBER_RANGE ||
            condition->GetPartCount() == 0 || TargetOf(*instruction) < 0)
          break;
        const NumberListPart first(*condition);
        // Zero takes the branch. With a branch at 0 to target 3, slots 0 to 2 are blanked and the
        // pass goes on at 3.
        if (first.Singles() >= 1 && first.Number(0) == 0) {
          b = RemoveUpTo(b, TargetOf(*instruction));
          continue;
        }
        // A constant other than zero falls through, so only the branch goes and the code after it
        // may become unconditional. Take a branch 0 to 3, an assignment at 1, a jump 2 to 4 and an
        // assignment at 3: with slot 0 blanked, 1 and 2 lose their flag, and the jump then removes
        // slots 2 and 3.
        m_list->Remove(b);
        MarkConditionalInstructions(m_list);
        break;
      }
      case INSTRUCTION_JUMP:
        // A jump that is certain to run makes the code before its target unreachable. A
        // conditional one may be skipped, so that code has to stay.
        if (!(instruction->flags & INSTRUCTION_CONDITIONAL) && TargetOf(*instruction) >= 0) {
          b = RemoveUpTo(b, TargetOf(*instruction));
          continue;
        }
        break;
      default: break;
    }
    ++b;
  }
  if (!m_collector->resultNamesElements) return;
  // When the formula's own result names elements, its final value is treated as a list of names
  // without a database.
  if (FormulaVariable* result = m_context->Find(FORMULA_KIND_TEMPORARY, CKRVString("*RETURN")))
    AddReferencesFromLists(nullptr, &result->GetValue(), m_collector->expectedKind, m_collector);
}

bool Resolver::IsSelfAssignment(const FormulaInstruction& instruction) {
  if (instruction.kind != INSTRUCTION_ASSIGN || instruction.operands[1].kind != OPERAND_VARIABLE ||
      !instruction.operands[0].variable)
    return false;
  return m_context->Find(FORMULA_KIND_TEMPORARY, instruction.operands[0].variable->GetName()) ==
         m_context->Find(FORMULA_KIND_TEMPORARY, instruction.operands[1].variable->GetName());
}

// A variable operand becomes a copy of the value known for its name.
void Resolver::ResolveOperand(FormulaOperand* operand, bool readNote) {
  if (operand->kind != OPERAND_VARIABLE) return;
  // A temporary hides a field of the same name; the operand's own variable is used only when no
  // such temporary exists.
  FormulaVariable* known = m_context->Find(FORMULA_KIND_TEMPORARY, operand->variable->GetName());
  if (!known) known = operand->variable;
  // A value that only a real run can give stays marked as such, and no document item is read in
  // its place.
  if (known->GetValue().GetType() == FORMULA_VALUE_COMPUTE_REQUIRED) {
    *operand = FormulaOperand::OfValue(FormulaValue::Make(FORMULA_VALUE_COMPUTE_REQUIRED));
    return;
  }
  if (readNote) ReadFieldFromNote(known);
  *operand = FormulaOperand::OfValue(known->GetValue().Clone());
}

// An unavailable field takes the value of the item of its name in a document at hand.
void Resolver::ReadFieldFromNote(FormulaVariable* field) {
  if (field->GetKind() != FORMULA_KIND_FIELD || field->GetValue().GetType() != FORMULA_VALUE_UNAVAILABLE ||
      m_collector->note == NULLHANDLE)
    return;
  uint16_t noteClass = 0;
  // Items of other note classes are not taken as field values.
  if (NoteHeaderGet(m_collector->note, NOTE_FIELD_CLASS, &noteClass) != NOERROR || noteClass != NOTE_CLASS_DOCUMENT)
    return;
  const CKRVString& name = field->GetName();
  DHANDLE block = NULLHANDLE;
  uint32_t length = 0;
  uint16_t type = 0;
  if (ItemInfo(m_collector->note, name, static_cast<uint16_t>(name.GetLength()), nullptr, &type, &block, &length) !=
          NOERROR ||
      length < 2 || length - 2 > 0xFFFF)
    return;
  const auto* bytes = static_cast<const uint8_t*>(MemLock(block));
  if (!bytes) return;
  auto value = FormulaValue::Make(FORMULA_VALUE_UNAVAILABLE);
  value->Append(type, bytes + 2, static_cast<uint16_t>(length - 2));
  MemUnlock(block);
  field->SetValue(std::move(value));
}

// Turns a call that could be evaluated into an assignment of its result to the call's target. On
// any other status, the call and its arguments stay as they are.
bool Resolver::EvaluateCall(size_t index) {
  std::unique_ptr<FormulaValue> result;
  if (EvaluateFunctionCall(m_list, index, m_collector, &result) != 0) return false;
  FormulaInstruction& call = m_list->At(index);
  // Read now, since the call is overwritten below.
  const int32_t count = call.operands[2].number;
  FormulaInstruction assignment;
  assignment.kind = INSTRUCTION_ASSIGN;
  assignment.operands[0] = std::move(call.operands[0]);
  assignment.operands[1] = FormulaOperand::OfValue(std::move(result));
  // The arguments sit in the slots just before the call: a call at 7 with 3 arguments blanks 6, 5
  // and 4. Their values are already used in the result.
  for (int32_t i = 1; i <= count && static_cast<size_t>(i) <= index; ++i) m_list->Remove(index - static_cast<size_t>(i));
  call = std::move(assignment);
  return true;
}

void Resolver::Assign(FormulaInstruction& instruction) {
  FormulaVariable* target = instruction.operands[0].variable;
  if (!target) return;
  const FormulaOperand& value = instruction.operands[1];
  // An assignment that is certain to run replaces the old value with its own copy of the new one.
  if (!(instruction.flags & INSTRUCTION_CONDITIONAL) && value.kind == OPERAND_VALUE) {
    target->SetValue(value.value->Clone());
    return;
  }
  // With formulaFollows set, the possible values of a conditional assignment are gathered instead
  // of given up: assigning "A" on one way and "B" on the other appends both to the temporary, so
  // both can become references. In all other cases the value counts as unknown until the formula
  // really runs.
  FormulaVariable* merged = m_collector->formulaFollows && (instruction.flags & INSTRUCTION_CONDITIONAL)
                                ? m_context->Find(FORMULA_KIND_TEMPORARY, target->GetName())
                                : nullptr;
  if (!merged) {
    target->SetValue(FormulaValue::Make(FORMULA_VALUE_COMPUTE_REQUIRED));
    return;
  }
  if (value.kind == OPERAND_VALUE) merged->GetValue().AppendAll(*value.value);
  // The target may be a different variable of the same name, such as a field; it gets a copy so
  // that both agree.
  if (merged != target) target->SetValue(merged->GetValue().Clone());
}

// Removes the instructions from `from` up to the target and answers where to go on.
size_t Resolver::RemoveUpTo(size_t from, int32_t target) {
  // The end is at least one past `from`, so the pass moves forward even with a target at or before
  // it: from 6 with target 2, only slot 6 is blanked and the pass goes on at 7.
  const size_t end = static_cast<size_t>(target) > from ? static_cast<size_t>(target) : from + 1;
  for (size_t i = from; i < end && i < m_list->GetCount(); ++i) m_list->Remove(i);
  MarkConditionalInstructions(m_list);
  return end;
}

}  // namespace

KRVSTATUS ResolveFormulaInstructions(ReferenceCollector* collector, FormulaInstructionList* list,
                                     FormulaEvalContext* context) {
  Resolver(collector, list, context).Run();
  return 0;
}

// Flags each instruction that a branch or jump before it could pass over. `limit` is the farthest
// target seen so far: a branch at 0 to 3 flags 1 and 2, and a jump at 2 to 4 extends this to 3,
// while 4 is clear again. Flags are also cleared, so the function can be repeated after
// instructions are removed.
KRVSTATUS MarkConditionalInstructions(FormulaInstructionList* list) {
  int32_t limit = 0;
  for (size_t i = 0; i < list->GetCount(); ++i) {
    FormulaInstruction& instruction = list->At(i);
    if (static_cast<int32_t>(i) < limit)
      instruction.flags |= INSTRUCTION_CONDITIONAL;
    else
      instruction.flags &= static_cast<uint16_t>(~INSTRUCTION_CONDITIONAL);
    // Comes after the flag is set, so an instruction is not made conditional by its own target.
    // Unknown targets are -1 and never raise the limit.
    if ((instruction.kind == INSTRUCTION_JUMP || instruction.kind == INSTRUCTION_BRANCH) && TargetOf(instruction) > limit)
      limit = TargetOf(instruction);
  }
  return 0;
}

// Translation: the code of one record stepped item by item on a value stack, each item
// turned into entries of the formula's instruction list.
#include <cstdio>
#include <utility>

#include "design/formula/FormulaLayout.h"
#include "language/formularefs/FormulaEvaluation.h"
#include "rivov/types.h"

namespace {

// Functions without arguments that the resolution evaluates (the database, the note, the
// platform and the user).
constexpr uint16_t kArgumentlessCalls[] = {FORMULA_FN_DBNAME,   FORMULA_FN_DOCUMENTUNIQUEID, FORMULA_FN_PLATFORM,
                                           FORMULA_FN_DOCUMENTUNIQUEID_TEXT, FORMULA_FN_USERNAME,
                                           FORMULA_FN_SERVERNAME};

// Walks the code once from front to back. Constants and names go on m_stack; an operator pops its
// operands, adds instructions to the list and pushes the temporary that will hold its result. A
// conditional passes its value through a join temporary, which the jumps fill and the join item
// pushes, and forward targets wait in m_pending until their code offset is reached. The context,
// list, counter and code belong to the caller and must outlive the object.
class CodeTranslator {
 public:
  CodeTranslator(FormulaEvalContext* context, FormulaInstructionList* list, uint32_t* counter, const uint8_t* code,
                 uint16_t length)
      : m_context(context), m_list(list), m_counter(counter), m_code(code), m_length(length) {}

  KRVSTATUS Run(uint16_t targetKind, const char* targetName, uint16_t targetNameLength);

 private:
  void SettlePendingTargets(uint16_t offset);
  void Translate(const uint8_t* item, uint16_t offset, uint16_t size, uint16_t targetKind, const char* targetName,
                 uint16_t targetNameLength);
  void TranslateJump(uint16_t offset);
  void TranslateBranch(uint16_t offset);
  void TranslateAssignment(uint16_t operation);
  void TranslateFieldByName();
  void TranslateCall(uint16_t operation, uint8_t argumentCount);
  void PushConstant(uint16_t type, const uint8_t* data, uint16_t length);

  FormulaOperand Pop();
  void Push(FormulaOperand operand) { m_stack.push_back(std::move(operand)); }
  FormulaVariable* Variable(uint16_t kind, const char* name, uint16_t length);
  FormulaVariable* FreshTemporary();
  void AddAssignment(FormulaVariable* target, FormulaOperand value, uint16_t kind = INSTRUCTION_ASSIGN);
  bool IsJoinAt(uint16_t offset) const;
  void OpenJoin(uint16_t offset);

  FormulaEvalContext* m_context;
  FormulaInstructionList* m_list;
  uint32_t* m_counter;
  const uint8_t* m_code;
  uint16_t m_length;
  std::vector<FormulaOperand> m_stack;
  std::vector<std::pair<uint16_t, size_t>> m_pending;               // code offset, instruction
  std::vector<std::pair<uint16_t, FormulaVariable*>> m_joins;       // join offset, join temporary
};

// The name of the first entry of a value's first part (empty for anything else).
CKRVString FirstEntryName(const FormulaValue* value) {
  if (!value) return CKRVString();
  const std::string entry = TextListPart(*value).Entry(0);
  return CKRVString(entry.data(), entry.size());
}

// Stops at the first item that does not decode and returns its status; the instructions added up
// to there stay in the list.
KRVSTATUS CodeTranslator::Run(uint16_t targetKind, const char* targetName, uint16_t targetNameLength) {
  // Wider than the 16-bit length, so stepping past an item near offset 65535 cannot wrap round to
  // the start of the code.
  uint32_t offset = 0;
  while (offset < m_length) {
    // Must come before Translate: a jump to this offset has to land on the first instruction the
    // item adds, not behind it.
    SettlePendingTargets(static_cast<uint16_t>(offset));
    uint16_t size = 0;
    if (KRVSTATUS status = DecodeFormulaItem(m_code + offset, m_length - offset, &size, nullptr)) return status;
    Translate(m_code + offset, static_cast<uint16_t>(offset), size, targetKind, targetName, targetNameLength);
    // Items start at even offsets although a size may be odd: a 9-byte item at offset 20 is
    // followed by one at 30.
    offset += RoundUpEven(size);
  }
  return 0;
}

void CodeTranslator::SettlePendingTargets(uint16_t offset) {
  for (size_t i = 0; i < m_pending.size();) {
    if (m_pending[i].first != offset) {
      ++i;
      continue;
    }
    // The target is the index the next added instruction will get: with 9 entries in the list, a
    // jump waiting for this offset receives 9.
    m_list->At(m_pending[i].second).operands[0] =
        FormulaOperand::OfNumber(OPERAND_INSTRUCTION, static_cast<int32_t>(m_list->GetCount()));
    // The following entry moves into slot i, so i stays; several jumps may wait for the same
    // offset.
    m_pending.erase(m_pending.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void CodeTranslator::Translate(const uint8_t* item, uint16_t offset, uint16_t size, uint16_t targetKind,
                               const char* targetName, uint16_t targetNameLength) {
  const uint16_t operation = FormulaOperation(item);
  const uint8_t operands = FormulaOperandCount(item);
  if (operation == FORMULA_ITEM_STATEMENT_END) {
    // The statement's value is the operand on top of the stack; it goes to the target the caller
    // named in Run.
    if (operands == 0) AddAssignment(Variable(targetKind, targetName, targetNameLength), Pop());
    return;
  }
  if (operation == FORMULA_OP_RETURN) {
    AddAssignment(Variable(FORMULA_KIND_TEMPORARY, "*RETURN", 7), Pop());
    FormulaInstruction ret;
    ret.kind = INSTRUCTION_RETURN;
    m_list->Add(std::move(ret));
    // Items after the return may still pop a result, so an open value takes its place on the
    // stack.
    Push(FormulaOperand::OfValue(FormulaValue::Make(FORMULA_VALUE_COMPUTE_REQUIRED)));
    return;
  }
  // Jumps and branches carry their offsets only in their own operand-free form.
  if (operation == FORMULA_OP_JUMP && operands == 0) return TranslateJump(offset);
  if (operation == FORMULA_OP_BRANCH && operands == 0) return TranslateBranch(offset);
  if (operation == FORMULA_OP_JOIN) {
    if (m_joins.empty()) {
      Push(FormulaOperand::OfValue(FormulaValue::Make(FORMULA_VALUE_COMPUTE_REQUIRED)));
      return;
    }
    // This temporary stands for the value of the whole conditional. Conditionals nest, so the join
    // reached first is the one opened last.
    Push(FormulaOperand::OfVariable(m_joins.back().second));
    m_joins.pop_back();
    return;
  }
  if (operands == 0) {
    switch (operation) {
      case FORMULA_ITEM_NUMBER: return PushConstant(TYPE_NUMBER, item + 2, 8);
      // The size counts the four bytes before the text: a size of 9 gives 5 bytes of text.
      case FORMULA_ITEM_TEXT: return PushConstant(TYPE_TEXT, item + 4, static_cast<uint16_t>(size - 4));
      case FORMULA_ITEM_TIME: return PushConstant(TYPE_TIME, item + 2, 8);
      case FORMULA_ITEM_TIME_RANGE: return PushConstant(TYPE_TIME_PAIR, item + 2, 16);
      case FORMULA_ITEM_NAME:
        Push(FormulaOperand::OfVariable(
            Variable(FORMULA_KIND_ANY, reinterpret_cast<const char*>(item + 4), static_cast<uint16_t>(size - 4))));
        return;
      default: break;
    }
    for (uint16_t call : kArgumentlessCalls)
      if (call == operation) return TranslateCall(operation, 0);
    // An operation without a translation of its own still leaves one operand for the items that
    // pop it; codes below 32 leave the stack as it is.
    if (operation >= 32) Push(FormulaOperand::OfValue(FormulaValue::Make(FORMULA_VALUE_UNAVAILABLE)));
    return;
  }
  switch (operation) {
    case FORMULA_OP_ASSIGN_TEMPORARY:
    case FORMULA_OP_SET:
    case FORMULA_OP_SET_FIELD: return TranslateAssignment(operation);
    // The break leads on to TranslateCall, so the call is still added, now with the field's
    // variable as the argument instead of the constant name.
    case FORMULA_OP_GET_FIELD: TranslateFieldByName(); break;
    default: break;
  }
  TranslateCall(operation, operands);
}

void CodeTranslator::PushConstant(uint16_t type, const uint8_t* data, uint16_t length) {
  Push(FormulaOperand::OfValue(FormulaValue::Make(type, data, length)));
}

bool CodeTranslator::IsJoinAt(uint16_t offset) const {
  // Both bytes of the item must lie inside the code; the sum is formed in 32 bits so that an
  // offset of 65535 fails the test instead of wrapping.
  return static_cast<uint32_t>(offset) + 2 <= m_length && m_code[offset] == FORMULA_OP_JOIN;
}

// The join temporary of the conditional ending at `offset`, made when not yet open.
void CodeTranslator::OpenJoin(uint16_t offset) {
  // Conditions chained in one conditional share its end and so its temporary: branches at 10 and
  // 40 that both end at 80 open one join. A nested conditional ends elsewhere and gets its own on
  // top.
  if (m_joins.empty() || m_joins.back().first != offset) m_joins.emplace_back(offset, FreshTemporary());
}

void CodeTranslator::TranslateJump(uint16_t offset) {
  const auto end = static_cast<uint16_t>(offset + ReadLittleWord(m_code + offset + 2));
  // Checked before anything is popped: when the end holds no join, the stack and the list stay
  // unchanged.
  if (!IsJoinAt(end)) return;
  FormulaInstruction jump;
  jump.kind = INSTRUCTION_JUMP;
  OpenJoin(end);
  // The arm's value has to be stored ahead of the jump in the list, since instructions behind the
  // jump are passed over.
  AddAssignment(m_joins.back().second, Pop());
  m_pending.emplace_back(end, m_list->Add(std::move(jump)));
}

void CodeTranslator::TranslateBranch(uint16_t offset) {
  const auto end = static_cast<uint16_t>(offset + ReadLittleWord(m_code + offset + 2));
  // The end counts from the item's start, the else part from four bytes further on: a branch at 10
  // with the words 30 and 12 ends at 40 and has its else part at 26.
  const auto elsePart = static_cast<uint16_t>(offset + 4 + ReadLittleWord(m_code + offset + 4));
  if (!IsJoinAt(end)) return;
  FormulaInstruction branch;
  branch.kind = INSTRUCTION_BRANCH;
  // The condition takes operand 1; operand 0 is filled by SettlePendingTargets once the else part
  // is reached.
  branch.operands[1] = Pop();
  m_pending.emplace_back(elsePart, m_list->Add(std::move(branch)));
  OpenJoin(end);
}

// name := value, @Set and @SetField: a constant name or a variable as the target.
void CodeTranslator::TranslateAssignment(uint16_t operation) {
  // The value was pushed after the target, so it comes off first.
  FormulaOperand value = Pop();
  FormulaOperand target = Pop();
  // An assignment is itself an expression with the assigned value. The copy has to be made before
  // `value` is moved into the instruction below; an operand of another kind, such as one popped
  // from an empty stack, is copied as an empty one.
  FormulaOperand copy = value.kind == OPERAND_VALUE      ? FormulaOperand::OfValue(value.value->Clone())
                        : value.kind == OPERAND_VARIABLE ? FormulaOperand::OfVariable(value.variable)
                                                         : FormulaOperand();
  if (target.kind == OPERAND_VALUE) {
    const CKRVString name = FirstEntryName(target.value.get());
    const uint16_t kind = operation == FORMULA_OP_SET_FIELD ? FORMULA_KIND_FIELD : FORMULA_KIND_TEMPORARY;
    AddAssignment(Variable(kind, name, static_cast<uint16_t>(name.GetLength())), std::move(value));
  } else if (target.kind == OPERAND_VARIABLE) {
    // A plain assignment writes to the variable itself. For @Set and @SetField the variable
    // supplies the name of the target, which is not known here, so the instruction kind leaves
    // finding it to the evaluation.
    const uint16_t kind = operation == FORMULA_OP_ASSIGN_TEMPORARY ? INSTRUCTION_ASSIGN
                          : operation == FORMULA_OP_SET           ? INSTRUCTION_ASSIGN_TEMPORARY_BY_NAME
                                                                  : INSTRUCTION_ASSIGN_FIELD_BY_NAME;
    AddAssignment(target.variable, std::move(value), kind);
  }
  Push(std::move(copy));
}

// @GetField with a constant name reads that field.
void CodeTranslator::TranslateFieldByName() {
  FormulaOperand name = Pop();
  if (name.kind == OPERAND_VALUE) {
    const CKRVString field = FirstEntryName(name.value.get());
    name = FormulaOperand::OfVariable(Variable(FORMULA_KIND_FIELD, field, static_cast<uint16_t>(field.GetLength())));
  }
  Push(std::move(name));
}

void CodeTranslator::TranslateCall(uint16_t operation, uint8_t argumentCount) {
  // Arguments come off the stack last first: a call with a and b adds the argument b, the argument
  // a and then the call.
  for (uint8_t i = 0; i < argumentCount; ++i) {
    FormulaInstruction argument;
    argument.kind = INSTRUCTION_ARGUMENT;
    argument.operands[1] = Pop();
    m_list->Add(std::move(argument));
  }
  FormulaVariable* result = FreshTemporary();
  FormulaInstruction call;
  call.kind = INSTRUCTION_CALL;
  call.operands[0] = FormulaOperand::OfVariable(result);
  // FunctionCall reads the function code from operand 1 and the argument count from operand 2, so
  // these positions must agree with it.
  call.operands[1] = FormulaOperand::OfNumber(OPERAND_FUNCTION, operation);
  call.operands[2] = FormulaOperand::OfNumber(OPERAND_ARGUMENT_COUNT, argumentCount);
  m_list->Add(std::move(call));
  Push(FormulaOperand::OfVariable(result));
}

FormulaOperand CodeTranslator::Pop() {
  // Code that pops more than it pushed gets an empty operand instead of reading past the stack.
  if (m_stack.empty()) return FormulaOperand();
  FormulaOperand top = std::move(m_stack.back());
  m_stack.pop_back();
  return top;
}

FormulaVariable* CodeTranslator::Variable(uint16_t kind, const char* name, uint16_t length) {
  FormulaVariable* variable = nullptr;
  // Instructions and open joins keep the returned pointer, so the context's entries must stay in
  // place while the list is in use.
  m_context->FindOrAddEntry(kind, name, length, 0, &variable);
  return variable;
}

FormulaVariable* CodeTranslator::FreshTemporary() {
  const CKRVString name = MakeFreshTemporaryName(m_counter);
  return Variable(FORMULA_KIND_TEMPORARY, name, static_cast<uint16_t>(name.GetLength()));
}

void CodeTranslator::AddAssignment(FormulaVariable* target, FormulaOperand value, uint16_t kind) {
  FormulaInstruction assignment;
  assignment.kind = kind;
  assignment.operands[0] = FormulaOperand::OfVariable(target);
  assignment.operands[1] = std::move(value);
  m_list->Add(std::move(assignment));
}

}  // namespace

CKRVString MakeFreshTemporaryName(uint32_t* counter) {
  char name[16];
  // The remainder keeps the number to nine digits, so the star, the digits and the NUL take at
  // most 11 of the 16 bytes. A counter of 42 gives "*000042".
  std::snprintf(name, sizeof name, "*%06u", static_cast<unsigned>(*counter % 1000000000u));
  // The counter is the caller's, so translations that share it do not reuse each other's temporary
  // names.
  ++*counter;
  return CKRVString(name);
}

KRVSTATUS EvaluateFormulaCode(FormulaEvalContext* context, const uint8_t* code, uint16_t length,
                              FormulaInstructionList* list, uint32_t* counter, uint16_t targetKind,
                              const char* targetName, uint16_t targetNameLength) {
  // The translator lives for this call only; operands still on its stack at the end are dropped,
  // and the result is what was added to the list.
  return CodeTranslator(context, list, counter, code, length).Run(targetKind, targetName, targetNameLength);
}

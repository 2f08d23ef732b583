// Evaluation of compiled formulas far enough to learn which design elements they name:
// the records' code is translated into one linear instruction list, then one forward pass
// propagates constants, evaluates a fixed set of functions, prunes conditionals on constant
// conditions and turns constant arguments that name elements into design references.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/string/KRVString.h"
#include "language/formularefs/FormulaEvalContext.h"
#include "language/formularefs/FormulaValue.h"
#include "richtext/rewrite/ReferenceCollector.h"

// An operand of an instruction, or an entry of the value stack.
enum FormulaOperandKind : int32_t {
  OPERAND_NONE = -1,
  OPERAND_VALUE = 0,          // an owned value
  OPERAND_VARIABLE = 1,       // a variable of the context, not owned
  OPERAND_INSTRUCTION = 2,    // an instruction index
  OPERAND_ARGUMENT_COUNT = 3,
  OPERAND_FUNCTION = 4,       // the operation number of a call
};

struct FormulaOperand {
  FormulaOperandKind kind = OPERAND_NONE;
  std::unique_ptr<FormulaValue> value;
  FormulaVariable* variable = nullptr;
  int32_t number = 0;

  static FormulaOperand OfValue(std::unique_ptr<FormulaValue> value);
  static FormulaOperand OfVariable(FormulaVariable* variable);
  static FormulaOperand OfNumber(FormulaOperandKind kind, int32_t number);
  // The value the operand stands for: its own, or its variable's; null for other kinds.
  const FormulaValue* GetValue() const;
};

enum FormulaInstructionKind : uint16_t {
  INSTRUCTION_ASSIGN = 0,              // variable target, value
  INSTRUCTION_ASSIGN_TEMPORARY_BY_NAME = 1,
  INSTRUCTION_ASSIGN_FIELD_BY_NAME = 2,
  INSTRUCTION_ARGUMENT = 3,            // -, the argument
  INSTRUCTION_CALL = 4,                // result temporary, function code, argument count
  INSTRUCTION_RETURN = 5,
  INSTRUCTION_JUMP = 6,                // index of the end of the conditional
  INSTRUCTION_BRANCH = 7,              // index of the else part, condition
  INSTRUCTION_REMOVED = 8,
};
// Instruction flags: inside a conditional part.
enum : uint16_t { INSTRUCTION_CONDITIONAL = 0x0001 };

struct FormulaInstruction {
  uint16_t flags = 0;
  uint16_t kind = INSTRUCTION_REMOVED;
  FormulaOperand operands[3];
};

// The instructions of one compiled formula, filled by its records in order. Resolution
// replaces entries in place and never inserts, so indices stay valid.
class FormulaInstructionList {
 public:
  size_t Add(FormulaInstruction instruction);
  size_t GetCount() const { return m_instructions.size(); }
  FormulaInstruction& At(size_t index) { return m_instructions[index]; }
  // Frees the instruction at `index` and leaves a removed one in its place.
  void Remove(size_t index);

 private:
  std::vector<FormulaInstruction> m_instructions;
};

// The name of a fresh temporary ("*" and the counter in six digits); the counter goes up.
CKRVString MakeFreshTemporaryName(uint32_t* counter);

// The passes. CollectFormulaReferences answers 0 or the validation status.
KRVSTATUS CollectFormulaReferences(const void* formula, uint16_t available, ReferenceCollector* collector);
// The names of the fields a formula reads or assigns, appended to a platform text list
// (made by ListAllocate, no prefix) unless listed; nothing is read from notes or databases.
KRVSTATUS CollectFormulaFieldNames(const void* formula, uint16_t available, DHANDLE list);
// Appends one name to such a list unless it is listed; the status of the append.
KRVSTATUS AddFieldNameOnce(DHANDLE list, const CKRVString& name);
KRVSTATUS EvaluateFormulaRecords(const uint8_t* formula, FormulaInstructionList* list, FormulaEvalContext* context,
                                 ReferenceCollector* collector);
KRVSTATUS EvaluateFormulaCode(FormulaEvalContext* context, const uint8_t* code, uint16_t length,
                              FormulaInstructionList* list, uint32_t* counter, uint16_t targetKind,
                              const char* targetName, uint16_t targetNameLength);
KRVSTATUS ResolveFormulaInstructions(ReferenceCollector* collector, FormulaInstructionList* list,
                                     FormulaEvalContext* context);
KRVSTATUS MarkConditionalInstructions(FormulaInstructionList* list);

// References from constant lists: each part of the database list names a server and a
// database, each part of the name list an element of `kind`. Either list may be null.
KRVSTATUS AddReferencesFromLists(const FormulaValue* databases, const FormulaValue* names, int32_t kind,
                                 ReferenceCollector* collector);
// One entry: the database; two or more: server and database. False when the part is empty.
bool GetServerAndDatabase(const FormulaValue& value, int part, CKRVString* server, CKRVString* database);

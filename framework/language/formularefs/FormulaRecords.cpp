// The record classes of a compiled formula: choosing the class, finding the code, and the
// validate, scan and evaluate operations. Rewriting is in FormulaRewrite.cpp.
#include "language/formularefs/FormulaRecords.h"

#include "core/string/LmbcsText.h"
#include "design/formula/FormulaLayout.h"
#include "language/formularefs/FormulaEvalContext.h"
#include "language/formularefs/FormulaEvaluation.h"

namespace {

// "*RETURN": the temporary that holds the value of the formula.
constexpr char kReturnName[] = "*RETURN";

}  // namespace

// Lets the rest of the code treat each record of a compiled formula through one interface: the
// type word picks a class, and Validate, ScanCode and Evaluate then act on the bytes in place.
// Classes that carry code share these operations and differ in where GetCode finds the code and
// which variable Evaluate assigns. A type without a case gets the base class, whose versions
// succeed without reading the contents, so an unknown record is passed over rather than refused.
// The object only points into the formula, which must outlive it.
std::unique_ptr<CFMMFormulaRecord> CreateFMMRecord(const uint8_t* record) {
  switch (ReadLittleWord(record)) {
    case FORMULA_RECORD_MAIN: return std::make_unique<CFMMMainRecord>(record);
    case FORMULA_RECORD_TEMPORARY: return std::make_unique<CFMMTempFieldRecord>(record);
    case FORMULA_RECORD_COLUMN: return std::make_unique<CFMMColumnFormulaRecord>(record);
    case FORMULA_RECORD_FIELD: return std::make_unique<CFMMFieldRecord>(record);
    case FORMULA_RECORD_ENVIRONMENT: return std::make_unique<CFMMEnvironmentRecord>(record);
    case FORMULA_RECORD_COMMENT: return std::make_unique<CFMMRemRecord>(record);
    case FORMULA_RECORD_EXPRESSION: return std::make_unique<CFMMExpressionRecord>(record);
    default: return std::make_unique<CFMMFormulaRecord>(record);
  }
}

uint16_t CFMMFormulaRecord::RecordLength() const { return ReadLittleWord(m_record + 2); }

KRVSTATUS CFMMFormulaRecord::Validate() { return 0; }

// Clears the flag although there is no code to scan, so a caller can read it after a record of any
// type.
KRVSTATUS CFMMFormulaRecord::ScanCode(uint8_t* flag) {
  *flag = 0;
  return 0;
}

KRVSTATUS CFMMFormulaRecord::Evaluate(FormulaEvalContext*, FormulaInstructionList*, uint32_t*) { return 0; }

// A comment whose text runs past its record is damage the rewrite could not step over.
KRVSTATUS CFMMRemRecord::Validate() {
  const uint16_t length = RecordLength();
  // The head is tested first, because the subtraction on the right only makes sense once the
  // record is at least that long.
  if (length < FORMULA_NAMED_HEAD || ReadLittleWord(m_record + 4) > length - FORMULA_NAMED_HEAD)
    return MSG_BAD_FORMULA_EXPRESSION;
  return 0;
}

// The code is everything after the record head. This version does not test the length, so it
// relies on a record at least FORMULA_RECORD_HEAD long; a shorter one would wrap the 16-bit
// result.
bool CFMMExpressionRecord::GetCode(const uint8_t** code, uint16_t* length) const {
  *code = m_record + FORMULA_RECORD_HEAD;
  *length = static_cast<uint16_t>(RecordLength() - FORMULA_RECORD_HEAD);
  return true;
}

KRVSTATUS CFMMExpressionRecord::Validate() {
  const uint8_t* code = nullptr;
  uint16_t length = 0;
  if (!GetCode(&code, &length)) return MSG_BAD_FORMULA_EXPRESSION;
  return CheckFormulaCode(code, length);
}

// The flag is cleared before GetCode can fail, so it is defined on the error path too.
KRVSTATUS CFMMExpressionRecord::ScanCode(uint8_t* flag) {
  *flag = 0;
  const uint8_t* code = nullptr;
  uint16_t length = 0;
  if (!GetCode(&code, &length)) return MSG_BAD_FORMULA_EXPRESSION;
  return ScanFormulaCode(flag, code, length);
}

// The value has no name of its own, so it is assigned to a temporary named from the counter. The
// counter is shared by all records of a formula and must be passed on from one to the next.
KRVSTATUS CFMMExpressionRecord::Evaluate(FormulaEvalContext* context, FormulaInstructionList* list, uint32_t* counter) {
  const uint8_t* code = nullptr;
  uint16_t length = 0;
  if (!GetCode(&code, &length)) return MSG_BAD_FORMULA_EXPRESSION;
  const CKRVString target = MakeFreshTemporaryName(counter);
  return EvaluateFormulaCode(context, code, length, list, counter, FORMULA_KIND_TEMPORARY, target.GetText(),
                             static_cast<uint16_t>(target.GetLength()));
}

KRVSTATUS CFMMMainRecord::Evaluate(FormulaEvalContext* context, FormulaInstructionList* list, uint32_t* counter) {
  const uint8_t* code = nullptr;
  uint16_t length = 0;
  // The result can be ignored here because this class inherits the GetCode of
  // CFMMExpressionRecord, which returns true on its single path. An override that can fail would
  // need the check.
  GetCode(&code, &length);
  return EvaluateFormulaCode(context, code, length, list, counter, FORMULA_KIND_TEMPORARY, kReturnName,
                             sizeof kReturnName - 1);
}

// Reads the stored name length only when the record is long enough to contain it; a shorter record
// counts as having an empty name.
uint16_t CFMMNamedExpressionRecord::NameLength() const {
  return RecordLength() < FORMULA_NAMED_HEAD ? 0 : ReadLittleWord(m_record + 4);
}

// Name and code share the record, with the name padded to an even length: a 5-byte name takes 6
// bytes, so the code starts 6 bytes after the named head. An offset equal to the record length is
// accepted and gives code of length 0.
bool CFMMNamedExpressionRecord::GetCode(const uint8_t** code, uint16_t* length) const {
  const uint16_t recordLength = RecordLength();
  if (recordLength < FORMULA_NAMED_HEAD) return false;
  const uint32_t offset = FORMULA_NAMED_HEAD + RoundUpEven(ReadLittleWord(m_record + 4));
  if (offset > recordLength) return false;
  *code = m_record + offset;
  *length = static_cast<uint16_t>(recordLength - offset);
  return true;
}

KRVSTATUS CFMMNamedExpressionRecord::GetName(CKRVString* name) const {
  const uint8_t* code = nullptr;
  uint16_t length = 0;
  // GetCode serves as the bounds check: when it succeeds, the whole name lies inside the record. A
  // damaged record answers an empty name with status 0, so callers cannot tell it from a record
  // without a name.
  if (!GetCode(&code, &length)) {
    name->Assign("", 0);
    return 0;
  }
  name->Assign(NameText(), NameLength());
  return 0;
}

// True when the code does nothing but read the record's own name: a name item, its length, the
// same text, then a statement end. Lengths are compared before texts, so a different name is
// usually ruled out without building strings.
bool CFMMNamedExpressionRecord::IsSelfReference() const {
  const uint8_t* code = nullptr;
  uint16_t length = 0;
  if (!GetCode(&code, &length) || length < 4) return false;
  const uint16_t n = NameLength();
  if (ReadLittleWord(code) != FORMULA_ITEM_NAME || ReadLittleWord(code + 2) != n) return false;
  const uint32_t next = RoundUpEven(4u + n);
  // Makes sure that the word after the padded name can be read. For a 5-byte name the item takes 4
  // + 5 = 9 bytes, rounded up to 10, so at least 12 bytes of code are needed.
  if (next + 2 > length) return false;
  const CKRVString own(NameText(), n);
  const CKRVString referenced(reinterpret_cast<const char*>(code + 4), n);
  return CompareText(own, static_cast<uint32_t>(own.GetLength()), referenced,
                     static_cast<uint32_t>(referenced.GetLength()), COMPARE_TEXT_EXACT) == 0 &&
         ReadLittleWord(code + next) == FORMULA_ITEM_STATEMENT_END;
}

// Shared by the named record types, which differ only in the kind they pass. FORMULA_KIND_ANY
// drops the record's name and stores the value in a fresh temporary; any other kind makes the
// record's name the target.
KRVSTATUS CFMMNamedExpressionRecord::EvaluateAssignment(FormulaEvalContext* context, FormulaInstructionList* list,
                                                        uint32_t* counter, uint16_t kind) {
  const uint8_t* code = nullptr;
  uint16_t length = 0;
  if (!GetCode(&code, &length)) return MSG_BAD_FORMULA_EXPRESSION;
  CKRVString target;
  if (kind == FORMULA_KIND_ANY) {
    target = MakeFreshTemporaryName(counter);
    kind = FORMULA_KIND_TEMPORARY;
  } else {
    target.Assign(NameText(), NameLength());
  }
  return EvaluateFormulaCode(context, code, length, list, counter, kind, target.GetText(),
                             static_cast<uint16_t>(target.GetLength()));
}

KRVSTATUS CFMMTempFieldRecord::Evaluate(FormulaEvalContext* context, FormulaInstructionList* list, uint32_t* counter) {
  return EvaluateAssignment(context, list, counter, FORMULA_KIND_TEMPORARY);
}

KRVSTATUS CFMMFieldRecord::Evaluate(FormulaEvalContext* context, FormulaInstructionList* list, uint32_t* counter) {
  return EvaluateAssignment(context, list, counter, FORMULA_KIND_FIELD);
}

KRVSTATUS CFMMColumnFormulaRecord::Evaluate(FormulaEvalContext* context, FormulaInstructionList* list,
                                            uint32_t* counter) {
  return EvaluateAssignment(context, list, counter, FORMULA_KIND_COLUMN);
}

KRVSTATUS CFMMEnvironmentRecord::Evaluate(FormulaEvalContext* context, FormulaInstructionList* list,
                                          uint32_t* counter) {
  // The kind passed here means that the record's name never becomes a variable of the formula; its
  // code is still evaluated, so references in it are found.
  return EvaluateAssignment(context, list, counter, FORMULA_KIND_ANY);
}

// Walks the records in order and stops at the first bad one. Callers run this before evaluating,
// since the record classes read lengths straight from the bytes.
KRVSTATUS ValidateCompiledFormula(const uint8_t* formula, uint16_t available) {
  // The header size is tested before the formula's own length word is read, and that length must
  // then fit in `available`. Bytes beyond it are allowed.
  if (!formula || available < FORMULA_HEADER_SIZE || available < ReadLittleWord(formula)) return STATUS_FORMULA_INVALID;
  const uint8_t* record = nullptr;
  KRVSTATUS status = FindFirstFormulaRecord(formula, &record);
  while (status == 0) {
    if (CreateFMMRecord(record)->Validate()) return STATUS_FORMULA_INVALID;
    status = NextFormulaRecord(formula, &record);
  }
  // Running out of records is the normal end of the walk; any other status means that the chain of
  // records itself is broken.
  return status == MSG_FORMULA_RECORD_NOT_FOUND ? 0 : STATUS_FORMULA_INVALID;
}

// Evaluating a document with its form: every field formula that fails becomes a load
// result naming the field, the formula, the platform's text and the phase.
#include <cstring>

#include "check/FormEvaluationCheck.h"
#include "fields/FieldRecordParts.h"
#include "render/code/FormulaText.h"
#include "rivov/memory.h"
#include "rivov/ods.h"

namespace {

// The record's parts within the length its header states.
bool ReadFieldParts(const void* record, FieldRecordParts* parts) {
  // The record arrives as an untyped pointer, so its header is copied into a local of the right
  // type, which puts no demand on the record's alignment.
  RECORD_WORD_HEADER header;
  std::memcpy(&header, record, sizeof header);
  return ReadFieldRecordParts(record, header.Length, parts);
}

CKRVString FormulaText(const uint8_t* formula, uint16_t length) {
  CKRVString text;
  if (length > 1) DecompileFormula(formula, length, &text);
  return text;
}

// Takes the status and error text from `failures`, so the callback must store both before calling
// this.
void Append(FormEvaluationFailures* failures, const FieldRecordParts& parts, const uint8_t* formula, uint16_t length,
            const char* phase) {
  LoadFailureDetail detail{parts.name, FormulaText(formula, length), failures->errorText, CKRVString(phase)};
  failures->results.emplace_back(failures->status, detail);
}

}  // namespace

uint16_t FormEvaluationErrorCallback(const void* fieldRecord, uint16_t phase, STATUS status, DHANDLE errorText,
                                     uint16_t errorTextLength, void* context) {
  auto* failures = static_cast<FormEvaluationFailures*>(context);
  FieldRecordParts parts;
  // Returning here leaves the status and text of the previous failure in place.
  if (!fieldRecord || !ReadFieldParts(fieldRecord, &parts)) return COMPUTE_CONTINUE;
  failures->status = status;
  // Cleared first, so that a failure without a text does not inherit the text of the one before
  // it.
  failures->errorText = CKRVString();
  if (errorText) {
    failures->errorText = CKRVString(static_cast<const char*>(OSLockObject(errorText)), size_t{errorTextLength});
    OSUnlockObject(errorText);
  }
  switch (phase) {
    case COMPUTE_PHASE_DEFAULT_VALUE:
      Append(failures, parts, parts.defaultValue, parts.defaultLength, "DefaultValue");
      break;
    case COMPUTE_PHASE_INPUT_TRANSLATION:
      Append(failures, parts, parts.translation, parts.translationLength, "InputTranslation");
      break;
    case COMPUTE_PHASE_INPUT_VALIDATION:
      Append(failures, parts, parts.validation, parts.validationLength, "InputValidation");
      break;
    case COMPUTE_PHASE_DEFAULT_LOAD:
      // The load phase adds nothing for a field without a default formula, whereas the
      // default-value phase above appends a result even then.
      if (parts.defaultLength) Append(failures, parts, parts.defaultValue, parts.defaultLength, "DVFormulaLoad");
      break;
    case COMPUTE_PHASE_DATA_CONVERSION:
      Append(failures, parts, nullptr, 0, "DataConverstion");
      break;
    case COMPUTE_PHASE_FORMULA_SAVE:
      // The phase does not tell which of the two formulas failed, so a field with both gets two
      // results with the same status and error text.
      if (parts.translationLength) Append(failures, parts, parts.translation, parts.translationLength, "ITFormulaSave");
      if (parts.validationLength) Append(failures, parts, parts.validation, parts.validationLength, "IVFormulaSave");
      break;
    default:
      break;
  }
  return COMPUTE_CONTINUE;
}

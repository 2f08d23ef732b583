// Evaluating a document with its form: every field formula that fails becomes a load
// result naming the field, the formula, the platform's text and the phase.
#include <cstring>

#include "check/FormEvaluationCheck.h"
#include "render/code/FormulaText.h"
#include "richtext/records/CDField.h"
#include "rivov/memory.h"

namespace {

// The formulas of a field record and its name, each within the record.
struct FieldParts {
  const uint8_t* defaultValue = nullptr;
  uint16_t defaultLength = 0;
  const uint8_t* translation = nullptr;
  uint16_t translationLength = 0;
  const uint8_t* validation = nullptr;
  uint16_t validationLength = 0;
  CKRVString name;
};

bool ReadFieldParts(const void* record, FieldParts* parts) {
  ODS_FIELD_RECORD fixed;
  std::memcpy(&fixed, record, sizeof fixed);
  const size_t total = size_t{fixed.DefaultValueLength} + fixed.InputTranslationLength +
                       fixed.InputValidationLength + fixed.NameLength;
  if (fixed.Header.Length < sizeof fixed || fixed.Header.Length - sizeof fixed < total) return false;
  const uint8_t* at = static_cast<const uint8_t*>(record) + sizeof fixed;
  parts->defaultValue = at;
  parts->defaultLength = fixed.DefaultValueLength;
  parts->translation = at + fixed.DefaultValueLength;
  parts->translationLength = fixed.InputTranslationLength;
  parts->validation = parts->translation + fixed.InputTranslationLength;
  parts->validationLength = fixed.InputValidationLength;
  parts->name = CKRVString(reinterpret_cast<const char*>(parts->validation + fixed.InputValidationLength),
                           size_t{fixed.NameLength});
  return true;
}

CKRVString FormulaText(const uint8_t* formula, uint16_t length) {
  CKRVString text;
  if (length > 1) DecompileFormula(formula, length, &text);
  return text;
}

void Append(FormEvaluationFailures* failures, const FieldParts& parts, const uint8_t* formula, uint16_t length,
            const char* phase) {
  LoadFailureDetail detail{parts.name, FormulaText(formula, length), failures->errorText, CKRVString(phase)};
  failures->results.emplace_back(failures->status, detail);
}

}  // namespace

uint16_t FormEvaluationErrorCallback(const void* fieldRecord, uint16_t phase, STATUS status, DHANDLE errorText,
                                     uint16_t errorTextLength, void* context) {
  auto* failures = static_cast<FormEvaluationFailures*>(context);
  FieldParts parts;
  if (!fieldRecord || !ReadFieldParts(fieldRecord, &parts)) return COMPUTE_CONTINUE;
  failures->status = status;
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
      if (parts.defaultLength) Append(failures, parts, parts.defaultValue, parts.defaultLength, "DVFormulaLoad");
      break;
    case COMPUTE_PHASE_DATA_CONVERSION:
      Append(failures, parts, nullptr, 0, "DataConverstion");
      break;
    case COMPUTE_PHASE_FORMULA_SAVE:
      if (parts.translationLength) Append(failures, parts, parts.translation, parts.translationLength, "ITFormulaSave");
      if (parts.validationLength) Append(failures, parts, parts.validation, parts.validationLength, "IVFormulaSave");
      break;
    default:
      break;
  }
  return COMPUTE_CONTINUE;
}

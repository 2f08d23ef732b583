// Variables of a formula evaluation and their lookup by name and kind.
#include "language/formularefs/FormulaEvalContext.h"

#include "core/string/LmbcsText.h"

// Holds the variables of a formula evaluation and finds them by name and kind. A new variable
// starts with a placeholder value, and ResetValue brings that placeholder back. FindOrAddEntry
// does the searching and the creating; Find goes through it with the find-only flag and so never
// adds a variable.
FormulaVariable::FormulaVariable(uint16_t kind, const char* name, uint16_t nameLength)
    : m_kind(kind),
      m_name(name, nameLength),
      m_value(FormulaValue::Make(kind == FORMULA_KIND_FIELD ? FORMULA_VALUE_UNAVAILABLE
                                                            : FORMULA_VALUE_COMPUTE_REQUIRED)) {}

void FormulaVariable::ResetValue(uint16_t filter) {
  if (filter != 0 && filter != m_kind) return;
  if (m_value->GetType() == FORMULA_VALUE_COMPUTE_REQUIRED) return;
  m_value = FormulaValue::Make(m_kind == FORMULA_KIND_FIELD ? FORMULA_VALUE_UNAVAILABLE
                                                            : FORMULA_VALUE_COMPUTE_REQUIRED);
}

KRVSTATUS FormulaEvalContext::FindOrAddEntry(uint16_t kind, const char* name, uint16_t nameLength, uint32_t flags,
                                             FormulaVariable** out) {
  FormulaVariable* kept = nullptr;
  for (const auto& variable : m_variables) {
    const CKRVString& own = variable->GetName();
    if (variable->GetKind() < kind ||
        CompareText(name, nameLength, own, static_cast<uint32_t>(own.GetLength()), COMPARE_TEXT_EXACT) != 0)
      continue;
    // "<=" lets a later variable of the same kind replace an earlier one.
    if (!kept || variable->GetKind() <= kept->GetKind()) kept = variable.get();
  }
  // Finding only may answer null. Otherwise a match of a higher kind is not enough: asking for a
  // field (2) when only a column (3) has the name makes a new field.
  if ((flags & FORMULA_FIND_ONLY) || (kept && (kind == FORMULA_KIND_ANY || kind == kept->GetKind()))) {
    *out = kept;
    return 0;
  }
  // The vector holds owning pointers, so variables handed out earlier stay where they are when it
  // grows.
  m_variables.push_back(
      std::make_unique<FormulaVariable>(kind == FORMULA_KIND_ANY ? uint16_t(FORMULA_KIND_FIELD) : kind, name, nameLength));
  *out = m_variables.back().get();
  return 0;
}

FormulaVariable* FormulaEvalContext::Find(uint16_t kind, const CKRVString& name) {
  FormulaVariable* found = nullptr;
  FindOrAddEntry(kind, name, static_cast<uint16_t>(name.GetLength()), FORMULA_FIND_ONLY, &found);
  return found;
}

void FormulaEvalContext::ResetValues(uint16_t filter) {
  for (const auto& variable : m_variables) variable->ResetValue(filter);
}

KRVSTATUS FreeFormulaEvalContext(FormulaEvalContext* context) {
  delete context;
  return 0;
}

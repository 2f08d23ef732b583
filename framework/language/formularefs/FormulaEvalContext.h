// The variables of one formula evaluation: the formula's temporaries, the fields it reads
// or assigns, and view columns, each with its value. The context owns them and keeps them
// in creation order until it is freed.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/string/KRVString.h"
#include "language/formularefs/FormulaValue.h"

// Variable kinds; 0 in a request means any kind.
enum : uint16_t { FORMULA_KIND_ANY = 0, FORMULA_KIND_TEMPORARY = 1, FORMULA_KIND_FIELD = 2, FORMULA_KIND_COLUMN = 3 };
// FindOrAddEntry flags.
enum : uint32_t { FORMULA_FIND_ONLY = 0x0001 };

class FormulaVariable {
 public:
  // A field starts unavailable, any other kind compute-required.
  FormulaVariable(uint16_t kind, const char* name, uint16_t nameLength);

  // Forgets what the variable held (only variables of `filter`'s kind unless it is 0): a
  // field becomes unavailable, any other kind compute-required; an open value stays.
  void ResetValue(uint16_t filter);
  void SetValue(std::unique_ptr<FormulaValue> value) { m_value = std::move(value); }

  uint16_t GetKind() const { return m_kind; }
  const CKRVString& GetName() const { return m_name; }
  FormulaValue& GetValue() const { return *m_value; }

 private:
  uint16_t m_kind;
  CKRVString m_name;
  std::unique_ptr<FormulaValue> m_value;
};

class FormulaEvalContext {
 public:
  // The variable of a name with the smallest kind of at least `kind` (the last made among
  // equal kinds). Unless finding only, a new variable is made when none matched or its kind
  // differs from a non-zero `kind` (a new name asked with kind 0 becomes a field). Always 0.
  KRVSTATUS FindOrAddEntry(uint16_t kind, const char* name, uint16_t nameLength, uint32_t flags,
                           FormulaVariable** out);
  // FindOrAddEntry for a variable already known to the context.
  FormulaVariable* Find(uint16_t kind, const CKRVString& name);
  void ResetValues(uint16_t filter);

  size_t GetCount() const { return m_variables.size(); }
  FormulaVariable* GetVariable(size_t index) const { return m_variables[index].get(); }

 private:
  std::vector<std::unique_ptr<FormulaVariable>> m_variables;
};

// Frees the context with all its variables; a null context is accepted. Always 0.
KRVSTATUS FreeFormulaEvalContext(FormulaEvalContext* context);

// Text constants of the formula language and the compile of the texts built.
#include "audit/FormulaText.h"

#include "core/messages/FrameworkMessageIds.h"
#include "rivov/formula.h"

// Quotes values for formula text and compiles the finished text; escaping keeps a quote inside a
// value from ending its constant early.
void AppendFormulaLiteral(std::string* formula, std::string_view text) {
  formula->push_back('"');
  for (char c : text) {
    if (c == '"' || c == '\\') formula->push_back('\\');
    formula->push_back(c);
  }
  formula->push_back('"');
}

void AppendListLiteral(std::string* list, std::string_view entry) {
  if (!list->empty()) list->push_back(':');
  AppendFormulaLiteral(list, entry);
}

KRVSTATUS CompileFormulaText(std::string_view text, CINAPMemoryHandle* formula, uint16_t* length) {
  // Checked before the cast to 16 bits below, where 65536 would turn into length 0.
  if (text.size() > FORMULA_VALUE_MAX_BYTES) return MSG_BAD_FORMULA;
  if (KRVSTATUS status = FormulaCompile(text.data(), static_cast<uint16_t>(text.size()), nullptr, 0, &formula->handle,
                                        length, nullptr, nullptr, nullptr))
    return status;
  // Set only after success, so a failed compile leaves nothing marked as owned.
  formula->owns = true;
  return 0;
}

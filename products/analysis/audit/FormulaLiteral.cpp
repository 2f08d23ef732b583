// Text constants of the formula language.
#include "audit/FormulaLiteral.h"

// Writes values as quoted constants: say"hi becomes "say\"hi", and list entries a and b become
// "a":"b".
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

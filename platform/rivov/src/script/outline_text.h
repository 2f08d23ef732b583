// The outline as a script front end answers it across the library boundary: one record
// a line, fields separated by tabs:
//   error LINE TEXT | class NAME | use NAME | declare NAME LIBRARY PARAMETERS |
//   sub|function|get|set NAME CLASS HEADERLINE | statement LINE CALL...
// A statement belongs to the procedure above it; an error record ends the outline.
#pragma once
#include <string>
#include <string_view>

#include "script/module_outline.h"

namespace rivov::script {

// A syntax error a front end reported.
struct SyntaxError {
  uint16_t line = 0;
  std::string text;
};

// The outline as text, and back; false for a record that does not parse.
std::string OutlineToText(const ModuleOutline& outline);
bool OutlineFromText(std::string_view text, ModuleOutline* outline, SyntaxError* error, bool* failed);

}  // namespace rivov::script

// The script front end's outline of one RivovScript module: the module parsed with the
// suite's grammar parser and answered as the platform's outline records (one a line, tab
// separated), or as one error record for the first syntax error.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The outline records of `source`, whose first line is numbered `firstLine`:
//   error LINE TEXT | class NAME | use NAME | declare NAME LIBRARY PARAMETERS |
//   sub|function|get|set NAME CLASS HEADERLINE | statement LINE CALL...
// A statement record belongs to the procedure record above it.
std::string ScriptOutlineText(std::string_view source, uint16_t firstLine);

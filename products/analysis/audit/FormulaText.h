// Formula texts the audit builds: values of analysis documents written in as text constants
// of the formula language, so that no value can change the formula around it, and the
// built text compiled.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/handles/INAPHandle.h"
#include "core/messages/MessageTable.h"

// Longest value one related-value call may put into a formula, and longest formula text, in bytes.
constexpr size_t FORMULA_VALUE_MAX_BYTES = 65535;

// Appends `text` in double quotes, each backslash and double quote byte behind a backslash
// (the formula compiler reads the escapes byte by byte).
void AppendFormulaLiteral(std::string* formula, std::string_view text);
// Appends `entry` as a further constant of a list: a ":" first unless the list is empty.
void AppendListLiteral(std::string* list, std::string_view entry);

// Compiles the text into `formula` (owned on success); MSG_BAD_FORMULA for a text longer
// than the bound, else the compiler's status.
KRVSTATUS CompileFormulaText(std::string_view text, CINAPMemoryHandle* formula, uint16_t* length);

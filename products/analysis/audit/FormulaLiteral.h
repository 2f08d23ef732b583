// Values of analysis documents written into a rule's formula as text constants of the
// formula language, so that no value can change the formula around it.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Longest value one related-value call may put into a formula, in bytes.
constexpr size_t FORMULA_VALUE_MAX_BYTES = 65535;

// Appends `text` in double quotes, each backslash and double quote byte behind a backslash
// (the formula compiler reads the escapes byte by byte).
void AppendFormulaLiteral(std::string* formula, std::string_view text);
// Appends `entry` as a further constant of a list: a ":" first unless the list is empty.
void AppendListLiteral(std::string* list, std::string_view entry);

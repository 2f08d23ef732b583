// The rows of the source pane: a procedure's source split into lines, its module header
// dropped, and the shift between line numbers of the profile and rows of the list.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The lines of `text` split at line feeds (a carriage return stays in its line; a text
// ending in a line feed gives an empty last line); a first line holding the module marker
// anywhere is dropped.
std::vector<std::string> SourceRows(const char* text);

// How many lines the profile's line numbers run ahead of the rows: statistics of line i go
// to row i - shift, and row r shows line r + shift.
int32_t SourceRowShift(int32_t startLine);

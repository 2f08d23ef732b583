// The rows of the source pane: a procedure's source split into lines, its module header
// dropped.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The lines of `text` split at line feeds (a carriage return stays in its line; a text
// ending in a line feed gives an empty last line); a first line holding the module marker
// anywhere is dropped.
std::vector<std::string> SourceRows(const char* text);

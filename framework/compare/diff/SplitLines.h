// Cutting a text into lines in place. The first line end decides the separator for the
// whole text: a carriage return when the first one is, else a line feed; line ends of the
// other kind at the start of a line are skipped.
#pragma once
#include <cstdint>
#include <vector>

// Replaces each separator of the NUL-terminated `text` with a NUL and puts the start of
// every line into `lines` (a text ending with a separator ends with an empty line);
// answers the number of lines. The lines stay in the caller's buffer.
int32_t SplitLines(char* text, std::vector<char*>& lines);

// The line-end mode the replace editor takes for a text: the kind of line end the text
// uses most, so that lines typed into it end as the text's own do.
#pragma once
#include <cstddef>

// At most this many characters are examined.
constexpr size_t END_OF_LINE_SCAN_LIMIT = 1000000;

// The mode (the editor's CR LF, CR and LF modes) for `text`; `current` when no kind
// outnumbers the others (a text without line ends among them).
int ChooseEndOfLineMode(const char16_t* text, size_t length, int current);

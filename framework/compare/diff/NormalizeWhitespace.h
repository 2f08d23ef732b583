// White space in compared lines: mode 1 removes it at both ends, mode 2 also makes each
// inner run of it one blank. White space is judged character by character in LMBCS.
#pragma once
#include <cstddef>
#include <string>

#include "core/string/KRVString.h"

// Rewrites the text in place; mode 0 (and any unknown mode) leaves it.
void NormalizeWhitespace(CKRVString& text, int mode);

// Appends the normalised form of `length` bytes of text to `out`.
void AppendNormalizedText(const char* text, size_t length, int mode, std::string& out);

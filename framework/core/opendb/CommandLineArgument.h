// The argument in a product's command line (as a launcher hands it over): a path quoted
// because it holds blanks, or given in quotes by a desktop or a script, is taken from
// between its quotes; an unquoted line is the argument whole.
#pragma once
#include "core/string/KRVString.h"

// The argument of `commandLine` (UTF-16, null for none) in LMBCS: the text between a
// leading double quote and the next one (all after the quote when there is no second one;
// what follows the closing quote is not part of it), else the whole line.
CKRVString CommandLineArgument(const char16_t* commandLine);

// The RivovScript keywords the script lexer colours: the lines of the library's string
// resources, lower-cased with the platform's translation, read once per process.
#pragma once
#include <string>
#include <unordered_set>

// The string resources that hold the keywords, one keyword a line.
enum : unsigned { SCRIPT_KEYWORDS_FIRST_STRING = 256, SCRIPT_KEYWORDS_LAST_STRING = 260 };

// The set, filled on the first call.
const std::unordered_set<std::string>& ScriptKeywords();

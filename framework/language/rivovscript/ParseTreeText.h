// Parse trees as one line of text, for diagnostics and tests: a rule node is its rule name
// with its children in parentheses; a token leaf is its token name, followed by ":" and
// its source text for names, labels and literals.
#pragma once
#include <cstdint>
#include <string>

#include "language/rivovscript/ParseNode.h"

// The rule's name ("Statement"), or "" for an id no rule has.
const char* RuleName(int32_t ruleId);

// The tree under `node` (the node included), token texts cut from `sourceText`.
std::string FormatParseTree(const ParseNode* node, const char* sourceText);

// The RivovScript token vocabulary: id to name, and the ids the lexer's keyword table holds.
// Ids and names come from grammar/tokens.table; stored chunk texts depend on both.
#pragma once
#include <cstdint>
#include <span>

#include "core/string/KRVString.h"
#include "language/rivovscript/RivovScriptTokenIds.h"

// The name of a token id ("BIN$", "%INCLUDE"); empty for 0, 19, 360 and any other value
// outside the vocabulary.
CKRVString TokenNameText(int32_t id);
// The same name without a copy: a static text, "" where TokenNameText is empty.
const char* TokenName(int32_t id);

// The ids whose names the lexer recognises as keywords, in id order.
std::span<const int32_t> KeywordTokenIds();

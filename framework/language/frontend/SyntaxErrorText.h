// The sentence the script's author reads when the front end cannot take a module: what
// was expected after which part of the statement and what was found instead, or what else
// stopped the parse. The line is the caller's to add.
#pragma once
#include <string>
#include <string_view>

#include "language/rivovscript/LexerToken.h"
#include "language/rivovscript/ParseException.h"

// `tokens` are those the parser read (none when the lexer failed), `script` their text.
std::string SyntaxErrorText(const CParseException& error, const LexerTokenList& tokens, std::string_view script);

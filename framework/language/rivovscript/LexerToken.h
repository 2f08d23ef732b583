// LexerToken: one RivovScript token as the lexer made it, with its place in the source text.
// The lexer hands out the tokens as a list of values that its receiver owns.
#pragma once
#include <cstdint>
#include <vector>

struct LexerToken {
  int32_t id;        // token id (TokenId)
  int32_t start;     // byte offset of the first byte in the lexed text
  int32_t end;       // byte offset just past the last byte (a string keeps its delimiters)
  uint8_t isKeyword; // 1 when found through the keyword table, kept when a fix-up renames it
  int32_t line;      // line number, from 1
};

using LexerTokenList = std::vector<LexerToken>;

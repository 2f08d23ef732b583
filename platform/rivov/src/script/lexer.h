// The lexer of RivovScript source: words (keywords and names, with their type suffix),
// numbers, strings in their three quotings, operators, and the ends of statements, each
// with the source line it stands on. Comments, %REM blocks and line continuations are
// taken out here.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rivov::script {

enum class TokenKind : uint8_t { kWord, kInteger, kFloat, kString, kSymbol, kEndOfStatement, kEnd };

struct Token {
  TokenKind kind = TokenKind::kEnd;
  std::string text;     // a word as written; a string's content; a symbol such as "<="
  std::string upper;    // a word in upper case, without its type suffix
  char suffix = 0;      // a word's or number's type suffix: $ % & ! # @, or 0
  int64_t integer = 0;  // the value of an integer
  double real = 0;      // the value of a float
  uint16_t line = 0;
  bool lineEnd = false;  // an end of statement that ends its line
  bool colon = false;    // an end of statement written as ":"
};

// A lexical error: the line and what is wrong there.
struct LexError {
  uint16_t line = 0;
  std::string text;
};

// Tokens of `source` whose first line is `firstLine`; false with `*error` on a string
// or %REM block left open or a character the language does not have.
bool Tokenize(std::string_view source, uint16_t firstLine, std::vector<Token>* tokens, LexError* error);

}  // namespace rivov::script

// Reads a resource script into logical lines of tokens: comments dropped, lines that end
// in "," or "|" (or continue with "|") joined, preprocessor lines kept whole.
#pragma once
#include <string>
#include <vector>

namespace wrc {

enum class TokenKind { Word, String, Punct };

struct Token {
  TokenKind kind;
  std::string text;  // a string's decoded UTF-8 content
};

struct Line {
  int number;                 // first physical line
  std::string directive;      // "#include ..." lines, passed to the generated file
  std::vector<Token> tokens;
};

// Throws std::runtime_error("line N: ...") on a malformed script.
std::vector<Line> ReadScript(const std::string& text);

}  // namespace wrc

// Splits formula text into tokens: constants, names, @functions, [keywords], operators
// and the "@@NAME@@" / "@@n@@" escapes that name a keyword or an operation by number.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "rivov/types.h"

namespace rivov::formula {

enum class TokenKind {
  kEnd,
  kNumber,     // `number`
  kText,       // `text`: the constant's bytes, escapes resolved
  kName,       // field or temporary name in `text`
  kFunction,   // `code`: operation number; `text`: "@If" for the conditional
  kKeyword,    // [Keyword]: `code`
  kTime,       // [time]: `text` holds the 8 time bytes
  kStatement,  // SELECT, FIELD, ENVIRONMENT, REM: `text` upper-cased
  kOperator,   // `text`: = != < > <= >= + - * / & | ! :
  kAssign,     // :=
  kSemicolon,
  kOpen,
  kClose,
};

struct Token {
  TokenKind kind = TokenKind::kEnd;
  std::string text;
  double number = 0;
  uint32_t code = 0;
  uint16_t offset = 0;  // of the token in the source
  uint16_t length = 0;
};

class FormulaLexer {
 public:
  explicit FormulaLexer(std::string_view source) : source_(source) {}
  // The next token; on failure a status and `token` marks the bad bytes.
  STATUS Next(Token* token);

 private:
  STATUS ReadNumber(Token* token);
  STATUS ReadQuoted(Token* token, char close, bool escapes);
  STATUS ReadBracket(Token* token);
  STATUS ReadEscape(Token* token);
  void ReadWord(Token* token);
  void ReadOperator(Token* token);

  std::string_view source_;
  size_t at_ = 0;
};

bool IsNameByte(uint8_t c);

}  // namespace rivov::formula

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
  kKeyword,    // [Keyword]: `code`; a keyword the table lacks has `text`, its name as written
  kTime,       // [time] or [time - time]: `text` holds the 8 or 16 time bytes
  kStatement,  // SELECT, FIELD, ENVIRONMENT, DEFAULT, REM: `text` upper-cased
  kOperator,   // `text`: = != < > <= >= + - * / & | ! : and the permuted *= *!= ... */
  kSubscriptOpen,  // "[" written right after a name
  kSubscriptClose, // "]"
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
  STATUS ReadTimes(std::string_view inside, Token* token);
  STATUS ReadEscape(Token* token);
  void ReadWord(Token* token);
  void ReadOperator(Token* token);

  std::string_view source_;
  size_t at_ = 0;
  TokenKind last_kind_ = TokenKind::kEnd;  // of the token before, to tell "name[" apart
  size_t last_end_ = 0;
};

bool IsNameByte(uint8_t c);
// Whether `name` reads back from "[name]" as a keyword the table lacks: name bytes, not
// starting with a digit.
bool IsKeywordText(std::string_view name);
// Whether `name` reads back as a field or temporary name: as above, and no statement word.
bool IsNameText(std::string_view name);
// Operations the "@@n@@" escape may name: any but the constants and the control items.
bool IsNameableOperation(uint32_t code);

}  // namespace rivov::formula

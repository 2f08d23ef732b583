// Tokens of formula text.
#include "formula/formula_lexer.h"

#include <charconv>
#include <cstring>

#include "formula/formula_names.h"
#include "rivov/formula.h"
#include "rivov/time.h"

namespace rivov::formula {

namespace {

constexpr std::string_view kStatementWords[] = {"SELECT", "FIELD", "ENVIRONMENT", "REM"};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

const std::string_view* FindStatementWord(std::string_view word) {
  for (const auto& statement : kStatementWords)
    if (SameName(statement, word)) return &statement;
  return nullptr;
}

// Operations the "@@n@@" escape may name: any but the control items and the constants.
bool IsNameableOperation(uint32_t code) {
  return code >= 32 && code <= 0xFFFF && code != FORMULA_OP_JUMP && code != FORMULA_OP_BRANCH &&
         code != FORMULA_OP_JOIN && code != FORMULA_OP_EXTENDED;
}

}  // namespace

bool IsNameByte(uint8_t c) {
  // LMBCS group bytes (below 0x20) and high bytes belong to the characters of a name.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         c == '_' || c == '$' || c >= 0x80 || (c > 0 && c < 0x20 && !IsSpace(static_cast<char>(c)));
}

STATUS FormulaLexer::Next(Token* token) {
  while (at_ < source_.size() && IsSpace(source_[at_])) ++at_;
  *token = Token{};
  token->offset = static_cast<uint16_t>(at_);
  if (at_ >= source_.size()) return NOERROR;
  const char c = source_[at_];
  STATUS status = NOERROR;
  if (IsDigit(c) || (c == '.' && at_ + 1 < source_.size() && IsDigit(source_[at_ + 1]))) {
    status = ReadNumber(token);
  } else if (c == '"') {
    status = ReadQuoted(token, '"', true);
  } else if (c == '\'') {
    status = ReadQuoted(token, '\'', false);
  } else if (c == '{') {
    status = ReadQuoted(token, '}', false);
  } else if (c == '[') {
    status = ReadBracket(token);
  } else if (c == '@' && source_.substr(at_, 2) == "@@") {
    status = ReadEscape(token);
  } else if (c == '@' || IsNameByte(static_cast<uint8_t>(c))) {
    ReadWord(token);
    if (token->kind == TokenKind::kFunction && token->code == 0 && token->text != "@If")
      status = STATUS_FORMULA_UNKNOWN_FUNCTION;
  } else {
    ReadOperator(token);
    if (token->kind == TokenKind::kEnd) {
      ++at_;
      status = STATUS_FORMULA_UNEXPECTED_TOKEN;
    }
  }
  token->length = static_cast<uint16_t>(at_ - token->offset);
  return status;
}

STATUS FormulaLexer::ReadNumber(Token* token) {
  size_t end = at_;
  while (end < source_.size() && (IsDigit(source_[end]) || source_[end] == '.')) ++end;
  if (end < source_.size() && (source_[end] == 'e' || source_[end] == 'E')) {
    size_t exponent = end + 1;
    if (exponent < source_.size() && (source_[exponent] == '+' || source_[exponent] == '-'))
      ++exponent;
    if (exponent < source_.size() && IsDigit(source_[exponent])) {
      end = exponent;
      while (end < source_.size() && IsDigit(source_[end])) ++end;
    }
  }
  const char* first = source_.data() + at_;
  const char* last = source_.data() + end;
  auto [stop, error] = std::from_chars(first, last, token->number);
  token->kind = TokenKind::kNumber;
  at_ = end;
  return error == std::errc() && stop == last ? NOERROR : STATUS_FORMULA_UNEXPECTED_TOKEN;
}

STATUS FormulaLexer::ReadQuoted(Token* token, char close, bool escapes) {
  token->kind = TokenKind::kText;
  size_t at = at_ + 1;
  while (at < source_.size() && source_[at] != close) {
    if (escapes && source_[at] == '\\' && at + 1 < source_.size()) ++at;
    token->text += source_[at++];
  }
  if (at >= source_.size()) {
    at_ = source_.size();
    return STATUS_FORMULA_UNCLOSED_TEXT;
  }
  at_ = at + 1;
  return token->text.size() > 0xFFFF ? STATUS_FORMULA_TOO_LONG : NOERROR;
}

STATUS FormulaLexer::ReadBracket(Token* token) {
  const size_t close = source_.find(']', at_);
  if (close == std::string_view::npos) {
    at_ = source_.size();
    return STATUS_FORMULA_UNCLOSED_TEXT;
  }
  std::string_view inside = source_.substr(at_ + 1, close - at_ - 1);
  at_ = close + 1;
  while (!inside.empty() && IsSpace(inside.front())) inside.remove_prefix(1);
  while (!inside.empty() && IsSpace(inside.back())) inside.remove_suffix(1);
  if (!inside.empty() && inside.front() == '#') {  // a keyword by number
    token->kind = TokenKind::kKeyword;
    auto [stop, error] = std::from_chars(inside.data() + 1, inside.data() + inside.size(),
                                         token->code);
    return error == std::errc() && stop == inside.data() + inside.size()
               ? NOERROR
               : STATUS_FORMULA_UNKNOWN_KEYWORD;
  }
  if (!inside.empty() && !IsDigit(inside.front())) {
    token->kind = TokenKind::kKeyword;
    const KeywordName* keyword = FindKeyword(inside);
    if (keyword == nullptr) return STATUS_FORMULA_UNKNOWN_KEYWORD;
    token->code = keyword->code;
    return NOERROR;
  }
  TIMEDATE time;
  const STATUS status =
      TextToTime(nullptr, nullptr, inside.data(), static_cast<uint16_t>(inside.size()), &time);
  if (status != NOERROR) return status;
  token->kind = TokenKind::kTime;
  token->text.assign(reinterpret_cast<const char*>(&time), sizeof time);
  return NOERROR;
}

STATUS FormulaLexer::ReadEscape(Token* token) {
  const size_t close = source_.find("@@", at_ + 2);
  if (close == std::string_view::npos) {
    at_ = source_.size();
    return STATUS_FORMULA_UNKNOWN_KEYWORD;
  }
  const std::string_view inside = source_.substr(at_ + 2, close - at_ - 2);
  at_ = close + 2;
  uint32_t code = 0;
  auto [stop, error] = std::from_chars(inside.data(), inside.data() + inside.size(), code);
  if (!inside.empty() && error == std::errc() && stop == inside.data() + inside.size()) {
    token->kind = TokenKind::kFunction;
    token->code = code;
    return IsNameableOperation(code) ? NOERROR : STATUS_FORMULA_UNKNOWN_KEYWORD;
  }
  if (const auto* statement = FindStatementWord(inside)) {
    token->kind = TokenKind::kStatement;
    token->text = *statement;
    return NOERROR;
  }
  const FunctionName* function = FindFunction("@" + std::string(inside));
  if (function == nullptr) return STATUS_FORMULA_UNKNOWN_KEYWORD;
  token->kind = TokenKind::kFunction;
  token->code = function->code;
  return NOERROR;
}

void FormulaLexer::ReadWord(Token* token) {
  size_t end = at_ + (source_[at_] == '@' ? 1 : 0);
  while (end < source_.size() && IsNameByte(static_cast<uint8_t>(source_[end]))) ++end;
  const std::string_view word = source_.substr(at_, end - at_);
  at_ = end;
  if (word.front() == '@') {
    token->kind = TokenKind::kFunction;
    if (SameName(word, "@If")) {
      token->text = "@If";
    } else if (const FunctionName* function = FindFunction(word)) {
      token->code = function->code;
    }
    return;
  }
  if (const auto* statement = FindStatementWord(word)) {
    token->kind = TokenKind::kStatement;
    token->text = *statement;
    return;
  }
  token->kind = TokenKind::kName;
  token->text = word;
}

void FormulaLexer::ReadOperator(Token* token) {
  static constexpr std::string_view kTwoChar[] = {":=", "!=", "<=", ">=", "<>"};
  const std::string_view rest = source_.substr(at_);
  for (std::string_view op : kTwoChar) {
    if (rest.substr(0, 2) == op) {
      at_ += 2;
      token->kind = op == ":=" ? TokenKind::kAssign : TokenKind::kOperator;
      token->text = op == "<>" ? "!=" : std::string(op);
      return;
    }
  }
  const char c = rest.front();
  ++at_;
  switch (c) {
    case ';': token->kind = TokenKind::kSemicolon; return;
    case '(': token->kind = TokenKind::kOpen; return;
    case ')': token->kind = TokenKind::kClose; return;
    default: break;
  }
  if (c != '\0' && std::strchr("=<>+-*/&|!:", c) != nullptr) {
    token->kind = TokenKind::kOperator;
    token->text = std::string(1, c);
    return;
  }
  --at_;
}

}  // namespace rivov::formula

// Tokens of formula text.
#include "formula/formula_lexer.h"

#include <charconv>
#include <cstring>

#include "formula/formula_names.h"
#include "rivov/formula.h"
#include "rivov/time.h"

namespace rivov::formula {

namespace {

// Turns formula text into tokens, one for each call of FormulaLexer::Next. Next skips white space,
// picks a Read method by the first byte or two, and that method fills the token and moves at_ past
// the bytes it used. The kind and end of the previous token are kept too, because "[" has another
// meaning right after a name. Function and keyword names are looked up here, so their tokens carry
// codes.
constexpr std::string_view kStatementWords[] = {"SELECT", "FIELD", "ENVIRONMENT", "DEFAULT", "REM"};

// Operators of more than one character, longest first: the permuted forms, then the rest.
// "<>" is another spelling of "!=".
struct Spelling {
  std::string_view written;
  std::string_view canonical;
};
// The first prefix that fits wins, so "*<=" has to stand before "*<"; otherwise it would be read
// as "*<" and then "=".
constexpr Spelling kLongOperators[] = {
    {"*!=", "*!="}, {"*<>", "*!="}, {"*<=", "*<="}, {"*>=", "*>="}, {"*=", "*="},
    {"*<", "*<"},   {"*>", "*>"},   {"*+", "*+"},   {"*-", "*-"},   {"**", "**"},
    {"*/", "*/"},   {"!=", "!="},   {"<>", "!="},   {"<=", "<="},   {">=", ">="},
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

const std::string_view* FindStatementWord(std::string_view word) {
  for (const auto& statement : kStatementWords)
    if (SameName(statement, word)) return &statement;
  return nullptr;
}


}  // namespace

bool IsNameByte(uint8_t c) {
  // LMBCS group bytes (below 0x20) and high bytes belong to the characters of a name.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         c == '_' || c == '$' || c >= 0x80 || (c > 0 && c < 0x20 && !IsSpace(static_cast<char>(c)));
}

// Operators below 32 need operands, which the compiler checks.
bool IsNameableOperation(uint32_t code) {
  // Token codes are 32 bits wide but a code item stores its operation in 16, hence the upper
  // bound.
  return code > FORMULA_ITEM_TIME_RANGE && code <= 0xFFFF && code != FORMULA_OP_JUMP && code != FORMULA_OP_BRANCH &&
         code != FORMULA_OP_JOIN && code != FORMULA_OP_EXTENDED;
}

bool IsKeywordText(std::string_view name) {
  if (name.empty() || IsDigit(name.front())) return false;
  for (char c : name)
    if (!IsNameByte(static_cast<uint8_t>(c))) return false;
  return true;
}

bool IsNameText(std::string_view name) {
  return IsKeywordText(name) && FindStatementWord(name) == nullptr;
}

// A failed call still steps past the bad bytes, and its token may have kind kEnd, so callers must
// look at the status before the kind.
STATUS FormulaLexer::Next(Token* token) {
  while (at_ < source_.size() && IsSpace(source_[at_])) ++at_;
  *token = Token{};
  token->offset = static_cast<uint16_t>(at_);
  if (at_ >= source_.size()) return NOERROR;
  const char c = source_[at_];
  // "name[" opens a subscript; "[" anywhere else opens a keyword or a time.
  const bool subscript = c == '[' && last_kind_ == TokenKind::kName && last_end_ == at_;
  STATUS status = NOERROR;
  // In "list[1]" the name ends at 4 and the "[" is at 4, so it is a subscript; in "list [1]" the
  // "[" is at 5 and goes to ReadBracket.
  if (subscript) {
    token->kind = TokenKind::kSubscriptOpen;
    ++at_;
  } else if (IsDigit(c) || (c == '.' && at_ + 1 < source_.size() && IsDigit(source_[at_ + 1]))) {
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
    // Tested before the single "@", since ReadWord would stop at the second "@" and see a function
    // without a name.
    status = ReadEscape(token);
  } else if (c == '@' || IsNameByte(static_cast<uint8_t>(c))) {
    ReadWord(token);
    // ReadWord returns no status: a function the vocabulary lacks shows as code 0, and "@If" is
    // let through because it has text instead of a code.
    if (token->kind == TokenKind::kFunction && token->code == 0 && token->text != "@If")
      status = STATUS_FORMULA_UNKNOWN_FUNCTION;
  } else {
    ReadOperator(token);
    // ReadOperator left at_ alone, so the byte is stepped over here; the token then covers it and
    // the next call can go on.
    if (token->kind == TokenKind::kEnd) {
      ++at_;
      status = STATUS_FORMULA_UNEXPECTED_TOKEN;
    }
  }
  token->length = static_cast<uint16_t>(at_ - token->offset);
  last_kind_ = token->kind;
  last_end_ = at_;
  return status;
}

// Takes the longest run that looks like a number, then lets from_chars judge it. "1.2.3" is taken
// whole, from_chars stops after "1.2", and the token fails with all 5 bytes marked.
STATUS FormulaLexer::ReadNumber(Token* token) {
  size_t end = at_;
  while (end < source_.size() && (IsDigit(source_[end]) || source_[end] == '.')) ++end;
  if (end < source_.size() && (source_[end] == 'e' || source_[end] == 'E')) {
    size_t exponent = end + 1;
    if (exponent < source_.size() && (source_[exponent] == '+' || source_[exponent] == '-'))
      ++exponent;
    // The "e" belongs to the number only when a digit follows: "2e5" is one token, while "2ex"
    // gives the number 2 and then the name "ex".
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
    // A backslash as the very last byte is kept as text; skipping it would read past the end of
    // the source.
    if (escapes && source_[at] == '\\' && at + 1 < source_.size()) ++at;
    token->text += source_[at++];
  }
  if (at >= source_.size()) {
    at_ = source_.size();
    return STATUS_FORMULA_UNCLOSED_TEXT;
  }
  at_ = at + 1;
  // A text constant stores its length in 16 bits; the limit counts the bytes after escapes are
  // resolved.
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
  token->kind = TokenKind::kKeyword;
  if (!inside.empty() && inside.front() == '#') {  // a keyword by number
    // The whole rest must be digits: "#12" gives code 12, while "#", "#-1" and "#12x" fail. The
    // code is not looked up in the table.
    auto [stop, error] = std::from_chars(inside.data() + 1, inside.data() + inside.size(),
                                         token->code);
    return error == std::errc() && stop == inside.data() + inside.size()
               ? NOERROR
               : STATUS_FORMULA_UNKNOWN_KEYWORD;
  }
  // A bracket that starts with a digit or a dash is not tried as a keyword but goes on to
  // ReadTimes, as does an empty one.
  if (!inside.empty() && !IsDigit(inside.front()) && inside.front() != '-') {
    if (const KeywordName* keyword = FindKeyword(inside)) {
      token->code = keyword->code;
      return NOERROR;
    }
    // Only a command may take a keyword the table lacks; the compiler decides.
    if (!IsKeywordText(inside)) return STATUS_FORMULA_UNKNOWN_KEYWORD;
    token->text = inside;
    return NOERROR;
  }
  return ReadTimes(inside, token);
}

// "[time]", or a range "[time - time]" whose dash has a space on each side (a date's own
// dashes have none). Dates are ISO or in the machine's configured order.
STATUS FormulaLexer::ReadTimes(std::string_view inside, Token* token) {
  token->kind = TokenKind::kTime;
  INTLSETTINGS intl;
  IntlSettingsGet(&intl);
  TIMEDATE times[2];
  const STATUS whole =
      TextToTime(&intl, nullptr, inside.data(), static_cast<uint16_t>(inside.size()), &times[0]);
  if (whole == NOERROR) {
    // The length tells the two forms apart: 8 bytes for one time, 16 for a range.
    token->text.assign(reinterpret_cast<const char*>(times), sizeof times[0]);
    return NOERROR;
  }
  for (size_t dash = inside.find(" - "); dash != std::string_view::npos;
       dash = inside.find(" - ", dash + 1)) {
    const std::string_view first = inside.substr(0, dash), last = inside.substr(dash + 3);
    if (TextToTime(&intl, nullptr, first.data(), static_cast<uint16_t>(first.size()), &times[0]) == NOERROR &&
        TextToTime(&intl, nullptr, last.data(), static_cast<uint16_t>(last.size()), &times[1]) == NOERROR) {
      token->text.assign(reinterpret_cast<const char*>(times), sizeof times);
      return NOERROR;
    }
  }
  // Reports why the text as a whole was no time, not how the last split failed.
  return whole;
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
  // Only an inside made wholly of digits is an operation number; "12ab" goes on to the name
  // look-ups.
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
    // The fixed spelling matters: "@IF" becomes "@If", which Next compares exactly.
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

// Tries ":=", then the long operators, then single characters, so ":=" is not split into ":" and
// "=". When nothing fits, at_ and the kind kEnd are left as they were.
void FormulaLexer::ReadOperator(Token* token) {
  const std::string_view rest = source_.substr(at_);
  if (rest.starts_with(":=")) {
    at_ += 2;
    token->kind = TokenKind::kAssign;
    return;
  }
  // "a*-1" therefore reads as "a", "*-", "1"; with a space after the "*" it gives "*" and "-".
  for (const Spelling& op : kLongOperators) {
    if (rest.starts_with(op.written)) {
      at_ += op.written.size();
      token->kind = TokenKind::kOperator;
      token->text = op.canonical;
      return;
    }
  }
  const char c = rest.front();
  ++at_;
  switch (c) {
    case ';': token->kind = TokenKind::kSemicolon; return;
    case '(': token->kind = TokenKind::kOpen; return;
    case ')': token->kind = TokenKind::kClose; return;
    case ']': token->kind = TokenKind::kSubscriptClose; return;
    default: break;
  }
  // strchr also finds the closing zero of its string, so a zero byte has to be ruled out first.
  if (c != '\0' && std::strchr("=<>+-*/&|!:", c) != nullptr) {
    token->kind = TokenKind::kOperator;
    token->text = std::string(1, c);
    return;
  }
  --at_;
}

}  // namespace rivov::formula

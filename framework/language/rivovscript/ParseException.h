// CParseException: what the RivovScript lexer and grammar parser throw on a script they
// cannot take; callers catch it at the entry point and read its message. The thrower
// also says what kind of failure it is and where: the index of the token it stopped at
// and that token's line (from 1), or -1 and 0 where it knows none; of a syntax error,
// also what it expected there.
#pragma once
#include <cstdint>

#include "core/string/KRVString.h"
#include "language/rivovscript/TokenSet.h"

enum class ParseErrorKind : uint8_t {
  kInternal,        // no text, a tree the rules left corrupt
  kSyntax,          // tokens the grammar does not take
  kNestedTooDeeply, // rules open past the parser's bound
  kMeCalled,        // a statement that calls Me
  kOutOfMemory,
};

class CParseException {
 public:
  CParseException() = default;
  explicit CParseException(const CKRVString& message) : m_message(message) {}
  CParseException(ParseErrorKind kind, const CKRVString& message, int32_t tokenIndex, int32_t line,
                  const TokenSet& expected = {})
      : m_message(message), m_kind(kind), m_tokenIndex(tokenIndex), m_line(line), m_expected(expected) {}
  CParseException(const CParseException& other) = default;
  virtual ~CParseException() = default;

  const CKRVString& GetMessage() const { return m_message; }
  ParseErrorKind Kind() const { return m_kind; }
  int32_t TokenIndex() const { return m_tokenIndex; }
  int32_t Line() const { return m_line; }
  // Of a syntax error: the tokens the grammar tried at the token it stopped at.
  const TokenSet& Expected() const { return m_expected; }

 private:
  CKRVString m_message;
  ParseErrorKind m_kind = ParseErrorKind::kInternal;
  int32_t m_tokenIndex = -1;
  int32_t m_line = 0;
  TokenSet m_expected;
};

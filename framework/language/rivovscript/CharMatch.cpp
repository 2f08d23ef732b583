// The lexer's character-class matchers.
#include "language/rivovscript/CharMatch.h"

#include "language/rivovscript/Lexer.h"

// The loop ends only when a match fails, so each successful Match must move the position on. On
// "12a" CIntMatch takes two digits and stops at the "a".
bool CMatch::MatchRun(CLexer& lexer) const {
  if (!Match(lexer)) return false;
  while (Match(lexer)) {
  }
  return true;
}

bool CMatch::MatchByte(CLexer& lexer, bool (*accepts)(char)) {
  // The bounds test comes first, so no byte is read at the end.
  if (lexer.m_position >= lexer.m_length || !accepts(lexer.m_text[lexer.m_position])) return false;
  lexer.Advance();
  return true;
}

bool CIntMatch::Match(CLexer& lexer) const {
  return MatchByte(lexer, [](char c) { return c >= '0' && c <= '9'; });
}

bool CHexDigitMatch::Match(CLexer& lexer) const {
  return MatchByte(lexer, [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  });
}

bool COctalDigitMatch::Match(CLexer& lexer) const {
  return MatchByte(lexer, [](char c) { return c >= '0' && c <= '7'; });
}

bool CBinaryDigitMatch::Match(CLexer& lexer) const {
  return MatchByte(lexer, [](char c) { return c == '0' || c == '1'; });
}

bool StringCharacterMatch::Match(CLexer& lexer) const {
  const int32_t at = lexer.m_position;
  if (at >= lexer.m_length) return false;
  if (lexer.m_text[at] != m_delimiter) {
    lexer.Advance();
    return true;
  }
  // With a double quote as delimiter, a""b" gives three matches (a, the pair, b); the last quote
  // stands alone and is left untaken.
  if (at + 1 < lexer.m_length && lexer.m_text[at + 1] == m_delimiter) {
    lexer.Advance();
    lexer.Advance();
    return true;
  }
  return false;
}

// Left to the lexer because its m_suffixSeen decides whether an underscore may follow.
bool CIdentifierMatch::Match(CLexer& lexer) const { return lexer.ScanIdentifierChar(); }

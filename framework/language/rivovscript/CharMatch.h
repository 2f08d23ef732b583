// Character-class matchers of the RivovScript lexer: each takes one character of its class
// at the lexer's position. The lexer runs one for a run of one or more characters.
#pragma once
#include <cstdint>

class CLexer;

class CMatch {
 public:
  virtual ~CMatch() = default;
  // Takes the character at the lexer's position when it is of this class; false (and no
  // change) otherwise, also at the end of the text.
  virtual bool Match(CLexer& lexer) const = 0;

  // One match, then as many more as there are; false when the first fails.
  bool MatchRun(CLexer& lexer) const;

 protected:
  // Single-byte classes: takes the byte when `accepts` says so.
  static bool MatchByte(CLexer& lexer, bool (*accepts)(char));
};

class CIntMatch : public CMatch {
 public:
  bool Match(CLexer& lexer) const override;
};

class CHexDigitMatch : public CMatch {
 public:
  bool Match(CLexer& lexer) const override;
};

class COctalDigitMatch : public CMatch {
 public:
  bool Match(CLexer& lexer) const override;
};

class CBinaryDigitMatch : public CMatch {
 public:
  bool Match(CLexer& lexer) const override;
};

// A character of a string closed by `delimiter`; a doubled delimiter is one character.
class StringCharacterMatch : public CMatch {
 public:
  explicit StringCharacterMatch(char delimiter) : m_delimiter(delimiter) {}
  bool Match(CLexer& lexer) const override;

 private:
  char m_delimiter;
};

// One further character of an identifier.
class CIdentifierMatch : public CMatch {
 public:
  bool Match(CLexer& lexer) const override;
};

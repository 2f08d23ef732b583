// CKRVTokenizer: walks a text token by token, tokens being the pieces between occurrences
// of a separator string. Unlike the comma lists, two separators in a row give an empty
// token; a separator at the very end gives none.
#pragma once
#include <cstdint>

#include "core/string/KRVString.h"

class CKRVTokenizer {
 public:
  CKRVTokenizer(const CKRVString& text, const CKRVString& separator);
  CKRVTokenizer(const CKRVTokenizer&) = delete;
  CKRVTokenizer& operator=(const CKRVTokenizer&) = delete;

  // The next token; empty at the end or with an empty separator.
  CKRVString Next();
  // The number of tokens from the start of the text; the position does not move.
  int32_t Count();

 private:
  CKRVString m_text;
  CKRVString m_separator;
  const char* m_current;
  const char* m_end;  // the text's terminating NUL
};

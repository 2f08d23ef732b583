// CParseException: what the RivovScript lexer and grammar parser throw on a script they
// cannot take; callers catch it at the entry point and read its message.
#pragma once
#include "core/string/KRVString.h"

class CParseException {
 public:
  CParseException() = default;
  explicit CParseException(const CKRVString& message) : m_message(message) {}
  CParseException(const CParseException& other) = default;
  virtual ~CParseException() = default;

  const CKRVString& GetMessage() const { return m_message; }

 private:
  CKRVString m_message;
};

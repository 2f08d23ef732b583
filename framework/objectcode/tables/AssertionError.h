// CAssertionError: thrown by the object-code tables when a stored offset breaks the
// table's layout; caught where one entry is read, so one bad entry never ends a walk.
#pragma once
#include "core/string/KRVString.h"

class CAssertionError {
 public:
  explicit CAssertionError(CKRVString message) : m_message(std::move(message)) {}
  const CKRVString& GetMessage() const { return m_message; }

 private:
  CKRVString m_message;
};

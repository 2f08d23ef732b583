// CIllegalArgumentException: thrown while byte code is decoded or annotated when a byte,
// an operand or a jump target does not fit; the message says what and where. The
// disassembly of a procedure catches it and skips the procedure.
#pragma once
#include <utility>

#include "core/string/KRVString.h"

class CIllegalArgumentException {
 public:
  explicit CIllegalArgumentException(CKRVString message) : m_message(std::move(message)) {}
  // The message formatted as printf does.
  [[gnu::format(printf, 1, 2)]] static CIllegalArgumentException Formatted(const char* format, ...);

  const CKRVString& GetMessage() const { return m_message; }

 private:
  CKRVString m_message;
};

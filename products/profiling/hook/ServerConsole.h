// CServerConsole: the server hook's lines on the server console. Its tracing lines and
// error reports appear only with [Samrel] "ProfileDebug_EnableServerLogging" above 0.
#pragma once
#include <cstdarg>
#include <cstdint>

#include "rivov/types.h"

class CServerConsole {
 public:
  CServerConsole();
  bool Logging() const { return m_logging; }
  // A line (printf format), always; a tracing line, written only with logging on.
  void Write(const char* format, ...) const __attribute__((format(printf, 2, 3)));
  void Trace(const char* format, ...) const __attribute__((format(printf, 2, 3)));
  // With logging on and a status that is not 0 nor the already-shown 582: "SAMREL: error:
  // 0x%.4X. " and message `messageId` formatted with `argument`.
  void Error(STATUS status, uint32_t messageId, const char* argument) const;

 private:
  static void WriteV(const char* format, va_list arguments);
  bool m_logging;
};

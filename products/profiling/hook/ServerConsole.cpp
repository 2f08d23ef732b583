// The server console lines of the hook.
#include "hook/ServerConsole.h"

#include <cstdio>

#include "core/messages/MessageText.h"
#include "core/settings/SuiteSettings.h"
#include "rivov/runtime.h"

namespace {

// The setting that turns the lines on, the error line's form, and the status never reported
// (its refusal was shown already) with the bits the comparison ignores.
constexpr char kSamrelSection[] = "Samrel";
constexpr char kLoggingKey[] = "ProfileDebug_EnableServerLogging";
constexpr char kErrorFormat[] = "SAMREL: error: 0x%.4X. %s";
constexpr STATUS STATUS_ALREADY_SHOWN = 582;
constexpr STATUS STATUS_REPORT_BITS = 0xC000;
constexpr size_t kLineBytes = 4096;

}  // namespace

CServerConsole::CServerConsole() : m_logging(ReadIniInt(kSamrelSection, kLoggingKey) > 0) {}

void CServerConsole::WriteV(const char* format, va_list arguments) {
  char line[kLineBytes];
  std::vsnprintf(line, sizeof line, format, arguments);
  ConsoleLogLine(line);
}

void CServerConsole::Write(const char* format, ...) const {
  va_list arguments;
  va_start(arguments, format);
  WriteV(format, arguments);
  va_end(arguments);
}

void CServerConsole::Trace(const char* format, ...) const {
  if (!m_logging) return;
  va_list arguments;
  va_start(arguments, format);
  WriteV(format, arguments);
  va_end(arguments);
}

void CServerConsole::Error(STATUS status, uint32_t messageId, const char* argument) const {
  if (!m_logging || status == NOERROR || (status & ~STATUS_REPORT_BITS) == STATUS_ALREADY_SHOWN) return;
  CKRVString message;
  FormatMessageString(messageId, &message, argument);
  Trace(kErrorFormat, status, message.GetText());
}

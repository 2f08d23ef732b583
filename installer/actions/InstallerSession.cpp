/*
 * Carries property texts and messages between the custom actions and the installer. Log lines and
 * user questions share one route, a one-field record passed to MsiProcessMessage.
 */
#include "InstallerSession.h"

#include <string>

namespace instova {

namespace {

// Log lines are cut to the formatting buffer of the installer's log calls.
constexpr size_t kLogLineLimit = 2048;

}  // namespace

std::optional<std::u16string> ReadProperty(MSIHANDLE install, const char16_t* name) {
  char16_t buffer[kPropertyBuffer] = {};
  DWORD length = kPropertyBuffer;
  // A text that does not fit gives nothing, so callers never act on a cut path or command line.
  if (MsiGetPropertyW(install, name, buffer, &length) != ERROR_SUCCESS || length >= kPropertyBuffer) return std::nullopt;
  return std::u16string(buffer, length);
}

void WriteProperty(MSIHANDLE install, const char16_t* name, std::u16string_view value) {
  MsiSetPropertyW(install, name, std::u16string(value).c_str());
}

int ShowInstallerMessage(MSIHANDLE install, DWORD type, std::u16string_view text) {
  const MSIHANDLE record = MsiCreateRecord(1);
  // 0 differs from kAnswerYes, so ShutdownRivov takes a question that could not be shown as
  // declined.
  if (!record) return 0;
  // Field 0 is the template and "[1]" inserts field 1, which keeps the text itself out of the
  // template.
  MsiRecordSetStringW(record, 0, u"[1]");
  MsiRecordSetStringW(record, 1, std::u16string(text).c_str());
  const int answer = MsiProcessMessage(install, static_cast<INSTALLMESSAGE>(type), record);
  MsiCloseHandle(record);
  return answer;
}

void LogInstallerMessage(MSIHANDLE install, std::u16string_view text) {
  if (text.empty()) return;
  ShowInstallerMessage(install, kMessageInformation, text.substr(0, kLogLineLimit));
}

std::u16string DecimalText(unsigned long value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace instova

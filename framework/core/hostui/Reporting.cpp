// Report lines are formatted on the stack into one line buffer; nothing is allocated.
#include "core/hostui/Reporting.h"

#include "core/messages/MessageText.h"
#include "core/string/LmbcsText.h"

HUIVALUE ReportMessageV(int level, KRVSTATUS id, va_list arguments) {
  char line[MESSAGE_TEXT_BUFFER];
  FormatMessageV(id, line, sizeof line, arguments);
  // The callback receives a pointer into this stack buffer, so the text is valid only until the
  // call returns.
  return SendHostUI(HUI_LOG, level, reinterpret_cast<HUIVALUE>(line));
}

HUIVALUE ReportMessage(int level, KRVSTATUS id, ...) {
  va_list arguments;
  va_start(arguments, id);
  HUIVALUE result = ReportMessageV(level, id, arguments);
  va_end(arguments);
  return result;
}

HUIVALUE HostLogPrintf(int level, const char* format, ...) {
  char line[FORMAT_TEXT_BUFFER];
  va_list arguments;
  va_start(arguments, format);
  const int length = FormatTextV(line, format, arguments);
  va_end(arguments);
  // A negative length means formatting failed; an empty line is sent in that case.
  if (length < 0) line[0] = '\0';
  // A length of at least the buffer size means the text was cut, perhaps inside a multi-byte
  // character. The end moves back to a whole character, with one byte kept for the terminator.
  if (length >= static_cast<int>(sizeof line)) line[WholeCharBytes(line, sizeof line - 1, NativeCharSetInfo())] = '\0';
  return SendHostUI(HUI_LOG, level, reinterpret_cast<HUIVALUE>(line));
}

HUIVALUE ReportStatus(int level, KRVSTATUS status) {
  if (status & STATUS_REPORTED_BIT) return 0;
  char text[MESSAGE_TEXT_BUFFER];
  KRVSTATUS loaded = LoadMessageText(status, text, sizeof text);
  // Nothing is sent without a text; the caller gets the load status in place of a callback result.
  if (loaded != 0) return loaded;
  return SendHostUI(HUI_LOG, level, reinterpret_cast<HUIVALUE>(text));
}

/*
 * Sends a text to the user through one exit, ShowHookText, which picks the console or the host's
 * box.
 */
#include "HookReport.h"

#include <cstdarg>

#include "core/messages/MessageText.h"
#include "core/string/KRVString.h"
#include "rivov/runtime.h"

bool IsServerProcess() { return KitType() == KIT_TYPE_SERVER; }

HUIVALUE ShowHookMessage(uint32_t style, KRVSTATUS id, ...) {
  char text[MESSAGE_TEXT_BUFFER] = {};
  va_list arguments;
  va_start(arguments, id);
  FormatMessageV(id, text, sizeof text, arguments);
  va_end(arguments);
  return ShowHookText(style, text);
}

void ShowHookStatus(KRVSTATUS status) {
  CKRVString text;
  // A platform status may carry the reported bit, which is not part of the message number and is
  // masked off first.
  LoadMessageString(IsPlatformStatus(status) ? status & ~STATUS_REPORTED_BIT : status, &text);
  ShowHookText(HUI_BOX_OK, text);
}

HUIVALUE ShowHookText(uint32_t style, const char* text) {
  if (IsServerProcess()) {
    ConsoleLogLine(text);
    // Counts as a No, so AskCheckOut refuses on a server without anyone being asked.
    return HUI_RESULT_NO;
  }
  return SendHostUI(HUI_MESSAGE_BOX, reinterpret_cast<HUIVALUE>(text), style);
}

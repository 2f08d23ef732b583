#include "HookReport.h"

#include <cstdarg>

#include "core/messages/MessageText.h"
#include "core/string/KRVString.h"
#include "rivov/runtime.h"

namespace {

HUIVALUE Show(const char* text, uint32_t style) {
  if (IsServerProcess()) {
    ConsoleLogLine(text);
    return HUI_RESULT_NO;
  }
  return SendHostUI(HUI_MESSAGE_BOX, reinterpret_cast<HUIVALUE>(text), style);
}

}  // namespace

bool IsServerProcess() { return KitType() == KIT_TYPE_SERVER; }

HUIVALUE ShowHookMessage(uint32_t style, KRVSTATUS id, ...) {
  char text[MESSAGE_TEXT_BUFFER] = {};
  va_list arguments;
  va_start(arguments, id);
  FormatMessageV(id, text, sizeof text, arguments);
  va_end(arguments);
  return Show(text, style);
}

void ShowHookStatus(KRVSTATUS status) {
  CKRVString text;
  LoadMessageString(IsPlatformStatus(status) ? status & ~STATUS_REPORTED_BIT : status, &text);
  Show(text, HUI_BOX_OK);
}

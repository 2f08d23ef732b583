// Asking the host.
#include "run/HostQuestion.h"

#include "core/messages/MessageText.h"

// Sends the finished text to the host; it lives in a local, so the pointer holds only during the
// call.
HUIVALUE AskHost(KRVSTATUS id, uint32_t boxType, const char* name) {
  CKRVString text;
  if (name)
    FormatMessageString(id, &text, name);
  else
    LoadMessageString(id, &text);
  return SendHostUI(HUI_MESSAGE_BOX, reinterpret_cast<HUIVALUE>(text.GetText()), boxType);
}

// Boxes through the host callback, texts from the message tables.
#include "compare/dialogs/DialogMessages.h"

#include "core/hostui/HostUICallback.h"
#include "core/messages/MessageText.h"

namespace {

HUIVALUE AskHost(KRVSTATUS id, uint32_t boxType) {
  CKRVString text;
  LoadMessageString(id, &text);
  return SendHostUI(HUI_MESSAGE_BOX, reinterpret_cast<HUIVALUE>(text.GetText()), boxType);
}

}  // namespace

void ShowMessageText(KRVSTATUS id) { AskHost(id, HUI_BOX_OK); }

bool AskYesNo(KRVSTATUS question) { return AskHost(question, HUI_BOX_YES_NO) == HUI_RESULT_YES; }

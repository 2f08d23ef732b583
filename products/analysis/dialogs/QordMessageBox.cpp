// Message boxes through the host callback (kind 513, OK only).
#include "dialogs/QordMessageBox.h"

#include "core/hostui/HostUICallback.h"
#include "core/messages/MessageText.h"
#include "core/string/KRVString.h"

void ShowQordMessage(KRVSTATUS id) {
  CKRVString text;
  LoadMessageString(id, &text);
  SendHostUI(HUI_MESSAGE_BOX, reinterpret_cast<HUIVALUE>(text.GetText()), HUI_BOX_OK);
}

// Messages converted for the user interface.
#include "core/messages/WideMessage.h"

#include "core/messages/MessageText.h"
#include "core/string/WideText.h"

std::u16string LoadMessageWide(KRVSTATUS id) {
  CKRVString text;
  LoadMessageString(id, &text);
  return ToWideString(text);
}

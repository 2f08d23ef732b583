// The size-limit refusal's text.
#include "match/ItemTooLarge.h"

#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "messages/DaxrMessageIds.h"
#include "richtext/location/LocationPath.h"

bool IsItemFull(KRVSTATUS status) { return IsStatus(status, MSG_OUT_OF_MEMORY); }

CKRVString ItemTooLargeText(const CKRVLocationPath* path) {
  CKRVString name;
  if (path) {
    name = path->GetItemName();
    // An entry without an item name is named by its kind text instead. With a null path the name
    // stays empty, and the message is still formatted around it.
    if (name.IsEmpty()) path->GetKindText(&name);
  }
  CKRVString text;
  FormatMessageString(MSG_DAXR_ITEM_TOO_LARGE, &text, name.GetText());
  return text;
}

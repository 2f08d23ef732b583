// Name lists written through the framework's list writer, which deletes empty lists.
#include "items/NameListItem.h"

#include "core/items/ItemText.h"

KRVSTATUS WriteNameListItem(NOTEHANDLE note, const char* itemName, const std::vector<CKRVString>& names) {
  if (names.empty()) return WriteTextListItem(note, itemName, CKRVString(""));
  return WriteTextListFromList(note, itemName, names);
}

// Removing source-control items from a note.
#include "design/walks/SourceControlItems.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/items/ItemInstances.h"
#include "core/items/SourceControlItemNames.h"
#include "rivov/item.h"

namespace {

// Works in two passes: the scan callback copies every item name that begins with the prefix into a
// vector, and the matching items are deleted by name only after the scan has ended, so the note is
// not changed while it is being scanned.
STATUS CollectSourceControlName(uint16_t, const char* name, uint16_t nameLength, const void*, uint32_t, void* context) {
  if (nameLength >= SOURCE_CONTROL_ITEM_PREFIX_LENGTH &&
      std::memcmp(name, SOURCE_CONTROL_ITEM_PREFIX, SOURCE_CONTROL_ITEM_PREFIX_LENGTH) == 0)
    static_cast<std::vector<std::string>*>(context)->emplace_back(name, nameLength);
  return NOERROR;
}

}  // namespace

KRVSTATUS RemoveSourceControlItems(NOTEHANDLE note) {
  std::vector<std::string> names;
  const STATUS status = ItemScan(note, CollectSourceControlName, &names);
  if (status) return status;
  for (const std::string& name : names) DeleteItemAll(note, name.c_str());
  return 0;
}

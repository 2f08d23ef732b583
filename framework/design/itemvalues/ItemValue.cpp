// The item append every value's WriteToNote ends in.
#include "design/itemvalues/ItemValue.h"

#include <cstring>

#include "rivov/item.h"

KRVSTATUS AppendItem(NOTEHANDLE note, uint16_t itemFlags, const char* itemName, uint16_t dataType, const void* value,
                     uint32_t length) {
  return ItemAppend(note, itemFlags, itemName, static_cast<uint16_t>(std::strlen(itemName)), dataType, value, length);
}

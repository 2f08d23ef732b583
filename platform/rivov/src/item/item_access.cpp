/*
 * Turns the raw arguments of item calls into checked names and value blocks, and copies values
 * back out. Callers resolve a name with ItemName, check it, and build the block before they lock
 * and change a note.
 */
#include "item/item_access.h"

#include <cstring>

#include "rivov/db.h"
#include "rivov/item.h"
#include "rivov/memory.h"
#include "rivov/status.h"

namespace rivov {

std::string_view ItemName(const char* name, uint16_t length) {
  if (!name) return {};
  return std::string_view(name, length ? length : std::strlen(name));
}

STATUS CheckItemName(std::string_view name) {
  return name.empty() || name.size() > ITEM_NAME_MAX ? STATUS_ARGUMENT_INVALID : NOERROR;
}

STATUS MakeValue(uint16_t type, const void* data, size_t size, std::vector<uint8_t>* value) {
  // The type word takes two bytes of the limit. Null data is accepted only with size 0, which
  // gives a block of just the type word.
  if (size > ITEM_VALUE_MAX - 2) return STATUS_ITEM_TOO_LARGE;
  if (size && !data) return STATUS_ARGUMENT_INVALID;
  *value = TypedValue(type, std::span(static_cast<const uint8_t*>(data), data ? size : 0));
  return NOERROR;
}

bool CopyItemValue(NOTEHANDLE note, std::string_view name, std::vector<uint8_t>* value) {
  DHANDLE block = NULLHANDLE;
  uint32_t length = 0;
  if (name.size() > 0xFFFF ||
      ItemInfo(note, name.data(), static_cast<uint16_t>(name.size()), nullptr, nullptr, &block, &length) != NOERROR)
    return false;
  // The block is lent by the note, so it is unlocked after copying but not freed.
  const auto* bytes = static_cast<const uint8_t*>(MemLock(block));
  if (bytes == nullptr) return false;
  value->assign(bytes, bytes + length);
  MemUnlock(block);
  return true;
}

BLOCKID BlockOf(const OpenNote& note, const ItemInstance& item) { return BLOCKID{note.handle, item.block}; }

}  // namespace rivov

#include "compare/nodes/ItemInstance.h"

#include <cstring>

#include "core/items/ItemInstances.h"
#include "rivov/item.h"
#include "rivov/memory.h"

bool SameBodies(const ItemInstance& a, const ItemInstance& b) {
  return a.BodyLength() == b.BodyLength() && (a.BodyLength() == 0 || std::memcmp(a.Body(), b.Body(), a.BodyLength()) == 0);
}

KRVSTATUS ReadItemInstance(NOTEHANDLE note, const CKRVString& name, const BLOCKID* previous, ItemInstance& out) {
  const uint16_t nameLength = ItemNameLength(name.GetText());
  BLOCKID block{};
  const STATUS status = previous ? ItemInfoNext(note, *previous, name.GetText(), nameLength, &block, nullptr, nullptr, nullptr)
                                 : ItemInfo(note, name.GetText(), nameLength, &block, nullptr, nullptr, nullptr);
  if (status) return status;
  return ReadItemInstanceAt(note, block, out);
}

KRVSTATUS ReadItemInstanceAt(NOTEHANDLE note, const BLOCKID& block, ItemInstance& out) {
  DHANDLE value = NULLHANDLE;
  uint32_t length = 0;
  if (const STATUS status = ItemQuery(note, block, nullptr, 0, nullptr, &out.flags, &out.type, &value, &length))
    return status;
  out.block = block;
  out.value.assign(length, 0);
  if (length == 0) return 0;
  const void* bytes = MemLock(value);
  if (bytes) std::memcpy(out.value.data(), bytes, length);
  MemUnlock(value);
  if (!bytes) out.value.clear();
  return 0;
}

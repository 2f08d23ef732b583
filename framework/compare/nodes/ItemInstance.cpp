/*
 * Reads item values from an open note, either copied or in place. ReadItemInstance finds a block
 * by name and passes it to ReadItemInstanceAt, which locks the value, copies it and unlocks it on
 * return. A LockedItemValue used directly keeps the memory locked until it is destroyed.
 */
#include "compare/nodes/ItemInstance.h"

#include <algorithm>
#include <cstring>

#include "core/items/ItemInstances.h"
#include "rivov/item.h"
#include "rivov/memory.h"

// Flags and types are not compared. Two empty bodies are equal without memcmp, as Body() is null
// for them.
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
  LockedItemValue value;
  if (const KRVSTATUS status = value.Lock(note, block, &out.flags, &out.type)) return status;
  out.block = block;
  out.value.assign(value.Bytes(), value.Bytes() + value.Length());
  return 0;
}

LockedItemValue::~LockedItemValue() {
  if (m_bytes) MemUnlock(m_handle);
}

KRVSTATUS LockedItemValue::Lock(NOTEHANDLE note, const BLOCKID& block, uint16_t* flags, uint16_t* type) {
  uint32_t length = 0;
  if (const STATUS status = ItemQuery(note, block, nullptr, 0, nullptr, flags, type, &m_handle, &length)) return status;
  // A failed lock still returns 0: the pointer stays null and the length 0, so callers see an
  // empty value.
  m_bytes = static_cast<const uint8_t*>(MemLock(m_handle));
  if (m_bytes) m_length = std::min(length, MemSize(m_handle));
  return 0;
}

// Record-structured items kept instance by instance.
#include "design/itemvalues/ItemComposite.h"

#include <cstring>
#include <new>

#include "rivov/item.h"
#include "rivov/memory.h"

namespace {

// The value bytes of one instance after its type word; MSG_OUT_OF_MEMORY when no copy can be made.
KRVSTATUS CopyInstance(uint16_t dataType, DHANDLE block, uint32_t valueLength, CKRVItemMultiBinary* instances) {
  std::unique_ptr<CKRVItemBinary> part(new (std::nothrow) CKRVItemBinary(dataType));
  if (!part) return MSG_OUT_OF_MEMORY;
  const auto* value = static_cast<const uint8_t*>(MemLock(block));
  KRVSTATUS status = 0;
  if (value && valueLength > 2) status = part->SetData(value + 2, static_cast<uint16_t>(valueLength - 2));
  MemUnlock(block);
  if (status == 0) instances->AddPart(std::move(part));
  return status;
}

}  // namespace

CKRVItemComposite::CKRVItemComposite(NOTEHANDLE note, const char* itemName, KRVSTATUS* status)
    : m_itemName(itemName) {
  *status = ReadInstances(note);
}

KRVSTATUS CKRVItemComposite::ReadInstances(NOTEHANDLE note) {
  const auto nameLength = static_cast<uint16_t>(m_itemName.GetLength());
  BLOCKID item{};
  DHANDLE block = NULLHANDLE;
  uint32_t valueLength = 0;
  if (KRVSTATUS status = ItemInfo(note, m_itemName, nameLength, &item, &m_dataType, &block, &valueLength))
    return status;
  for (;;) {
    if (KRVSTATUS status = CopyInstance(m_dataType, block, valueLength, &m_instances)) return status;
    uint16_t type = 0;
    const KRVSTATUS next = ItemInfoNext(note, item, m_itemName, nameLength, &item, &type, &block, &valueLength);
    if (ERR(next) == STATUS_ITEM_NOT_FOUND) return 0;
    if (next) return next;
  }
}

KRVSTATUS CKRVItemComposite::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                     TextRewriteCallback callback, void* userData, void** state) {
  return m_instances.Rewrite(flags, out, path, callback, userData, state);
}

KRVSTATUS CKRVItemComposite::WriteToNote(NOTEHANDLE note, const char* itemName, uint16_t itemFlags) {
  return m_instances.WriteToNote(note, itemName, itemFlags);
}

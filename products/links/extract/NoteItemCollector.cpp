// Items collected by the type of the first item of each name.
#include "extract/NoteItemCollector.h"

#include "core/items/ItemInstances.h"
#include "records/LinkCheckLists.h"
#include "rivov/item.h"
#include "rivov/memory.h"
#include "rivov/status.h"

namespace {

// Items a field map leaves out: the form name and the platform's "$" items.
constexpr char kFormItem[] = "FORM";
constexpr char kInternalPrefix = '$';
// The type word that starts every item value.
constexpr uint32_t kTypeWordSize = 2;

}  // namespace

STATUS CollectNoteItems(uint16_t itemFlags, const char* name, uint16_t nameLength, const void*, uint32_t,
                        void* context) {
  auto* collector = static_cast<NoteItemCollector*>(context);
  const CKRVString itemName(name, nameLength);
  uint16_t type = 0;
  uint32_t valueLength = 0;
  if (ItemInfo(collector->note, name, nameLength, nullptr, &type, nullptr, &valueLength) != 0) return 0;
  if (collector->wantedType != 0 && type != collector->wantedType) return 0;
  if (!collector->items) {
    collector->names.push_back(itemName);
    return 0;
  }
  if (itemName.IsEmpty() || itemName[0] == kInternalPrefix || SameTextNoCase(itemName, CKRVString(kFormItem))) return 0;
  const uint32_t length = valueLength >= kTypeWordSize ? valueLength - kTypeWordSize : 0;
  collector->items->emplace(itemName, FieldTypeInfo{type, itemFlags, length});
  return 0;
}

KRVSTATUS ReadItemBytes(NOTEHANDLE note, const char* itemName, std::vector<uint8_t>* value) {
  DHANDLE block = 0;
  uint32_t length = 0;
  value->clear();
  if (KRVSTATUS status = ItemInfo(note, itemName, ItemNameLength(itemName), nullptr, nullptr, &block, &length))
    return status;
  const auto* bytes = static_cast<const uint8_t*>(MemLock(block));
  if (bytes && length > kTypeWordSize) value->assign(bytes + kTypeWordSize, bytes + length);
  MemUnlock(block);
  return 0;
}

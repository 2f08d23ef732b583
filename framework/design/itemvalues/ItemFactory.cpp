// The item factory: a class per data type, the read flags choosing the special readings.
#include "design/itemvalues/ItemFactory.h"

#include <cstring>
#include <memory>
#include <new>

#include "design/itemvalues/ItemCollation.h"
#include "design/itemvalues/ItemComposite.h"
#include "design/itemvalues/ItemLSText.h"
#include "design/itemvalues/ItemPlaceholders.h"
#include "design/itemvalues/ItemTextList.h"
#include "design/itemvalues/ItemTextValue.h"
#include "design/itemvalues/ItemViewFormat.h"
#include "richtext/records/RecordFactory.h"
#include "rivov/item.h"
#include "rivov/memory.h"

namespace {

// The classes that hold a copy of the bytes, by data type.
std::unique_ptr<CKRVItemBinary> NewBinaryValue(uint16_t dataType) {
  // Null for an unlisted type lets CreateItemValue choose between a placeholder and plain bytes.
  switch (dataType) {
    case TYPE_COLLATION: return std::unique_ptr<CKRVItemBinary>(new (std::nothrow) CKRVItemCollation);
    case TYPE_VIEW_FORMAT: return std::unique_ptr<CKRVItemBinary>(new (std::nothrow) CKRVItemViewFormat);
    case TYPE_ICON: return std::unique_ptr<CKRVItemBinary>(new (std::nothrow) CKRVItemIcon);
    case TYPE_TEXT: return std::unique_ptr<CKRVItemBinary>(new (std::nothrow) CKRVItemText);
    case TYPE_TEXT_LIST: return std::unique_ptr<CKRVItemBinary>(new (std::nothrow) CKRVItemTextList);
    case TYPE_FORMULA: return std::unique_ptr<CKRVItemBinary>(new (std::nothrow) CKRVItemFormula);
    default: return nullptr;
  }
}

// The value of the one instance at `valueBlock` (type word first).
KRVSTATUS CreateFromBlock(uint16_t dataType, DHANDLE valueBlock, uint32_t valueLength, uint16_t readFlags,
                          std::unique_ptr<CKRVItemValue>* value) {
  const auto* bytes = static_cast<const uint8_t*>(MemLock(valueBlock));
  // A block of two bytes or fewer holds no more than the type word, so it counts as empty, and the
  // subtraction below cannot wrap. A length of 10 passes on 8 bytes starting at offset 2.
  const bool hasValue = bytes && valueLength > 2;
  const KRVSTATUS status = CreateItemValue(dataType, hasValue ? bytes + 2 : nullptr,
                                           hasValue ? static_cast<uint16_t>(valueLength - 2) : 0, readFlags, value);
  // The bytes passed on point into the locked block, so it stays locked until CreateItemValue has
  // made its copy.
  MemUnlock(valueBlock);
  return status;
}

// Items whose value is read by a class of its own from every instance.
template <class Value>
KRVSTATUS ReadWhole(NOTEHANDLE note, const char* itemName, std::unique_ptr<CKRVItemValue>* value) {
  KRVSTATUS status = MSG_OUT_OF_MEMORY;
  value->reset(new (std::nothrow) Value(note, itemName, &status));
  // If the allocation fails the constructor never runs, so the pointer is tested before its status
  // is used. A failing constructor still leaves an object in the out value, which ReadItemValueAt
  // drops.
  return *value ? status : MSG_OUT_OF_MEMORY;
}

KRVSTATUS ReadValue(NOTEHANDLE note, const char* itemName, BLOCKID item, uint16_t readFlags, uint16_t dataType,
                    DHANDLE valueBlock, uint32_t valueLength, std::unique_ptr<CKRVItemValue>* value) {
  // Tested ahead of all read flags, so these have no effect on composite items. The class reads by
  // name, and the given block goes unused.
  if (IsCompositeType(dataType)) return ReadWhole<CKRVItemComposite>(note, itemName, value);
  if (dataType == TYPE_LSOBJECT) {
    value->reset(new (std::nothrow) CKRVItemLSObject);
    return 0;
  }
  const bool text = dataType == TYPE_TEXT || dataType == TYPE_TEXT_LIST;
  // Comes before the object-code test: with both flags set, a text item is read as source. A text
  // list can only take this path, as the test below accepts TYPE_TEXT alone.
  if ((readFlags & ITEM_READ_AS_LSTEXT) && text) return ReadWhole<CKRVItemLSText>(note, itemName, value);
  if ((readFlags & ITEM_READ_TEXT_AS_LSOBJECT) && dataType == TYPE_TEXT) {
    value->reset(new (std::nothrow) CKRVItemLSObject);
    return 0;
  }
  BLOCKID next{};
  // Looks for a second instance of the name, since the remaining classes hold the bytes of just
  // one.
  const KRVSTATUS further = ItemInfoNext(note, item, itemName, static_cast<uint16_t>(std::strlen(itemName)), &next,
                                         nullptr, nullptr, nullptr);
  if (ERR(further) == STATUS_ITEM_NOT_FOUND || (readFlags & ITEM_READ_FIRST_INSTANCE))
    return CreateFromBlock(dataType, valueBlock, valueLength, readFlags, value);
  if (!(readFlags & ITEM_READ_PLACEHOLDER)) return MSG_UNSUPPORTED_DATATYPE;
  value->reset(new (std::nothrow) CKRVItemNullEnum(dataType));
  // This is 0 when a second instance was found, and the placeholder stands. Any other status is a
  // failed lookup, and ReadItemValueAt then discards the placeholder.
  return further;
}

}  // namespace

KRVSTATUS CreateItemValue(uint16_t dataType, const void* bytes, uint16_t length, uint16_t readFlags,
                          std::unique_ptr<CKRVItemValue>* value) {
  // Raw reading skips the typed classes and also overrides the placeholder flag below. An icon
  // read raw becomes a plain CKRVItemBinary that still carries TYPE_ICON.
  std::unique_ptr<CKRVItemBinary> binary = (readFlags & ITEM_READ_RAW) ? nullptr : NewBinaryValue(dataType);
  if (!binary && !(readFlags & ITEM_READ_RAW) && (readFlags & ITEM_READ_PLACEHOLDER)) {
    value->reset(new (std::nothrow) CKRVItemNullEnum(dataType));
    return 0;
  }
  // Reached for raw reads and for types without a class when no placeholder was asked for, so
  // unknown data is still kept as bytes.
  if (!binary) binary.reset(new (std::nothrow) CKRVItemBinary(dataType));
  if (binary && binary->SetData(bytes, length)) binary.reset();  // no memory for the copy
  *value = std::move(binary);
  return 0;
}

KRVSTATUS ReadItemValue(NOTEHANDLE note, const char* itemName, const void*,
                        std::unique_ptr<CKRVItemValue>* value) {
  value->reset();
  BLOCKID item{};
  uint16_t dataType = 0;
  DHANDLE valueBlock = NULLHANDLE;
  uint32_t valueLength = 0;
  // The out value was cleared first, so a failed lookup leaves it null. With read flags 0, an item
  // of two TYPE_TEXT instances yields MSG_UNSUPPORTED_DATATYPE, which ReadTextListItem reports as
  // STATUS_ITEM_NOT_FOUND.
  if (KRVSTATUS status = ItemInfo(note, itemName, static_cast<uint16_t>(std::strlen(itemName)), &item, &dataType,
                                  &valueBlock, &valueLength))
    return status;
  return ReadItemValueAt(note, itemName, item, 0, dataType, valueBlock, valueLength, value);
}

KRVSTATUS ReadItemValueAt(NOTEHANDLE note, const char* itemName, BLOCKID item, uint16_t readFlags, uint16_t dataType,
                          DHANDLE valueBlock, uint32_t valueLength, std::unique_ptr<CKRVItemValue>* value) {
  value->reset();
  const KRVSTATUS status = ReadValue(note, itemName, item, readFlags, dataType, valueBlock, valueLength, value);
  // ReadValue may fail after filling the out value, so clearing it here keeps the rule that a
  // nonzero status comes with no value. The reverse does not hold: status 0 with a null value
  // means memory ran out.
  if (status) value->reset();
  return status;
}

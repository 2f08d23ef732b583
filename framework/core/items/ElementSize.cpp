// Measuring a design note item by item.
#include "core/items/ElementSize.h"

#include <cstring>

#include "core/string/LmbcsText.h"
#include "rivov/attach.h"
#include "rivov/ods.h"

namespace {

// Bytes of the type word in front of every item value.
constexpr uint32_t kTypeWordBytes = 2;

// The attached file's size from a "$FILE" value, 0 when the value cannot hold a file object.
uint32_t AttachedFileSize(const void* value, uint32_t valueLength) {
  if (valueLength < kTypeWordBytes + OdsLength(ODS_FILE_OBJECT)) return 0;
  const void* at = static_cast<const uint8_t*>(value) + kTypeWordBytes;
  ODS_FILE_OBJECT_RECORD object{};
  OdsRead(&at, ODS_FILE_OBJECT, &object, 1);
  return object.FileSize;
}

}  // namespace

STATUS CountElementSize(uint16_t, const char* name, uint16_t nameLength, const void* value, uint32_t valueLength,
                        void* context) {
  auto* total = static_cast<uint64_t*>(context);
  *total += valueLength;
  if (SameText(name, nameLength, ATTACH_ITEM_NAME, static_cast<uint32_t>(std::strlen(ATTACH_ITEM_NAME)),
               COMPARE_TEXT_NOCASE))
    *total += AttachedFileSize(value, valueLength);
  return NOERROR;
}

#include "item/text_list_value.h"

#include "bytes/little_endian.h"
#include "item/item_access.h"
#include "rivov/item.h"
#include "rivov/status.h"
#include "rivov/textlist.h"

namespace rivov {

bool TextEntries(const std::vector<uint8_t>& value, std::vector<std::string_view>* entries) {
  entries->clear();
  if (value.size() < 2) return false;
  const uint8_t* body = value.data() + 2;
  const uint32_t available = static_cast<uint32_t>(value.size() - 2);
  const uint16_t type = ReadU16(value.data());
  if (type == TYPE_TEXT) {
    entries->emplace_back(reinterpret_cast<const char*>(body), available);
    return true;
  }
  if (type != TYPE_TEXT_LIST || ListCheck(body, LIST_NO_PREFIX, available)) return false;
  uint16_t count = ListEntryCount(body, LIST_NO_PREFIX);
  for (uint16_t i = 0; i < count; ++i) {
    const char* text = nullptr;
    uint16_t length = 0;
    if (ListEntryGet(body, LIST_NO_PREFIX, i, &text, &length)) return false;
    entries->emplace_back(text, length);
  }
  return true;
}

STATUS MakeTextListValue(const std::vector<std::string_view>& entries, std::vector<uint8_t>* value) {
  size_t size = 2 + 2 + 2 * entries.size();
  for (std::string_view entry : entries) size += entry.size();
  if (size > ITEM_VALUE_MAX || entries.size() > 0xFFFF) return STATUS_ITEM_TOO_LARGE;
  value->clear();
  value->reserve(size);
  auto put16 = [value](size_t word) {
    value->push_back(static_cast<uint8_t>(word));
    value->push_back(static_cast<uint8_t>(word >> 8));
  };
  put16(TYPE_TEXT_LIST);
  put16(entries.size());
  for (std::string_view entry : entries) put16(entry.size());
  for (std::string_view entry : entries) value->insert(value->end(), entry.begin(), entry.end());
  return NOERROR;
}

}  // namespace rivov

/*
 * Converts between item value blocks, which open with a 16-bit type word, and lists of string
 * views: TextEntries reads a block, MakeTextListValue builds one.
 */
#include "item/text_list_value.h"

#include "bytes/little_endian.h"
#include "item/item_access.h"
#include "rivov/item.h"
#include "rivov/status.h"
#include "textlist/text_list.h"

namespace rivov {

bool TextEntries(const std::vector<uint8_t>& value, std::vector<std::string_view>* entries) {
  entries->clear();
  // Without this check, the subtraction of the type word's two bytes below would wrap around.
  if (value.size() < 2) return false;
  const uint8_t* body = value.data() + 2;
  const uint32_t available = static_cast<uint32_t>(value.size() - 2);
  const uint16_t type = ReadU16(value.data());
  if (type == TYPE_TEXT) {
    entries->emplace_back(reinterpret_cast<const char*>(body), available);
    return true;
  }
  TextList list;
  if (type != TYPE_TEXT_LIST || ReadTextList(body, available, &list)) return false;
  *entries = std::move(list.entries);
  return true;
}

// The entries must not point into `value`, which is cleared before their text is copied. A refused
// list leaves `value` as it was.
STATUS MakeTextListValue(const std::vector<std::string_view>& entries, std::vector<uint8_t>* value) {
  // Type word, count, then one length per entry: "ab" and "c" take 2 + 2 + 4 + 3 = 11 bytes.
  size_t size = 2 + 2 + 2 * entries.size();
  for (std::string_view entry : entries) size += entry.size();
  if (size > ITEM_VALUE_MAX || entries.size() > 0xFFFF) return STATUS_ITEM_TOO_LARGE;
  value->clear();
  value->reserve(size);
  AppendU16(value, TYPE_TEXT_LIST);
  AppendU16(value, static_cast<uint16_t>(entries.size()));
  for (std::string_view entry : entries) AppendU16(value, static_cast<uint16_t>(entry.size()));
  for (std::string_view entry : entries) value->insert(value->end(), entry.begin(), entry.end());
  return NOERROR;
}

}  // namespace rivov

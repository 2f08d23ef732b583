// Text items: the stored form keeps line breaks as NUL bytes; the framework's strings keep
// them as line feeds.
#include "core/items/ItemText.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/items/ItemInstances.h"
#include "rivov/item.h"
#include "rivov/memory.h"
#include "rivov/status.h"
#include "rivov/text.h"
#include "rivov/textlist.h"

namespace {

// Item type words of the text family share the high byte 0x05.
constexpr uint16_t TEXT_TYPE_FAMILY = 0x05;

// The bytes with every NUL turned into a line feed, as a string.
void AssignTextWithLineFeeds(CKRVString& text, const char* bytes, uint32_t length) {
  std::string copy(bytes, length);
  std::replace(copy.begin(), copy.end(), '\0', '\n');
  text.Assign(copy.c_str(), copy.size());
}

// The text of a locked text or text-list value (type word first); 0 or a list status.
KRVSTATUS TextOfValue(const uint8_t* value, uint32_t valueLength, uint16_t type, CKRVString& text) {
  if (valueLength < sizeof(uint16_t)) return STATUS_VALUE_DAMAGED;
  const char* body = reinterpret_cast<const char*>(value) + sizeof(uint16_t);
  uint32_t bodyLength = valueLength - sizeof(uint16_t);
  if (type == TYPE_TEXT_LIST) {
    KRVSTATUS status = ListCheck(body, LIST_NO_PREFIX, bodyLength);
    if (status == NOERROR) {
      uint16_t entryLength = 0;
      status = ListEntryGet(body, LIST_NO_PREFIX, 0, &body, &entryLength);
      bodyLength = entryLength;
    }
    if (status != NOERROR) return status;
  }
  AssignTextWithLineFeeds(text, body, bodyLength);
  return NOERROR;
}

}  // namespace

KRVSTATUS ReadTextItem(NOTEHANDLE note, const char* itemName, CKRVString& text) {
  text.Release();
  uint16_t type = 0;
  DHANDLE value = NULLHANDLE;
  uint32_t valueLength = 0;
  KRVSTATUS status = ItemInfo(note, itemName, ItemNameLength(itemName), nullptr, &type, &value, &valueLength);
  if (status != NOERROR) return status;
  if ((type >> 8) != TEXT_TYPE_FAMILY) return STATUS_ITEM_NOT_FOUND;
  const auto* bytes = static_cast<const uint8_t*>(MemLock(value));
  if (!bytes) return STATUS_INVALID_HANDLE;
  status = TextOfValue(bytes, std::min<uint32_t>(valueLength, MemSize(value)), type, text);
  MemUnlock(value);
  return status;
}

KRVSTATUS ReadSummaryText(const void* summary, const char* itemName, CKRVString& text) {
  text.Release();
  uint16_t type = 0;
  const void* value = nullptr;
  uint16_t length = 0;
  if (!SummaryValueLocate(summary, itemName, &type, &value, &length) || type != TYPE_TEXT)
    return STATUS_ITEM_NOT_FOUND;
  text.Assign(static_cast<const char*>(value), length);
  return NOERROR;
}

uint32_t ReadItemAsText(NOTEHANDLE note, const char* itemName, CKRVString& text, char separator) {
  // One buffer a thread: a block this large costs more to allocate than most items to render.
  // Only the bytes the platform wrote are read: the buffer is not cleared first.
  thread_local const auto buffer = std::make_unique_for_overwrite<char[]>(ITEM_AS_TEXT_MAX_BYTES + 2u);
  uint16_t length = ItemConvertToText(note, itemName, buffer.get(), ITEM_AS_TEXT_MAX_BYTES, separator);
  length = std::min(length, ITEM_AS_TEXT_MAX_BYTES);
  text.Assign(buffer.get(), length);
  return length;
}

KRVSTATUS WriteTextItem(NOTEHANDLE note, const char* itemName, const CKRVString& text) {
  size_t length = text.GetLength();
  if (length > TEXT_ITEM_MAX_BYTES) return STATUS_ITEM_TOO_LARGE;
  std::string stored(text.GetText(), length);
  std::replace(stored.begin(), stored.end(), '\n', '\0');
  return ItemSetText(note, itemName, stored.data(), static_cast<uint16_t>(length));
}

KRVSTATUS WriteMultilineTextItem(NOTEHANDLE note, const char* itemName, const CKRVString& text) {
  const size_t length = text.GetLength();
  if (length > TEXT_ITEM_MAX_BYTES) return STATUS_ITEM_TOO_LARGE;
  const CHARSETINFO* lmbcs = NativeCharSetInfo();
  std::string stored(length, '\0');
  size_t written = 0;
  const char* at = text.GetText();
  const char* end = at + length;
  while (at < end) {
    const uint16_t remaining = static_cast<uint16_t>(std::min<ptrdiff_t>(end - at, CHAR_REMAINING_UNKNOWN - 1));
    const uint16_t charBytes = CharNext(&at, remaining, lmbcs);
    if (charBytes == 0) break;
    if (*at == '\n')
      stored[written++] = '\0';
    else if (*at != '\r')
      written += CharCopy(stored.data() + written, static_cast<uint32_t>(length - written), at, remaining, lmbcs);
    at += charBytes;
  }
  return ItemSetText(note, itemName, stored.data(), static_cast<uint16_t>(written));
}

namespace {

std::string_view ViewOf(const CKRVString& text) { return {text.GetText(), text.GetLength()}; }
std::string_view ViewOf(std::string_view text) { return text; }

// The list is stored in one go: appending entry by entry rewrites the value each time.
template <typename Text>
KRVSTATUS WriteTextList(NOTEHANDLE note, const char* itemName, const std::vector<Text>& list) {
  if (list.empty()) return DeleteItemAll(note, itemName);
  if (list.size() > UINT16_MAX) return STATUS_ITEM_TOO_LARGE;
  std::vector<uint8_t> value;
  const auto putWord = [&value](size_t word) {
    value.push_back(static_cast<uint8_t>(word & 0xFF));
    value.push_back(static_cast<uint8_t>(word >> 8));
  };
  putWord(list.size());
  for (const Text& entry : list) {
    if (ViewOf(entry).size() > TEXT_ITEM_MAX_BYTES) return STATUS_ITEM_TOO_LARGE;
    putWord(ViewOf(entry).size());
  }
  for (const Text& entry : list) value.insert(value.end(), ViewOf(entry).begin(), ViewOf(entry).end());
  if (KRVSTATUS status = DeleteItemAll(note, itemName)) return status;
  return ItemAppend(note, ITEM_SUMMARY, itemName, ItemNameLength(itemName), TYPE_TEXT_LIST, value.data(),
                    static_cast<uint32_t>(value.size()));
}

}  // namespace

KRVSTATUS WriteTextListFromList(NOTEHANDLE note, const char* itemName, const std::vector<CKRVString>& list) {
  return WriteTextList(note, itemName, list);
}

KRVSTATUS WriteTextListFromViews(NOTEHANDLE note, const char* itemName, const std::vector<std::string_view>& list) {
  return WriteTextList(note, itemName, list);
}

// Text-list values: the entry-by-entry rewrite, alias texts and reading entries.
#include "design/itemvalues/ItemTextList.h"

#include <cstring>
#include <memory>

#include "core/items/LittleEndianWords.h"
#include "core/string/LmbcsText.h"
#include "design/itemvalues/ItemFactory.h"
#include "design/itemvalues/ItemTextValue.h"
#include "richtext/buffer/GrowBuffer.h"
#include "rivov/memory.h"
#include "rivov/text.h"
#include "rivov/textlist.h"

namespace {

// The next entry of an alias text from `at`: leading and trailing blanks left out. Answers
// where the scan goes on, or null after the last entry. Without a character set (a text of
// plain ASCII, one character a byte in every set) the bytes are the characters.
const char* NextAliasEntry(const char* at, const char* end, const CHARSETINFO* info, const char** entry,
                           uint16_t* entryLength) {
  while (at < end && *at == ' ') at += info ? CharNext(&at, static_cast<uint16_t>(end - at), info) : 1;
  const char* bar = nullptr;
  if (!info) {
    bar = static_cast<const char*>(std::memchr(at, '|', static_cast<size_t>(end - at)));
  } else if (uint32_t offset = 0; TextFind(info, at, static_cast<uint32_t>(end - at), "|", 1, &offset) == 0) {
    bar = at + offset;
  }
  const char* entryEnd = bar ? bar : end;
  while (entryEnd > at && entryEnd[-1] == ' ') entryEnd -= info ? CharPrev(at, entryEnd, info) : 1;
  *entry = at;
  *entryLength = static_cast<uint16_t>(entryEnd - at);
  return bar ? bar + 1 : nullptr;
}

}  // namespace

KRVSTATUS CKRVItemTextList::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                    TextRewriteCallback callback, void* userData, void**) {
  return RewriteTextList(GetData(), GetLength(), flags, out, path, callback, userData);
}

std::vector<std::string_view> AliasEntries(const char* aliasText) {
  std::vector<std::string_view> entries;
  const char* at = aliasText ? aliasText : "";
  const char* end = at + std::strlen(at);
  const CHARSETINFO* info = IsPlainAsciiText(at, static_cast<uint32_t>(end - at)) ? nullptr : NativeCharSetInfo();
  do {
    const char* entry = nullptr;
    uint16_t entryLength = 0;
    at = NextAliasEntry(at, end, info, &entry, &entryLength);
    entries.emplace_back(entry, entryLength);
  } while (at);
  return entries;
}

void CKRVItemTextList::FromAliasText(const char* aliasText) {
  SetData(nullptr, 0);
  DHANDLE handle = NULLHANDLE;
  void* list = nullptr;
  uint16_t size = 0;
  if (ListAllocate(0, 0, LIST_NO_PREFIX, &handle, &list, &size)) return;
  uint16_t index = 0;
  bool built = true;
  for (std::string_view entry : AliasEntries(aliasText)) {
    if (ListEntryAdd(handle, LIST_NO_PREFIX, &size, index++, entry.data(), static_cast<uint16_t>(entry.size()))) {
      built = false;
      break;
    }
  }
  if (built) SetData(MemLock(handle), size);
  MemUnlock(handle);
  MemFree(handle);
}

KRVSTATUS CKRVItemTextList::GetEntryViews(std::vector<std::string_view>& entries) const {
  entries.clear();
  if (GetLength() == 0) return 0;
  if (KRVSTATUS status = ListCheck(GetData(), LIST_NO_PREFIX, GetLength())) return status;
  const uint16_t count = ListEntryCount(GetData(), LIST_NO_PREFIX);
  if (count == 0) return 0;
  // The entries lie back to back after the lengths (textlist.h), which ListCheck measured:
  // each text follows the one before, where a look-up by index would add up every length
  // before it again.
  const char* text = nullptr;
  uint16_t length = 0;
  if (KRVSTATUS status = ListEntryGet(GetData(), LIST_NO_PREFIX, 0, &text, &length)) return status;
  const auto* lengths = static_cast<const uint8_t*>(GetData()) + sizeof(uint16_t);
  entries.reserve(count);
  for (uint16_t i = 0; i < count; ++i) {
    length = ReadLittleWord(lengths + sizeof(uint16_t) * i);
    entries.emplace_back(text, length);
    text += length;
  }
  return 0;
}

KRVSTATUS CKRVItemTextList::GetEntries(std::vector<CKRVString>& entries) const {
  entries.clear();
  std::vector<std::string_view> views;
  if (KRVSTATUS status = GetEntryViews(views)) return status;
  entries.reserve(views.size());
  for (std::string_view view : views) entries.emplace_back(view.data(), view.size());
  return 0;
}

KRVSTATUS ReadTextListItem(NOTEHANDLE note, const char* itemName, std::vector<CKRVString>& entries) {
  entries.clear();
  std::unique_ptr<CKRVItemValue> value;
  if (ReadItemValue(note, itemName, nullptr, &value) || !value) return STATUS_ITEM_NOT_FOUND;
  if (auto* list = dynamic_cast<CKRVItemTextList*>(value.get())) return list->GetEntries(entries);
  if (auto* text = dynamic_cast<CKRVItemText*>(value.get())) {
    entries.emplace_back();
    text->GetText(entries.back());
    return 0;
  }
  return STATUS_ITEM_NOT_FOUND;
}

/*
 * Turns items of a log copy into text and back. MovePlaceholdersToLists scans the note, sorts the
 * finds by name, drops repeated names, deletes the items and writes one "name;flags;type" entry
 * for each into record lists. RestorePlaceholders reads a list of bare names first and then the
 * numbered lists, and appends an item for each usable entry. Values are not recorded, so a
 * restored item has its name, flags and type but not its former content. Both directions name the
 * lists through ListName, which has to stay the same for stored copies to be found.
 */
#include "engine/log/Placeholders.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/items/ItemInstances.h"
#include "core/string/LmbcsText.h"
#include "design/itemvalues/ItemTextList.h"
#include "engine/log/LogItems.h"
#include "rivov/rivov.h"

namespace {

constexpr char ENTRY_SEPARATOR = ';';
// The value a restored non-summary number or time gets.
constexpr uint8_t ZERO_VALUE[8] = {};

struct Placeholder {
  std::string name;
  uint16_t flags = 0;
  uint16_t type = 0;
};

// The placeholder flag is enough for an item of any type. Without it, a number or time is recorded
// when it is not a summary item, so a summary number stays on the copy.
bool IsRecorded(uint16_t flags, uint16_t type) {
  if (flags & ITEM_PLACEHOLDER) return true;
  return !(flags & ITEM_SUMMARY) && (type == TYPE_NUMBER || type == TYPE_TIME);
}

// Runs once per item inside ItemScan and only collects; the deleting waits until the scan is over.
// The value starts with its 16-bit type word, so anything shorter is passed over, and memcpy reads
// the word without relying on alignment.
STATUS CollectPlaceholder(uint16_t flags, const char* name, uint16_t nameLength, const void* value, uint32_t length,
                          void* context) {
  if (length < sizeof(uint16_t)) return NOERROR;
  uint16_t type = 0;
  std::memcpy(&type, value, sizeof type);
  if (IsRecorded(flags, type))
    static_cast<std::vector<Placeholder>*>(context)->push_back({std::string(name, nameLength), flags, type});
  return NOERROR;
}

// Must ignore case just as SameName does: std::unique drops only neighbours, so names that differ
// in case alone have to sort next to each other.
bool NameLess(const Placeholder& a, const Placeholder& b) {
  return CompareText(a.name.data(), static_cast<uint32_t>(a.name.size()), b.name.data(),
                     static_cast<uint32_t>(b.name.size()), COMPARE_TEXT_NOCASE) < 0;
}

bool SameName(const Placeholder& a, const Placeholder& b) {
  return SameText(a.name.data(), static_cast<uint32_t>(a.name.size()), b.name.data(),
                  static_cast<uint32_t>(b.name.size()), COMPARE_TEXT_NOCASE);
}

std::string ListName(size_t number) {
  return number == 0 ? std::string(LOG_ITEM_PLACEHOLDERS) : std::string(LOG_ITEM_PLACEHOLDERS) + "_" + std::to_string(number);
}

bool HasItem(NOTEHANDLE note, const char* name) {
  return ItemInfo(note, name, ItemNameLength(name), nullptr, nullptr, nullptr, nullptr) == NOERROR;
}

// A 16-bit decimal number and nothing else.
bool ParseWord(std::string_view text, uint16_t* value) {
  // Five digits are enough for 65535 and keep strtoul from overflowing; "65536" gets past this
  // line and fails the range test below. The digit test also refuses "-1" and " 7", which strtoul
  // would accept.
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string_view::npos) return false;
  const unsigned long number = std::strtoul(std::string(text).c_str(), nullptr, 10);
  if (number > UINT16_MAX) return false;
  *value = static_cast<uint16_t>(number);
  return true;
}

// "name;flags;type" split at the first and the second separator.
bool ParseEntry(std::string_view entry, Placeholder* placeholder) {
  // "Total;0;5" gives the name Total, flags 0 and type 5. An empty name or a missing separator is
  // refused, and a third separator ends up in the type text, where ParseWord refuses it.
  const size_t first = entry.find(ENTRY_SEPARATOR);
  if (first == 0 || first == std::string_view::npos) return false;
  const size_t second = entry.find(ENTRY_SEPARATOR, first + 1);
  if (second == std::string_view::npos) return false;
  placeholder->name = std::string(entry.substr(0, first));
  return ParseWord(entry.substr(first + 1, second - first - 1), &placeholder->flags) &&
         ParseWord(entry.substr(second + 1), &placeholder->type);
}

KRVSTATUS AppendPlaceholder(NOTEHANDLE note, const Placeholder& item) {
  // A non-summary number or time is given eight zero bytes as its value; the other items are
  // appended with no value at all.
  const bool zeroValue = !(item.flags & ITEM_SUMMARY) && (item.type == TYPE_NUMBER || item.type == TYPE_TIME);
  return ItemAppend(note, item.flags, item.name.c_str(), ItemNameLength(item.name.c_str()), item.type,
                    zeroValue ? ZERO_VALUE : nullptr, zeroValue ? sizeof ZERO_VALUE : 0);
}

KRVSTATUS RestoreList(NOTEHANDLE note, const char* listName, bool legacy) {
  std::vector<CKRVString> entries;
  if (ReadTextListItem(note, listName, entries) != NOERROR) return NOERROR;
  for (const CKRVString& entry : entries) {
    Placeholder item;
    if (legacy) {
      if (entry.IsEmpty()) continue;
      // The legacy list holds names only, so the flag is supplied here and the type is 0.
      item = {std::string(entry.GetText()), ITEM_PLACEHOLDER, 0};
    } else if (!ParseEntry(entry.GetText(), &item)) {
      continue;
    }
    if (KRVSTATUS status = AppendPlaceholder(note, item)) return status;
  }
  return NOERROR;
}

// A record list is not a summary item: views never show it, and a form with many
// placeholders would otherwise outgrow the summary a note may have.
KRVSTATUS AppendRecordList(NOTEHANDLE note, const std::string& name, const std::vector<std::string>& entries) {
  DHANDLE list = NULLHANDLE;
  void* bytes = nullptr;
  uint16_t size = 0;
  if (KRVSTATUS status = ListAllocate(0, 0, LIST_NO_PREFIX, &list, &bytes, &size)) return status;
  MemUnlock(list);
  for (size_t index = 0; index < entries.size(); ++index) {
    const std::string& entry = entries[index];
    if (KRVSTATUS status = ListEntryAdd(list, LIST_NO_PREFIX, &size, static_cast<uint16_t>(index), entry.data(),
                                        static_cast<uint16_t>(entry.size()))) {
      // The list still belongs to this function until it is handed to the note, so a failed add
      // has to free it.
      MemFree(list);
      return status;
    }
  }
  return ItemAppendFromHandle(note, 0, name.c_str(), ItemNameLength(name.c_str()), list);
}

}  // namespace

KRVSTATUS MovePlaceholdersToLists(NOTEHANDLE note) {
  std::vector<Placeholder> found;
  if (KRVSTATUS status = ItemScan(note, CollectPlaceholder, &found)) return status;
  std::stable_sort(found.begin(), found.end(), NameLess);
  found.erase(std::unique(found.begin(), found.end(), SameName), found.end());
  // With nothing found there are no lists, and the note gets no empty record item.
  std::vector<std::vector<std::string>> lists(found.empty() ? 0 : 1);
  size_t total = 0;
  for (const Placeholder& item : found) {
    if (KRVSTATUS status = ItemDelete(note, item.name.c_str(), ItemNameLength(item.name.c_str()))) return status;
    // The 16 spare bytes cover the longest tail, ";65535;65535", which is 12 characters, and the
    // terminating null.
    char entry[ITEM_NAME_MAX + 16] = {};
    const int length = std::snprintf(entry, sizeof entry, "%s;%hu;%hu", item.name.c_str(), item.flags, item.type);
    // The limit is tested before an entry is added, so a list one byte short of it still takes a
    // whole entry and the next entry opens a new list.
    if (total >= LOG_PLACEHOLDER_LIST_BYTES) {
      lists.emplace_back();
      total = 0;
    }
    lists.back().emplace_back(entry, static_cast<size_t>(length));
    total += static_cast<size_t>(length);
  }
  for (size_t list = 0; list < lists.size(); ++list)
    if (KRVSTATUS status = AppendRecordList(note, ListName(list), lists[list])) return status;
  return NOERROR;
}

KRVSTATUS RestorePlaceholders(NOTEHANDLE note) {
  if (KRVSTATUS status = RestoreList(note, LOG_ITEM_LEGACY_PLACEHOLDERS, true)) return status;
  // Stops at the first number without an item, so MovePlaceholdersToLists has to number its lists
  // from 0 without a gap.
  for (size_t list = 0; HasItem(note, ListName(list).c_str()); ++list)
    if (KRVSTATUS status = RestoreList(note, ListName(list).c_str(), false)) return status;
  return NOERROR;
}

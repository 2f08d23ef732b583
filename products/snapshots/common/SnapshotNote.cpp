#include "common/SnapshotNote.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "common/SnapshotDatabase.h"
#include "core/items/ItemInstances.h"
#include "core/string/KRVString.h"
#include "core/string/LmbcsText.h"
#include "rivov/item.h"
#include "rivov/memory.h"
#include "rivov/note.h"
#include "rivov/status.h"

namespace {

// The bytes of the type word that begins every item value.
constexpr uint32_t TYPE_WORD_BYTES = 2;
// The placeholder entry's text: name, item flags, data type.
constexpr char PLACEHOLDER_ENTRY_FORMAT[] = "%s;%hu;%hu";
constexpr size_t PLACEHOLDER_ENTRY_BUFFER = ITEM_NAME_MAX + 16;
// The name buffer of the readers item's query.
constexpr uint16_t READERS_NAME_BUFFER = 33;

struct CaseInsensitiveName {
  bool operator()(const CKRVString& a, const CKRVString& b) const {
    return CompareText(a, static_cast<uint32_t>(a.GetLength()), b, static_cast<uint32_t>(b.GetLength()),
                       COMPARE_TEXT_NOCASE) < 0;
  }
};
struct PlaceholderInfo {
  uint16_t flags;
  uint16_t type;
};
using PlaceholderMap = std::map<CKRVString, PlaceholderInfo, CaseInsensitiveName>;

STATUS CollectPlaceholderItem(uint16_t flags, const char* name, uint16_t nameLength, const void* value,
                              uint32_t valueLength, void* context) {
  if (valueLength < TYPE_WORD_BYTES) return NOERROR;
  uint16_t type = 0;
  std::memcpy(&type, value, sizeof type);
  const bool placeholder = (flags & ITEM_PLACEHOLDER) ||
                           (!(flags & ITEM_SUMMARY) && (type == TYPE_NUMBER || type == TYPE_TIME));
  if (placeholder) (*static_cast<PlaceholderMap*>(context))[CKRVString(name, nameLength)] = {flags, type};
  return NOERROR;
}

KRVSTATUS RemovePlaceholders(NOTEHANDLE note) {
  PlaceholderMap placeholders;
  if (STATUS status = ItemScan(note, CollectPlaceholderItem, &placeholders)) return status;
  for (const auto& [name, info] : placeholders) {
    if (KRVSTATUS status = DeleteItemAll(note, name)) return status;
    char entry[PLACEHOLDER_ENTRY_BUFFER];
    std::snprintf(entry, sizeof entry, PLACEHOLDER_ENTRY_FORMAT, name.GetText(), info.flags, info.type);
    if (STATUS status = ItemTextListAppend(note, SNAP_ITEM_PLACEHOLDERS, entry, ITEM_TEXT_NUL_TERMINATED, 1))
      return status;
  }
  return NOERROR;
}

// "$Readers" with the readers flag becomes "$SnapReader" without it.
KRVSTATUS MoveReaders(NOTEHANDLE note) {
  BLOCKID item{};
  if (STATUS status = ItemInfo(note, SNAP_NOTE_READERS_ITEM, ItemNameLength(SNAP_NOTE_READERS_ITEM), &item, nullptr,
                               nullptr, nullptr))
    return status;
  char name[READERS_NAME_BUFFER] = {};
  uint16_t nameLength = 0, flags = 0, type = 0;
  DHANDLE value = NULLHANDLE;
  uint32_t valueLength = 0;
  if (STATUS status = ItemQuery(note, item, name, sizeof name, &nameLength, &flags, &type, &value, &valueLength))
    return status;
  if (!(flags & ITEM_READERS) || valueLength < TYPE_WORD_BYTES) return NOERROR;
  const auto* bytes = static_cast<const uint8_t*>(MemLock(value));
  const std::vector<uint8_t> data(bytes + TYPE_WORD_BYTES, bytes + valueLength);
  MemUnlock(value);
  if (STATUS status = ItemAppend(note, flags & ~ITEM_READERS, SNAP_ITEM_READER, ItemNameLength(SNAP_ITEM_READER),
                                 type, data.data(), static_cast<uint32_t>(data.size())))
    return status;
  return ItemDelete(note, name, nameLength);
}

uint16_t NoteClass(NOTEHANDLE note) {
  uint16_t noteClass = 0;
  NoteHeaderGet(note, NOTE_FIELD_CLASS, &noteClass);
  return noteClass;
}

}  // namespace

KRVSTATUS PrepareSnapshotNote(NOTEHANDLE note) {
  if (NoteClass(note) & NOTE_CLASS_FORM)
    if (KRVSTATUS status = RemovePlaceholders(note)) return status;
  const uint16_t noteClass = NoteClass(note);
  if (STATUS status = ItemSetNumber(note, SNAP_ITEM_NOTE_CLASS, noteClass)) return status;
  const uint16_t documentClass = NOTE_CLASS_DOCUMENT;
  if (STATUS status = NoteHeaderSet(note, NOTE_FIELD_CLASS, &documentClass)) return status;
  const KRVSTATUS status = MoveReaders(note);
  return IsStatus(status, STATUS_ITEM_NOT_FOUND) ? NOERROR : status;
}

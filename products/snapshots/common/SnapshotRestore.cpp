/*
 * Rebuilds the original note from an open snapshot document, working only on the note in memory.
 * Placeholder entries are parsed and appended as items first, then class, readers and universal id
 * are put back from the snapshot's own items. The first failing step ends the restore and is named
 * in the report. DeleteSnapshotItems has to come after RestoreSnapshotFields, which still reads
 * the items it removes.
 */
#include "common/SnapshotRestore.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/ItemInPlace.h"
#include "common/SnapshotDatabase.h"
#include "core/items/IdentifierText.h"
#include "core/items/ItemInstances.h"
#include "rivov/item.h"
#include "rivov/note.h"
#include "rivov/status.h"

namespace {

// Buffers: a text-list entry, the universal-id text.
constexpr uint16_t PLACEHOLDER_ENTRY_BUFFER = 65535;
constexpr uint16_t UNID_TEXT_BUFFER = 64;  // room past the 32 digits: a longer text is damaged
// The value a restored number or time placeholder gets: 0, or the zero time.
constexpr uint8_t ZERO_VALUE[8] = {};

// The items restore removes again, in the order they are deleted.
constexpr const char* SNAPSHOT_ITEMS[] = {SNAP_ITEM_NOTE_CLASS, SNAP_ITEM_PLACEHOLDERS, SNAP_ITEM_READER,
                                          SNAP_ITEM_SERVER,     SNAP_ITEM_PATH,         SNAP_ITEM_UNID,
                                          SNAP_ITEM_TIME_COPIED, SNAP_ITEM_OPERATION,   SNAP_ITEM_UPDATED_BY,
                                          SNAP_ITEM_ATTACHMENTS};

// The name points into the entry's text and is not terminated, so it is valid only with nameLength
// and until that buffer is refilled.
struct Placeholder {
  const char* name;
  uint16_t nameLength;
  uint16_t flags;
  uint16_t type;
};

// A decimal 16-bit number running up to `end`; false when the text is anything else.
bool ParseWord(const char* text, const char* end, uint16_t* value) {
  // Five digits are enough for 65535 and keep the sum at 99999 or less, so it cannot overflow
  // before the range check below.
  if (text == end || end - text > 5) return false;
  unsigned long number = 0;
  for (const char* c = text; c != end; ++c) {
    if (*c < '0' || *c > '9') return false;
    number = number * 10 + static_cast<unsigned long>(*c - '0');
  }
  if (number > 0xFFFF) return false;
  *value = static_cast<uint16_t>(number);
  return true;
}

// "name;flags;type" of `length` bytes.
bool ParsePlaceholder(const char* entry, uint16_t length, Placeholder* placeholder) {
  const char* end = entry + length;
  const char* first = static_cast<const char*>(std::memchr(entry, ';', length));
  if (!first || first == entry || first - entry > ITEM_NAME_MAX) return false;
  // For "Total;4;768" the separators give a name of 5 bytes, flags 4 and type 768. A further ";"
  // would land in the type text, and ParseWord refuses it.
  const char* second = static_cast<const char*>(std::memchr(first + 1, ';', static_cast<size_t>(end - first - 1)));
  if (!second) return false;
  placeholder->name = entry;
  placeholder->nameLength = static_cast<uint16_t>(first - entry);
  return ParseWord(first + 1, second, &placeholder->flags) && ParseWord(second + 1, end, &placeholder->type);
}

STATUS AppendPlaceholder(NOTEHANDLE note, const Placeholder& item) {
  // A summary number or time gets no value here, just like items of other types.
  const bool zeroValue = !(item.flags & ITEM_SUMMARY) && (item.type == TYPE_NUMBER || item.type == TYPE_TIME);
  return ItemAppend(note, item.flags, item.name, item.nameLength, item.type, zeroValue ? ZERO_VALUE : nullptr,
                    zeroValue ? sizeof ZERO_VALUE : 0);
}

bool HasItem(NOTEHANDLE note, const char* name) {
  return ItemInfo(note, name, ItemNameLength(name), nullptr, nullptr, nullptr, nullptr) == NOERROR;
}

KRVSTATUS RestoreNoteClass(NOTEHANDLE note) {
  double number = 0;
  if (!ItemGetNumber(note, SNAP_ITEM_NOTE_CLASS, &number)) return STATUS_ITEM_NOT_FOUND;
  // The number goes through a 32-bit integer first, because converting a double straight to a
  // 16-bit type is undefined when the value does not fit.
  const auto noteClass = static_cast<uint16_t>(static_cast<int32_t>(number));
  return NoteHeaderSet(note, NOTE_FIELD_CLASS, &noteClass);
}

// "$SnapReader" becomes "$Readers" again, with the readers flag, in its place.
KRVSTATUS RestoreReaders(NOTEHANDLE note) {
  BLOCKID item{};
  // Not finding the item is normal: PrepareSnapshotNote creates it only when the note had a
  // "$Readers" item with the readers flag.
  if (ItemInfo(note, SNAP_ITEM_READER, ItemNameLength(SNAP_ITEM_READER), &item, nullptr, nullptr, nullptr) != NOERROR)
    return NOERROR;
  uint16_t flags = 0;
  if (STATUS status = ItemQuery(note, item, nullptr, 0, nullptr, &flags, nullptr, nullptr, nullptr)) return status;
  return ReplaceItemInPlace(note, item, SNAP_NOTE_READERS_ITEM, flags | ITEM_READERS);
}

// The note's universal id from "$SnapUNID"; the sequence of the snapshot's own id stays.
KRVSTATUS RestoreUnid(NOTEHANDLE note) {
  char text[UNID_TEXT_BUFFER] = {};
  ItemGetText(note, SNAP_ITEM_UNID, text, sizeof text);
  ORIGINATORID oid{};
  // The whole id is read first, so that writing it back changes only the File and Note parts.
  if (STATUS status = NoteHeaderGet(note, NOTE_FIELD_OID, &oid)) return status;
  UNID unid{};
  if (!ParseUnidDigits(text, &unid)) return STATUS_VALUE_DAMAGED;
  oid.File = unid.File;
  oid.Note = unid.Note;
  return NoteHeaderSet(note, NOTE_FIELD_OID, &oid);
}

}  // namespace

KRVSTATUS RestorePlaceholderItems(NOTEHANDLE note, std::vector<CKRVString>* names) {
  std::vector<char> entry(PLACEHOLDER_ENTRY_BUFFER);
  KRVSTATUS last = NOERROR;
  const uint16_t count = ItemTextListCount(note, SNAP_ITEM_PLACEHOLDERS);
  for (uint16_t i = 0; i < count; ++i) {
    const uint16_t length = ItemTextListEntryGet(note, SNAP_ITEM_PLACEHOLDERS, i, entry.data(), PLACEHOLDER_ENTRY_BUFFER);
    Placeholder placeholder{};
    if (!ParsePlaceholder(entry.data(), length, &placeholder)) {
      last = STATUS_VALUE_DAMAGED;
      continue;
    }
    last = AppendPlaceholder(note, placeholder);
    // The name is copied now because the next entry overwrites the buffer; it is listed even when
    // the append failed.
    names->emplace_back(placeholder.name, placeholder.nameLength);
  }
  return last;
}

KRVSTATUS RestoreSnapshotFields(NOTEHANDLE note, SnapshotRestoreReport* report) {
  // Noted before any step can fail, so the report holds it on failure too.
  report->keptAttachments = HasItem(note, SNAP_ITEM_ATTACHMENTS);
  if (HasItem(note, SNAP_ITEM_PLACEHOLDERS)) {
    if (KRVSTATUS status = RestorePlaceholderItems(note, &report->itemsWithoutValues)) {
      report->damagedItem = SNAP_ITEM_PLACEHOLDERS;
      return status;
    }
  }
  const struct {
    KRVSTATUS (*restore)(NOTEHANDLE);
    const char* item;  // the snapshot item a failure names
  } steps[] = {{RestoreNoteClass, SNAP_ITEM_NOTE_CLASS}, {RestoreReaders, SNAP_ITEM_READER}, {RestoreUnid, SNAP_ITEM_UNID}};
  for (const auto& step : steps) {
    // A failure returns at once, but what earlier steps changed stays in the note in memory.
    if (KRVSTATUS status = step.restore(note)) {
      report->damagedItem = step.item;
      return status;
    }
  }
  return NOERROR;
}

void DeleteSnapshotItems(NOTEHANDLE note) {
  // Statuses are ignored because a snapshot need not carry all of these items; the time copied,
  // for one, is written for updates only.
  for (const char* name : SNAPSHOT_ITEMS) ItemDelete(note, name, ItemNameLength(name));
}

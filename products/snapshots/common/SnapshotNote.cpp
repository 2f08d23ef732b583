#include "common/SnapshotNote.h"

#include <cstring>
#include <vector>

#include "common/SnapshotDatabase.h"
#include "core/items/ItemInstances.h"
#include "rivov/item.h"
#include "rivov/memory.h"
#include "rivov/note.h"
#include "rivov/status.h"

namespace {

// The bytes of the type word that begins every item value.
constexpr uint32_t TYPE_WORD_BYTES = 2;
// The name buffer of the readers item's query.
constexpr uint16_t READERS_NAME_BUFFER = 33;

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

}  // namespace

KRVSTATUS PrepareSnapshotNote(NOTEHANDLE note) {
  uint16_t noteClass = 0;
  NoteHeaderGet(note, NOTE_FIELD_CLASS, &noteClass);
  if (STATUS status = ItemSetNumber(note, SNAP_ITEM_NOTE_CLASS, noteClass)) return status;
  const uint16_t documentClass = NOTE_CLASS_DOCUMENT;
  if (STATUS status = NoteHeaderSet(note, NOTE_FIELD_CLASS, &documentClass)) return status;
  const KRVSTATUS status = MoveReaders(note);
  return IsStatus(status, STATUS_ITEM_NOT_FOUND) ? NOERROR : status;
}

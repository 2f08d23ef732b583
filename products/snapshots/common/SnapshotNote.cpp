/*
 * Rewrites an open note in memory so that it can be stored as a data document and later turned
 * back. The original class goes into an item before the header is overwritten, and reader
 * restrictions move to an item without the readers flag.
 */
#include "common/SnapshotNote.h"

#include "common/ItemInPlace.h"
#include "common/SnapshotDatabase.h"
#include "core/items/ItemInstances.h"
#include "rivov/item.h"
#include "rivov/note.h"
#include "rivov/status.h"

namespace {

// "$Readers" with the readers flag becomes "$SnapReader" without it, in its place; other
// instances of "$Readers" go.
KRVSTATUS MoveReaders(NOTEHANDLE note) {
  BLOCKID item{};
  if (STATUS status = ItemInfo(note, SNAP_NOTE_READERS_ITEM, ItemNameLength(SNAP_NOTE_READERS_ITEM), &item, nullptr,
                               nullptr, nullptr))
    return status;
  uint16_t flags = 0;
  if (STATUS status = ItemQuery(note, item, nullptr, 0, nullptr, &flags, nullptr, nullptr, nullptr)) return status;
  // Without the readers flag the item restricts nobody, so it stays under its own name.
  if (!(flags & ITEM_READERS)) return NOERROR;
  if (KRVSTATUS status = ReplaceItemInPlace(note, item, SNAP_ITEM_READER, flags & ~ITEM_READERS)) return status;
  return ItemDelete(note, SNAP_NOTE_READERS_ITEM, ItemNameLength(SNAP_NOTE_READERS_ITEM));
}

}  // namespace

KRVSTATUS PrepareSnapshotNote(NOTEHANDLE note) {
  uint16_t noteClass = 0;
  NoteHeaderGet(note, NOTE_FIELD_CLASS, &noteClass);
  if (STATUS status = ItemSetNumber(note, SNAP_ITEM_NOTE_CLASS, noteClass)) return status;
  const uint16_t documentClass = NOTE_CLASS_DOCUMENT;
  if (STATUS status = NoteHeaderSet(note, NOTE_FIELD_CLASS, &documentClass)) return status;
  const KRVSTATUS status = MoveReaders(note);
  // This status may also come from MoveReaders' last delete, when the replaced instance was the
  // only one.
  return IsStatus(status, STATUS_ITEM_NOT_FOUND) ? NOERROR : status;
}

#include "attach/object_carry.h"

#include <map>

#include "attach/object_reference.h"
#include "db/database.h"
#include "rivov/db.h"
#include "store/damage_record.h"

namespace rivov {
namespace {

void RemoveMade(DatabaseFile& to, const std::vector<uint32_t>& made) {
  for (uint32_t id : made) to.ObjectDelete(id);
}

}  // namespace

STATUS CarryObjects(DatabaseFile& from, DatabaseFile& to, NOTEID note, std::vector<StoredItem>* items,
                    std::vector<uint32_t>* made) {
  if (from.path() == to.path()) return NOERROR;  // the objects are there already
  std::map<uint32_t, uint32_t> moved;            // an object named twice travels once
  ObjectReference reference;
  for (StoredItem& item : *items) {
    if (!ReadObjectReference(item.value, &reference)) continue;
    auto [entry, first] = moved.try_emplace(reference.id, 0);
    if (first) {
      std::vector<uint8_t> bytes;
      STATUS status = from.ObjectGet(reference.id, &bytes);
      if (status == STATUS_OBJECT_NOT_FOUND || status == STATUS_DB_DAMAGED) {
        RecordDamage(from.path(), note, ObjectText(reference));
        status = STATUS_DB_DAMAGED;
      }
      if (!status) status = to.ObjectPut(bytes, &entry->second);
      if (status) {
        RemoveMade(to, *made);
        made->clear();
        return status;
      }
      made->push_back(entry->second);
    }
    SetObjectId(item.value, entry->second);
  }
  return NOERROR;
}

STATUS SaveCopyWithObjects(DatabaseFile& from, DatabaseFile& to, StoredNote& note) {
  std::vector<uint32_t> made;
  if (STATUS status = CarryObjects(from, to, note.header.id, &note.items, &made)) return status;
  const STATUS status = to.SaveNote(note, 0, NowKey());
  if (status) RemoveMade(to, made);
  return status;
}

}  // namespace rivov

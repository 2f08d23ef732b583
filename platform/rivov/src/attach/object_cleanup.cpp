#include "attach/object_cleanup.h"

#include "attach/object_reference.h"
#include "db/database.h"
#include "note/open_note.h"
#include "rivov/status.h"

namespace rivov {

void RemoveUnnamedObjects(DatabaseFile& file, const std::set<uint32_t>& candidates) {
  if (candidates.empty()) return;
  std::set<uint32_t> unnamed = candidates;
  ObjectReference reference;
  const STATUS status = file.ForEachItemOfType(TYPE_OBJECT, 0xFFFF, [&](NOTEID, const std::vector<uint8_t>& value) {
    if (ReadObjectReference(value, &reference)) unnamed.erase(reference.id);
    return STATUS(NOERROR);
  });
  if (status) return;  // an unreadable store: keep everything
  for (uint32_t id : unnamed) file.ObjectDelete(id);
}

STATUS NoteObjectsFile(NOTEHANDLE handle, std::shared_ptr<DatabaseFile>* file) {
  LockedNote note;
  if (STATUS status = LockNote(handle, &note)) return status;
  if (!note->objects_file) return DatabaseFileOf(note->db, file);
  *file = note->objects_file;
  return NOERROR;
}

STATUS HoldNewObject(NOTEHANDLE handle, std::shared_ptr<DatabaseFile> file, uint32_t id) {
  LockedNote note;
  if (STATUS status = LockNote(handle, &note)) return status;
  note->new_objects.push_back(std::make_shared<NewObject>(std::move(file), id));
  return NOERROR;
}

}  // namespace rivov

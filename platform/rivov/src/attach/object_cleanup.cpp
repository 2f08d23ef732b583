#include "attach/object_cleanup.h"

#include "attach/file_object.h"
#include "db/database.h"
#include "note/open_note.h"
#include "rivov/attach.h"
#include "rivov/status.h"

namespace rivov {

std::set<uint32_t> ObjectsNamedBy(const std::vector<StoredItem>& items) {
  std::set<uint32_t> ids;
  AttachedFile file;
  for (const StoredItem& item : items) {
    if (SameItemName(item.name, ATTACH_ITEM_NAME) &&
        ReadFileObject(item.value.data(), static_cast<uint32_t>(item.value.size()), &file))
      ids.insert(uint32_t{file.object.ObjectId});  // a copy: the packed field may not be aligned
  }
  return ids;
}

void RemoveUnnamedObjects(DatabaseFile& file, const std::set<uint32_t>& candidates) {
  if (candidates.empty()) return;
  std::set<uint32_t> unnamed = candidates;
  AttachedFile attached;
  const STATUS status = file.ForEachItemNamed(ATTACH_ITEM_NAME, 0xFFFF, [&](NOTEID, const std::vector<uint8_t>& value) {
    if (ReadFileObject(value.data(), static_cast<uint32_t>(value.size()), &attached))
      unnamed.erase(uint32_t{attached.object.ObjectId});
    return STATUS(NOERROR);
  });
  if (status) return;  // an unreadable store: keep everything
  for (uint32_t id : unnamed) file.ObjectDelete(id);
}

STATUS HoldNewObject(NOTEHANDLE handle, DBHANDLE db, uint32_t id) {
  std::shared_ptr<DatabaseFile> file;
  if (STATUS status = DatabaseFileOf(db, &file)) return status;
  LockedNote note;
  if (STATUS status = LockNote(handle, &note)) return status;
  note->new_objects.push_back(std::make_shared<NewObject>(std::move(file), id));
  return NOERROR;
}

}  // namespace rivov

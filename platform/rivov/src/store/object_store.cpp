#include "store/object_store.h"

#include "db/database.h"
#include "rivov/status.h"

namespace rivov {

STATUS ObjectPut(DBHANDLE db, const std::vector<uint8_t>& data, uint32_t* object_id) {
  if (!object_id) return STATUS_ARGUMENT_INVALID;
  std::shared_ptr<DatabaseFile> file;
  if (STATUS status = DatabaseFileOf(db, &file)) return status;
  return file->ObjectPut(data, object_id);
}

STATUS ObjectGet(DBHANDLE db, uint32_t object_id, std::vector<uint8_t>* data) {
  if (!data) return STATUS_ARGUMENT_INVALID;
  std::shared_ptr<DatabaseFile> file;
  if (STATUS status = DatabaseFileOf(db, &file)) return status;
  return file->ObjectGet(object_id, data);
}

STATUS ObjectSize(DBHANDLE db, uint32_t object_id, uint32_t* size) {
  if (!size) return STATUS_ARGUMENT_INVALID;
  std::shared_ptr<DatabaseFile> file;
  if (STATUS status = DatabaseFileOf(db, &file)) return status;
  return file->ObjectSize(object_id, size);
}

STATUS ObjectDelete(DBHANDLE db, uint32_t object_id) {
  std::shared_ptr<DatabaseFile> file;
  if (STATUS status = DatabaseFileOf(db, &file)) return status;
  return file->ObjectDelete(object_id);
}

}  // namespace rivov

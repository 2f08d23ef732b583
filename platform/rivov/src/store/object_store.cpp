/*
 * Passes object calls on a database handle to the DatabaseFile behind it. The exported calls sit
 * on the functions of the namespace, which check the output pointer, look up the file and hold a
 * shared pointer to it until the call is done. Only the partial read adds work of its own.
 */
#include "store/object_store.h"

#include "db/database.h"
#include "memory/memory_blocks.h"
#include "rivov/db.h"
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

RIVOV_API STATUS DbObjectCreate(DBHANDLE db, const void* data, uint32_t length, uint32_t* object_id) {
  // Null data with length 0 makes an empty object. A null `object_id` is refused further down, in
  // ObjectPut.
  if (length && !data) return STATUS_ARGUMENT_INVALID;
  const auto* bytes = static_cast<const uint8_t*>(data);
  return rivov::ObjectPut(db, std::vector<uint8_t>(bytes, bytes + length), object_id);
}

RIVOV_API STATUS DbObjectSize(DBHANDLE db, uint32_t object_id, uint32_t* size) {
  return rivov::ObjectSize(db, object_id, size);
}

RIVOV_API STATUS DbObjectRead(DBHANDLE db, uint32_t object_id, uint32_t offset, uint32_t length, DHANDLE* data) {
  if (!data) return STATUS_ARGUMENT_INVALID;
  *data = NULLHANDLE;
  // The whole object is read even for a small piece, because its sum covers all its bytes.
  std::vector<uint8_t> bytes;
  if (STATUS status = rivov::ObjectGet(db, object_id, &bytes)) return status;
  // This must come before the subtraction, which would wrap for a larger offset. Of 10 bytes,
  // offset 4 leaves 6: a length of 7 is refused, not shortened, while offset 10 with
  // OBJECT_READ_ALL gives no bytes.
  if (offset > bytes.size()) return STATUS_ARGUMENT_INVALID;
  size_t available = bytes.size() - offset;
  if (length != OBJECT_READ_ALL && length > available) return STATUS_ARGUMENT_INVALID;
  size_t count = length == OBJECT_READ_ALL ? available : length;
  bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
  bytes.resize(count);
  *data = rivov::AdoptBlock(std::move(bytes));
  return *data ? NOERROR : STATUS_OUT_OF_MEMORY;
}

RIVOV_API STATUS DbObjectDelete(DBHANDLE db, uint32_t object_id) { return rivov::ObjectDelete(db, object_id); }

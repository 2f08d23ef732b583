// The object store of a database: numbered blobs (attachments, agent run data) kept in
// the database file beside its notes.
#pragma once
#include <cstdint>
#include <vector>

#include "rivov/types.h"

namespace rivov {

// STATUS_OBJECT_NOT_FOUND for an id the database does not hold.
STATUS ObjectPut(DBHANDLE db, const std::vector<uint8_t>& data, uint32_t* object_id);
STATUS ObjectGet(DBHANDLE db, uint32_t object_id, std::vector<uint8_t>* data);
STATUS ObjectSize(DBHANDLE db, uint32_t object_id, uint32_t* size);
STATUS ObjectDelete(DBHANDLE db, uint32_t object_id);

}  // namespace rivov

// Indexes shared between the collections and lookups of a process: one per view and
// database, reused while neither the data nor the design of the databases changed.
#pragma once
#include <memory>

#include "rivov/types.h"
#include "view/view_index.h"

namespace rivov::view {

// The index of `view_id`: rebuilt when `rebuild` is set or a design changed since it was
// built; when only the data changed, a plain sorted index takes in the changed notes and
// any other is rebuilt.
STATUS AcquireIndex(DBHANDLE view_db, DBHANDLE data_db, NOTEID view_id, bool rebuild,
                    std::shared_ptr<const ViewIndex>* index);

}  // namespace rivov::view

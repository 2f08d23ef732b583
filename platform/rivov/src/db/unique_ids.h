// Fresh identities: database and replica ids for new files, originator ids for new
// notes. Unique across processes: a random half plus a clock that never repeats.
#pragma once
#include "rivov/types.h"

namespace rivov {

DBID NewDbId();
// A new originator id (sequence 0) for a note of the database with `db_id`.
ORIGINATORID NewOid(const DBID& db_id);

}  // namespace rivov

// The snapshot browser's run for one database: the database checked once, then the main
// window shown modally. A database that does not open is shown in a box.
#pragma once
#include "core/entry/ProductResult.h"
#include "core/messages/MessageTable.h"
#include "rivov/types.h"

// The product's work inside the entry frame (no result block); the open's status.
KRVSTATUS RunSnapshotBrowser(const char* path, NOTEID noteId, ProductResult* result);

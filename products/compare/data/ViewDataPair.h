// The comparison of two databases' data documents through a view of the same title: the
// root pair of the two view nodes, with progress while the views are counted.
#pragma once
#include <cstdint>

#include "core/messages/MessageTable.h"
#include "rivov/types.h"

class CDIFFParentTree;

// Comparison flag: no progress window while the pair is built.
enum : uint32_t { VIEW_DATA_NO_PROGRESS = 0x0001 };

// Keeps the handles (the caller's), flags and view name in the session, marks it a data
// comparison and inserts the root pair; captions are "title ( view )". Always 0.
KRVSTATUS InitViewDataPair(CDIFFParentTree& session, DBHANDLE left, DBHANDLE right, const char* viewName,
                           uint32_t flags);

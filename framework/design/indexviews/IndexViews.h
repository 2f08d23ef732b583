// The suite's hidden index views in every database it works on: "($KRVDesign)" lists every
// design note with the summary items the products show, "($KRVData)" the data documents
// that carry a "$KRVTitle". They are made on first use and made anew when their version
// item is not the one their creation writes.
#pragma once
#include <cstdint>

#include "core/messages/MessageTable.h"
#include "rivov/search.h"
#include "rivov/types.h"

// FindDesignView flags: bit 0 forbids creating the view.
enum : uint16_t { FIND_VIEW_NO_CREATE = 0x0001 };

// The note id of the view, made or renewed on demand; STATUS_NOT_FOUND (1028) when there is
// none (creating forbidden, or none found after creating); a failed search answers its status.
KRVSTATUS FindDesignView(DBHANDLE database, NOTEID* viewId, uint16_t flags);
KRVSTATUS FindDataView(DBHANDLE database, NOTEID* viewId);

// Write a new index view note; the note is closed on every path.
KRVSTATUS CreateDesignView(DBHANDLE database);
KRVSTATUS CreateDataView(DBHANDLE database);

// A DbSearch callback over the design collection class (summary wanted) whose context is the
// database: deletes every note titled "($KRVData)" or "($KRVDesign)", leaving no stub.
STATUS DeleteIndexViewCallback(void* context, const SEARCH_MATCH* match, const void* summary);

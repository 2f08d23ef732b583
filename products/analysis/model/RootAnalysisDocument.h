// The top of a chain of analysis documents: following "fspvUNIDParent_WB" from a document
// up to the one whose parent text is empty (an element's own, or the database's).
#pragma once
#include "core/messages/MessageTable.h"
#include "rivov/status.h"
#include "rivov/types.h"

// A chain that comes back to a document already passed answers this (damaged documents).
constexpr KRVSTATUS ROOT_ANALYSIS_LOOP = STATUS_VALUE_DAMAGED;

// The universal id of the top of `document`'s chain: 0, ROOT_ANALYSIS_LOOP, or the status of
// opening an ancestor that cannot be opened.
KRVSTATUS FindRootAnalysisUnid(DBHANDLE analysisDb, NOTEHANDLE document, UNID* out);
// Opens the top of the chain (the caller closes it); a failed look-up or open answers its status.
KRVSTATUS OpenRootAnalysisDocument(DBHANDLE analysisDb, NOTEHANDLE document, NOTEHANDLE* out);

// The source-control items ("$NOLVA..." names) that source control writes into design
// notes, and their removal.
#pragma once
#include "core/messages/MessageTable.h"
#include "rivov/types.h"

// Deletes every item whose name begins with "$NOLVA", all instances; the scan's status.
KRVSTATUS RemoveSourceControlItems(NOTEHANDLE note);

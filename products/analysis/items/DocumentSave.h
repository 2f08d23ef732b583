// Saving analysis documents: a failed save is reported with the document's title and
// answered marked as reported, so that callers up the tree pass it on without a second line.
#pragma once
#include <cstdint>

#include "core/messages/MessageTable.h"
#include "rivov/types.h"

// 0, or the save's status with STATUS_REPORTED_BIT after reporting it.
KRVSTATUS SaveAnalysisDocument(NOTEHANDLE note, uint16_t updateFlags);

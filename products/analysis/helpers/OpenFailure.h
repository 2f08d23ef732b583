// The report of a database that did not open: an error line "Error: '<status text>'
// opening database '<path>'.", unless the status was reported already.
#pragma once
#include "core/messages/MessageTable.h"

// Answers the status as it came.
KRVSTATUS ReportOpenFailure(KRVSTATUS status, const char* path);

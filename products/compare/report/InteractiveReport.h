// The start dialog's reports: the comparison built over two open databases, the report
// sheet asked for the report database, title and options, then the report written with
// a box saying where it went.
#pragma once
#include <cstdint>

#include "core/messages/MessageTable.h"
#include "rivov/types.h"

class CWnd;

// A design report, or with a view name a data report; the databases stay the caller's.
// Nothing happens after Cancel. 0, or the failure the user was shown.
KRVSTATUS RunInteractiveReport(DBHANDLE first, DBHANDLE second, const char* viewName, uint32_t flags, CWnd* parent);

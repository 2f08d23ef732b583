// Refreshing a database's design from its template on a server for the Designer plug-in:
// on the caller's thread, or in a background job that reports every message of the refresh
// on the caller's queue and ends with QUIT "...". Each refresh writes only to its own queue.
#pragma once
#include <cstdint>

#include "core/messages/MessageTable.h"
#include "rivov/types.h"

// Refreshes now; the refresh's status. With no refresh queue on this thread the refresh's
// messages go nowhere.
KRVSTATUS RefreshDesign(const char* server, DBHANDLE db, uint32_t flags);
// Starts the background job (its own handle on `db` taken now); 0, or the status of
// starting it.
KRVSTATUS StartDesignRefreshJob(const char* server, DBHANDLE db, uint32_t flags, const char* queueName);
// The refresh's message callback: a GENERIC record on this thread's refresh queue. Always 0.
STATUS SendDesignRefreshMessage(const char* text, void* unused);

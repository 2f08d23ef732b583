// Signing a database's design for the Designer plug-in: every design note of the chosen
// classes (changed since a time, when one is given) in a background job, or one design
// element found by name on the caller's thread. Both report on the caller's queue and end
// with QUIT "Exiting sign...".
#pragma once
#include <cstdint>

#include "core/messages/MessageTable.h"
#include "rivov/types.h"

// Starts the background job; 0, or the status of starting it. The job takes its own handle
// on `db`, so the caller may close its handle as soon as this returns.
KRVSTATUS StartSignJob(DBHANDLE db, const void* context, uint32_t options, const TIMEDATE* since, const char* signer,
                       const char* queueName);
// Signs the design element `name` of `db` now; the status of the work, or of opening the
// queue (nothing is then done).
KRVSTATUS SignDesignElement(DBHANDLE db, const void* context, uint32_t options, const char* signer, const char* name,
                            const char* queueName);

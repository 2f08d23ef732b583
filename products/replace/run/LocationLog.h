// Log lines of a run written at the location path, which first writes the location entries
// not yet written, so that the log shows where each line belongs; without a path the line
// goes straight to the host.
#pragma once
#include <cstdint>

#include "core/messages/MessageTable.h"

class CKRVLocationPath;

// The entry of the element in hand (a note, the database header, the access-control list)
// as the path's only transient entry: the lines logged after it go under its name.
void EnterElementLocation(CKRVLocationPath* path, const char* name);

// `logFlags` carries the level in its low bits and the line kind above them.
void LogAtLocation(CKRVLocationPath* path, uint32_t logFlags, const char* text);
// The product message `id` formatted with the arguments.
void LogMessageAtLocation(CKRVLocationPath* path, uint32_t logFlags, KRVSTATUS id, ...);

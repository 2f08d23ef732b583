// Compiling the RivovScript of a database's design notes and signing them again, as the
// scripted export runs it: each chosen note compiled, re-signed in memory and saved once.
#pragma once
#include <cstdint>

#include "core/messages/MessageTable.h"
#include "rivov/types.h"

// Which notes a call compiles and signs.
enum : uint32_t {
  COMPILE_SIGN_OTHER_NOTES = 0x01,        // every design note but agents and V3 macros
  COMPILE_SIGN_AGENTS = 0x02,             // agents and V3 macros
  COMPILE_SIGN_SKIP_VERIFIED = 0x04,      // leave out notes whose signature verifies
};

// The database's design notes in set order; 0 at once for flags 0. The path is refused
// like a scripted search's (MSG_DAXR_BAD_SOURCE_DATABASE), a directory with
// MSG_REPORT_DB_IS_DIRECTORY; the first note that fails ends the call with its status, the
// notes before it staying done.
KRVSTATUS CompileAndSignDatabase(const char* path, uint32_t flags);

// One note: left alone (0) when the flags do not choose it; else compiled (nothing to
// compile counts as done), signed and saved once. A failing save leaves the stored note
// as it was.
KRVSTATUS CompileAndSignNote(DBHANDLE database, uint32_t flags, NOTEID noteId);

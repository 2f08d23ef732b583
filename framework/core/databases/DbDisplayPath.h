// How an open database is named to the user: its title, then its server ("Local" for this
// machine) and, when asked, its file.
#pragma once
#include <cstdint>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "rivov/types.h"

// Flags of GetDbDisplayPath.
enum : uint32_t {
  DB_DISPLAY_WITH_FILE = 0x1,   // " (file)" after the server
  DB_DISPLAY_NO_SERVER = 0x2,   // the title without " / server"
};

// "Title / Server"; 0, or the failing platform status with `out` left alone.
KRVSTATUS GetDbDisplayPath(DBHANDLE db, uint32_t flags, CKRVString* out);

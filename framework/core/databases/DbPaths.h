// Paths of databases: the network path of an open database split into server and file,
// the same for a server and file not yet opened, and a path split into directory and name.
#pragma once
#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "rivov/types.h"

// Buffers the platform fills with a path, a server part or a file part (NUL included).
enum : uint32_t { DB_PATH_PART_BUFFER = 260 };

// Paths of an open database. Each returns 0 or the failing platform status; an output is
// replaced only when the call that gives it succeeded, and any output may be null.
KRVSTATUS GetDbCanonicalPath(DBHANDLE db, CKRVString* out);
// isDirectory: whether the handle opened a directory; file and expandedFile: the file
// parts of the canonical and of the expanded path.
KRVSTATUS GetDbServerAndFile(DBHANDLE db, bool* isDirectory, CKRVString* server, CKRVString* file,
                             CKRVString* expandedFile);
// Opens `filePath` on `server` ("" for this machine), answers as above and closes it again.
KRVSTATUS GetDbServerAndFileByPath(const char* server, const char* filePath, bool* isDirectory, CKRVString* file,
                                   CKRVString* expandedFile);

// Splitting texts. SplitNetPath: "server!!file" into its parts (0 or the platform's status).
KRVSTATUS SplitNetPath(const char* path, CKRVString* server, CKRVString* file);
// Splits after the last "/", ":" or "\"; a path without one, or whose only one comes first,
// is all name.
void SplitPathDirectory(const char* path, CKRVString* directory, CKRVString* name);

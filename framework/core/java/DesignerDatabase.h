// The database the Designer plug-in names, and the plug-in's window as the parent of the
// library's dialogs.
#pragma once
#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"

// Network path size the resolution builds.
constexpr uint32_t DESIGNER_PATH_BYTES = 260;

// The network path of the database named by server and file path, or, when the file path
// is empty, by server and replica id (16 hex digits, the id's second word first). The
// failing step's platform status, with `path` left as it was; 0 when resolved.
KRVSTATUS ResolveDesignerDatabasePath(const char* server, const char* filePath, const char* replicaId,
                                      CKRVString* path);

// Makes the top-level window of the foreground window (the plug-in's) the main window of
// the module's application, so that the library's dialogs are owned by it.
void FixModalParent();

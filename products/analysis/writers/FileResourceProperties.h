// The file-resource writer: title and aliases, comment, options, file name, size, time and
// MIME type of a file or style-sheet resource, as items under a caller's prefix.
#pragma once
#include "core/messages/MessageTable.h"
#include "rivov/types.h"

// prefix + "Title", "Alias", "Comment", "Options", "FileName", "FileSize", "LastMod",
// "MIMEType", "MIMEChar"; each item written only under a condition is deleted first. 0.
KRVSTATUS WriteFileResourceProperties(NOTEHANDLE designNote, NOTEHANDLE note, const char* prefix);

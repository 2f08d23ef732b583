// The file-resource writer: title and aliases, comment, options, file name, size, time and
// MIME type of a file or style-sheet resource, as items under a caller's prefix.
#pragma once
#include <vector>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "rivov/types.h"

// prefix + "Title", "Alias", "Comment", "Options", "FileName", "FileSize", "LastMod",
// "MIMEType", "MIMEChar"; each item written only under a condition is deleted first. 0.
KRVSTATUS WriteFileResourceProperties(NOTEHANDLE designNote, NOTEHANDLE note, const char* prefix);
// The option names of a file resource: "Refresh", "ReadOnly", "Preserve", "NoChange",
// "HideFromWeb", "HideFromRivov" from $Flags, then "PublicAccess" when $PublicAccess exists.
std::vector<CKRVString> FileResourceOptions(NOTEHANDLE designNote);

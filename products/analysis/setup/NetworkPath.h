// The network path of a server ("" = this machine) and a file the user named, as the
// start window's choices are stored and opened.
#pragma once
#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"

// 0 with the path (the file alone for this machine), or the platform's status with `out`
// left alone.
KRVSTATUS BuildNetPath(const CKRVString& server, const CKRVString& file, CKRVString* out);

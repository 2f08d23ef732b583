// Finding a view of a database by name: the design collection first, then the platform's
// search of all design notes (which also finds views the collection has not indexed yet).
#pragma once
#include "core/messages/MessageTable.h"
#include "rivov/types.h"

// 0 with the view's note id, or the second look-up's status.
KRVSTATUS FindViewNote(DBHANDLE db, const char* name, NOTEID* view);

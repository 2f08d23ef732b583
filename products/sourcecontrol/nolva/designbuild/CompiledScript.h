// The compiled RivovScript of a design note: removing it (the object-code records of the
// rich text and the object-code items), and listing the script actions whose object code
// is missing.
#pragma once
#include "core/messages/MessageTable.h"
#include "rivov/types.h"

// Removes the compiled script of note `noteId` of `db`, signs the note again and saves it;
// the first failing step's status.
KRVSTATUS StripCompiledScript(DBHANDLE db, NOTEID noteId);
// Prints "Note: <title>    Action: <action> (<n>) not compiled" on standard output for each
// RivovScript action of "$V5ACTIONS" without its "$SCRIPTOBJ_<n>".
void CheckActionsCompiled(NOTEHANDLE note, const char* title);

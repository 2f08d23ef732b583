// Looking a document up by key in a view: the view's collection is searched for the first
// sorted column equal to the key, and the note ids from the match on are read.
#pragma once
#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "rivov/types.h"

// 0 when a document with that key exists in the view (`noteId`, may be null, receives the
// first note id of the last buffer read); otherwise the status of opening, finding or
// reading. A key longer than a key record holds is not looked up and answers 1028.
KRVSTATUS FindDocumentByViewKey(DBHANDLE database, NOTEID viewNoteId, const CKRVString& key, NOTEID* noteId);

// The window title of a document: the title its form's window would have, computed as the
// client computes it.
#pragma once
#include "core/string/KRVString.h"
#include "rivov/types.h"

class CKRVNoteSet;

// Bytes of the computed title before the platform finishes it as a window title.
constexpr uint32_t COMPUTED_TITLE_MAX_BYTES = 1024;

// The window title of `note` (id `noteId`) of `database`: its form (item "Form", found in
// `designs`, else by name among the database's forms) computes "$WindowTitle" over it. A
// note without "Form" gives "Untitled"; a form that cannot be found or opened, or a title
// that computes empty, gives "Untitled", a blank and the form's name. Never longer than a
// window title holds.
void GetDocumentWindowTitle(DBHANDLE database, const CKRVNoteSet& designs, NOTEHANDLE note, NOTEID noteId,
                            CKRVString* caption);

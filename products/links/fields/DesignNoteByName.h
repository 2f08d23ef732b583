// Opening a design note of the checked database by its name and kind, as the field checks
// find forms, subforms and shared fields.
#pragma once
#include "core/design/DesignElementKind.h"
#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "rivov/types.h"

class CKRVNoteSet;

// The lookup's status (MSG_ENTRY_NOT_FOUND without a design-note set) or the open's; the
// caller closes the note.
KRVSTATUS OpenDesignNoteByName(const CKRVNoteSet* designs, const CKRVString& name, DesignElementKind kind,
                               NOTEHANDLE* opened);

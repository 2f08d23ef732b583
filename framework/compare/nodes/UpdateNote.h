// What a merge does to a changed note before it is saved: its script compiled when asked,
// then signed again when it was signed. CDIFFNodeData::UpdateNote saves it after that; a
// whole-note merge prepares its replacement before it removes anything.
#pragma once
#include "core/messages/MessageTable.h"
#include "rivov/types.h"

// A failed compile puts the restored, uncompiled note into *note.
KRVSTATUS PrepareNoteForSave(NOTEHANDLE* note, bool recompile);

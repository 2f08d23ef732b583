// Turning a log entry back into the element it copies (undo of a check-out, recovery,
// roll-back): class, form and universal id back, the stored items under their own names,
// the placeholders made again, every source-control item dropped.
#pragma once
#include "engine/config/DbConfigCache.h"

// 68912 when "$NOLVAUNID" is not 32 hexadecimal digits (the note is then not restored).
KRVSTATUS PrepareLogCopyForRestore(NOTEHANDLE note);
// Saves the restored element in the controlled database as note `targetNoteId` (0: a new
// note); 68962 for an entry of a newer format, nothing changed.
KRVSTATUS RestoreLogDocument(const LogDbContext& context, NOTEID targetNoteId, NOTEID logNoteId);

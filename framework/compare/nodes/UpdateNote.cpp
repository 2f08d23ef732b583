// The last step of every merge: compile the note's script when asked, sign the note again
// when it was signed, and save it.
#include "compare/nodes/UpdateNote.h"

#include "compare/nodes/DIFFNodeData.h"

#include "design/compile/CompileNoteScript.h"
#include "design/notes/SignNote.h"
#include "rivov/note.h"
#include "rivov/status.h"

// The script is compiled first, so that the new signature covers the compiled code too.
KRVSTATUS PrepareNoteForSave(NOTEHANDLE* note, bool recompile) {
  int isSigned = 0, isSealed = 0;
  const bool wasSigned = NoteSignedState(*note, &isSigned, &isSealed) == 0 && isSigned;
  if (recompile) {
    DBHANDLE db = NULLHANDLE;
    NoteHeaderGet(*note, NOTE_FIELD_DB, &db);
    uint8_t restoreFailed = 0;
    const KRVSTATUS status = CompileNoteScript(db, note, &restoreFailed, nullptr);
    // 546: nothing the platform could compile, so the note is saved as it is.
    if (status && !IsStatus(status, STATUS_ITEM_NOT_FOUND)) return status;
  }
  return wasSigned ? SignNote(*note, true) : 0;
}

KRVSTATUS CDIFFNodeData::UpdateNote(NOTEHANDLE* note, bool recompile) {
  if (const KRVSTATUS status = PrepareNoteForSave(note, recompile)) return status;
  return NoteSave(*note, UPDATE_FORCE);
}

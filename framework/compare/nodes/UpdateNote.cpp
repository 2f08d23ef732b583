// The last step of every merge: sign the note again when it was signed (expanded first for
// the classes whose signature covers their expanded form), compile its script when asked,
// and save it.
#include "compare/nodes/DIFFNodeData.h"

#include "core/platformcalls/EntryPoints.h"
#include "design/compile/CompileNoteScript.h"
#include "rivov/note.h"
#include "rivov/status.h"

namespace {

// Classes signed in their expanded form: document, help-about, form, help-using, shared field.
constexpr uint16_t EXPANDED_SIGNING_CLASSES = 0x0507;

KRVSTATUS SignAgain(NOTEHANDLE note) {
  if (const STATUS status = NoteUnsign(note)) return status;
  uint16_t noteClass = 0;
  NoteHeaderGet(note, NOTE_FIELD_CLASS, &noteClass);
  if (!(noteClass & EXPANDED_SIGNING_CLASSES)) return NoteSign(note);
  if (const KRVSTATUS status = NoteExpandCompat(note)) return status;
  if (const STATUS status = NoteSign(note)) return status;
  return NoteContract(note);
}

}  // namespace

KRVSTATUS CDIFFNodeData::UpdateNote(NOTEHANDLE* note, bool recompile) {
  int isSigned = 0, isSealed = 0;
  if (NoteSignedState(*note, &isSigned, &isSealed) == 0 && isSigned) {
    if (const KRVSTATUS status = SignAgain(*note)) return status;
  }
  if (recompile) {
    DBHANDLE db = NULLHANDLE;
    NoteHeaderGet(*note, NOTE_FIELD_DB, &db);
    uint8_t restoreFailed = 0;
    const KRVSTATUS status = CompileNoteScript(db, note, &restoreFailed, nullptr);
    // 546: nothing the platform could compile, so the note is saved as it is.
    if (status && !IsStatus(status, STATUS_ITEM_NOT_FOUND)) return status;
  }
  return NoteSave(*note, UPDATE_FORCE);
}

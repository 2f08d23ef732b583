// Signing a note again, expanded first for the classes that sign their expanded form.
#include "design/notes/SignNote.h"

#include "core/platformcalls/EntryPoints.h"
#include "rivov/note.h"

KRVSTATUS SignNote(NOTEHANDLE note, bool signUnsigned) {
  int isSigned = 0, isSealed = 0;
  if (const STATUS status = NoteSignedState(note, &isSigned, &isSealed)) return status;
  if (!isSigned && !signUnsigned) return 0;
  if (const STATUS status = NoteUnsign(note)) return status;
  uint16_t noteClass = 0;
  NoteHeaderGet(note, NOTE_FIELD_CLASS, &noteClass);
  if (!(noteClass & EXPANDED_SIGNING_CLASSES)) return NoteSign(note);
  if (const KRVSTATUS status = NoteExpandCompat(note)) return status;
  if (const STATUS status = NoteSign(note)) return status;
  return NoteContract(note);
}

// Signing a note again, expanded first for the classes that sign their expanded form.
#include "design/notes/SignNote.h"

#include "core/platformcalls/EntryPoints.h"
#include "rivov/note.h"

namespace {

STATUS SignAs(NOTEHANDLE note, const char* signer) {
  return signer ? NoteSignWithContext(note, signer, 0, 0, 0, 0, 0) : NoteSign(note);
}

}  // namespace

KRVSTATUS SignNote(NOTEHANDLE note, bool signUnsigned, const char* signer) {
  int isSigned = 0, isSealed = 0;
  if (const STATUS status = NoteSignedState(note, &isSigned, &isSealed)) return status;
  // Leaves before NoteUnsign, so an unsigned note that is not to be signed stays untouched and
  // counts as success.
  if (!isSigned && !signUnsigned) return 0;
  // The old signature goes first; if the expansion or the signing below fails, the note stays
  // without one.
  if (const STATUS status = NoteUnsign(note)) return status;
  uint16_t noteClass = 0;
  NoteHeaderGet(note, NOTE_FIELD_CLASS, &noteClass);
  // A bit mask of five classes (0x0400, 0x0100, 4, 2 and 1): one matching bit is enough to take
  // the expanded route.
  if (!(noteClass & EXPANDED_SIGNING_CLASSES)) return SignAs(note, signer);
  if (const KRVSTATUS status = NoteExpandCompat(note)) return status;
  if (const STATUS status = SignAs(note, signer)) return status;
  return NoteContract(note);
}

// Compile and sign over a database's design notes.
#include "scripted/CompileAndSign.h"

#include <memory>

#include "core/design/DesignElementKind.h"
#include "core/handles/INAPHandle.h"
#include "core/messages/FrameworkMessageIds.h"
#include "design/compile/CompileNoteScript.h"
#include "design/notes/SignNote.h"
#include "design/notesets/NoteSet.h"
#include "messages/DaxrMessageIds.h"
#include "rivov/note.h"
#include "rivov/status.h"
#include "scripted/ScriptedDatabase.h"

namespace {

// The design notes by search, script libraries after the libraries they use.
constexpr uint16_t kNoteSetFlags = NOTESET_BY_SEARCH | NOTESET_ORDER_LIBRARIES;
// Room for a signer's and a certifier's name.
constexpr uint16_t kSignerNameSize = 256;

// Compile results after which the note is still signed and saved.
constexpr KRVSTATUS kSavedAfter[] = {0, STATUS_SCRIPT_SYNTAX, MSG_UNSUPPORTED_DATATYPE, MSG_DESIGN_HIDDEN};

bool SignatureVerifies(NOTEHANDLE note) {
  int isSigned = 0, isSealed = 0;
  // An unsigned note, or one whose state cannot be read, counts as not verified, so
  // COMPILE_SIGN_SKIP_VERIFIED does not leave it out.
  if (NoteSignedState(note, &isSigned, &isSealed) != NOERROR || !isSigned) return false;
  char signer[kSignerNameSize] = {}, certifier[kSignerNameSize] = {};
  return NoteSignatureVerify(note, signer, certifier, kSignerNameSize, nullptr) == NOERROR;
}

bool Chosen(NOTEHANDLE note, uint32_t flags) {
  if ((flags & COMPILE_SIGN_SKIP_VERIFIED) && SignatureVerifies(note)) return false;
  DesignElementKind kind = DESIGN_KIND_NONE;
  GetDesignElementKind(note, &kind);
  const bool agent = kind == DESIGN_KIND_AGENT || kind == DESIGN_KIND_V3_MACRO;
  // Agents and old macros answer to one flag and the remaining kinds to the other. With only
  // COMPILE_SIGN_AGENTS set, a form is passed over.
  return flags & (agent ? COMPILE_SIGN_AGENTS : COMPILE_SIGN_OTHER_NOTES);
}

bool SavedAfter(KRVSTATUS status) {
  for (const KRVSTATUS saved : kSavedAfter)
    if (IsStatus(status, saved)) return true;
  return false;
}

}  // namespace

KRVSTATUS CompileAndSignNote(DBHANDLE database, uint32_t flags, NOTEID noteId) {
  CINAPNoteHandle note;
  if (const STATUS status = NoteOpenById(database, noteId, 0, &note.handle)) return status;
  // Ownership is claimed only once the open has succeeded, so the early returns below leave the
  // closing to the handle object.
  note.owns = true;
  if (!Chosen(note.handle, flags)) return 0;
  uint8_t restoreFailed = 0;
  // The compiler gets the address of the handle and may change it, so signing and saving must use
  // note.handle afterwards and not an earlier copy.
  KRVSTATUS status = CompileNoteScript(database, &note.handle, &restoreFailed, nullptr);
  if (restoreFailed) {
    note.owns = false;  // the compiler could not put the note back: nothing left to close
    return status;
  }
  // A missing item is not a failure here: the note goes on to be signed and saved.
  if (IsStatus(status, STATUS_ITEM_NOT_FOUND)) status = 0;
  // A result such as STATUS_SCRIPT_SYNTAX passes this test and is then dropped, because the caller
  // receives the status of the save instead.
  if (!SavedAfter(status)) return status;
  // A note that cannot be signed is not saved, so its compiled state is not written either.
  if (const KRVSTATUS signStatus = SignNote(note.handle, true)) return signStatus;
  return NoteSave(note.handle, 0);
}

KRVSTATUS CompileAndSignDatabase(const char* path, uint32_t flags) {
  if (!IsValidScriptedPath(path)) return MSG_DAXR_BAD_SOURCE_DATABASE;
  CKRVString network;
  if (const KRVSTATUS status = NetworkPath(path, &network)) return status;
  // Tested after the path checks, so a bad path is reported even when there is nothing to do; the
  // database is then not opened.
  if (!flags) return 0;
  CINAPDbHandle database;
  if (const KRVSTATUS status = OpenScriptedDatabase(network.GetText(), path, &database)) return status;
  std::unique_ptr<CKRVNoteSet> noteSet;
  if (const KRVSTATUS status = CKRVNoteSet::Create(database.handle, kNoteSetFlags, &noteSet)) return status;
  for (const CKRVNoteSetNode& node : noteSet->GetEntries()) {
    if (!node.entry->NoteId) continue;
    // The first failing note ends the pass; the notes before it have already been saved one by one
    // and stay so.
    if (const KRVSTATUS status = CompileAndSignNote(database.handle, flags, node.entry->NoteId)) return status;
  }
  return 0;
}

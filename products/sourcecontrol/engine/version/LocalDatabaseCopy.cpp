/*
 * Creates a database file and fills it from an open source. FillCopy copies notes by class first,
 * then on request the documents of the data view one by one, then sets the access list and last
 * the title, stopping at the first failure. MakeLocalDatabaseCopy owns the target handle and the
 * new file; the source handle stays the caller's and is not closed here.
 */
#include "engine/version/LocalDatabaseCopy.h"

#include "core/handles/INAPHandle.h"
#include "core/items/ItemText.h"
#include "design/indexviews/IndexViews.h"
#include "design/walks/ViewWalk.h"
#include "engine/version/VersionOptions.h"
#include "rivov/rivov.h"

namespace {

// Every design class but replication formulas and private design.
constexpr uint16_t COPY_DESIGN_CLASSES = NOTE_CLASS_ALLNONDATA & ~NOTE_CLASS_REPLFORMULA & ~NOTE_CLASS_PRIVATE;
constexpr uint16_t INFO_BUFFER_BYTES = 512;

// Carried through the view walk as its user data: where to save, and the status of the document
// handled last.
struct DocumentCopy {
  DBHANDLE target;
  KRVSTATUS status = NOERROR;
};

KRVSTATUS CopyOneDocument(DBHANDLE source, uint32_t fieldFlags, const void* entry, void* userData) {
  // Entries without a note ID have no document to copy and are passed over without an error. The
  // walk asks for ENTRY_NOTEID alone, which is why the entry can be read as a bare NOTEID below.
  if (!(fieldFlags & ENTRY_NOTEID)) return NOERROR;
  auto* copy = static_cast<DocumentCopy*>(userData);
  const NOTEID id = *static_cast<const NOTEID*>(entry);
  CINAPNoteHandle note;
  KRVSTATUS status = NoteOpenById(source, id, 0, &note.handle);
  if (status == NOERROR) {
    note.owns = true;
    // The opened note still belongs to the source. Pointing it at the target and clearing its ID
    // makes the save create a new note there instead of writing back to the source.
    const NOTEID fresh = 0;
    NoteHeaderSet(note.handle, NOTE_FIELD_DB, &copy->target);
    NoteHeaderSet(note.handle, NOTE_FIELD_ID, &fresh);
    status = NoteSave(note.handle, 0);
  }
  copy->status = status;
  return status;
}

KRVSTATUS CopyDataViewDocuments(DBHANDLE source, DBHANDLE target) {
  NOTEID viewId = 0;
  if (KRVSTATUS status = FindDataView(source, &viewId)) return status;
  DocumentCopy copy{target};
  KRVSTATUS status = WalkViewEntries(source, viewId, nullptr, NAVIGATE_NEXT, ENTRY_NOTEID, WALK_ALL_ENTRIES,
                                     CopyOneDocument, &copy);
  // A document's own failure takes precedence over the status the walk ends with.
  return copy.status ? copy.status : status;
}

// Without `copy` the target gets a newly created list, so none of the source's entries are carried
// over by this step.
KRVSTATUS CopyAcl(DBHANDLE source, DBHANDLE target, bool copy) {
  if (copy) return AclCopy(source, target);
  CINAPMemoryHandle acl;
  if (KRVSTATUS status = AclCreate(&acl.handle)) return status;
  acl.owns = true;
  return AclStore(target, acl.handle, 0);
}

// The title is stored twice, in the database's info buffer and in the icon note. The buffer is
// read first so that its other fields survive the change.
KRVSTATUS SetTitle(DBHANDLE target, const char* title) {
  char info[INFO_BUFFER_BYTES] = {};
  if (KRVSTATUS status = DbInfoGet(target, info, sizeof info)) return status;
  if (KRVSTATUS status = DbInfoFieldSet(info, sizeof info, INFOFIELD_TITLE, title)) return status;
  if (KRVSTATUS status = DbInfoSet(target, info)) return status;
  CINAPNoteHandle icon;
  // A copy without a readable icon note is still complete; the title in the info buffer stands.
  if (NoteOpenById(target, NOTEID_ICON, 0, &icon.handle) != NOERROR) return NOERROR;
  icon.owns = true;
  if (KRVSTATUS status = WriteTextItem(icon.handle, FIELD_TITLE, CKRVString(title))) return status;
  return NoteSave(icon.handle, 0);
}

KRVSTATUS FillCopy(DBHANDLE source, DBHANDLE target, const char* title, uint32_t flags) {
  uint16_t classes = COPY_DESIGN_CLASSES;
  if (flags & COPY_DATA_DOCUMENTS) classes |= NOTE_CLASS_DOCUMENT;
  if (flags & COPY_AS_REPLICA) {
    classes |= NOTE_CLASS_REPLFORMULA;
    DBREPLICAINFO replica{};
    if (KRVSTATUS status = DbReplicationInfoGet(source, &replica)) return status;
    if (KRVSTATUS status = DbReplicationInfoSet(target, &replica)) return status;
  }
  if (KRVSTATUS status = DbNotesCopy(source, target, classes, nullptr)) return status;
  // When all documents were already copied by class, walking the view as well would add its
  // documents a second time.
  if ((flags & COPY_DATA_VIEW_DOCUMENTS) && !(flags & COPY_DATA_DOCUMENTS))
    if (KRVSTATUS status = CopyDataViewDocuments(source, target)) return status;
  if (KRVSTATUS status = CopyAcl(source, target, (flags & COPY_ACL) != 0)) return status;
  // The title must follow the class copy, since it edits an icon note that comes with the design.
  return title && *title ? SetTitle(target, title) : NOERROR;
}

}  // namespace

KRVSTATUS MakeLocalDatabaseCopy(DBHANDLE source, const char* targetPath, const char* title, uint32_t flags,
                                uint16_t dbClass) {
  // Returns before the delete below, so a file that this call did not make is left alone.
  if (KRVSTATUS status = DbCreateFile(targetPath, dbClass, 1)) return status;
  DBHANDLE target = NULLHANDLE;
  KRVSTATUS status = DbOpenByPath(targetPath, &target);
  if (status == NOERROR) status = FillCopy(source, target, title, flags);
  // The handle is closed before a failed copy is deleted, as the file is in use until then.
  if (target) DbClose(target);
  if (status) DbDelete(targetPath);
  return status;
}

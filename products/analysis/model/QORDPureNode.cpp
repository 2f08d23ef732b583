// Grouping headings: their path component, purge and completion, and their document.
#include "model/QORDPureNode.h"

#include "core/hostui/NoteErrorReports.h"
#include "core/items/ItemText.h"
#include "core/messages/MessageText.h"
#include "items/AnalysisItemNames.h"
#include "items/DocumentSave.h"
#include "rivov/item.h"
#include "rivov/note.h"

// Keeps a grouping heading's document in step with its children. WriteDocument creates the note,
// and WriteDocumentItems fills and saves it and records its note id. PurgeSubnodes later relies on
// that id to decide whether there is a document to delete.
KRVSTATUS CQORDPureNode::GetPath(CKRVString* out, bool includeSelf) const {
  return GetPathWith(out, includeSelf, GetKey());
}

KRVSTATUS CQORDPureNode::PurgeSubnodes(bool deleteOwnDocument) {
  PurgeChildren();
  // Counted after the children's purge, so a heading emptied just now qualifies; note id 0 leaves
  // nothing to delete.
  if (deleteOwnDocument && GetChildCount() == 0 && GetNoteId() != 0) DeleteOwnDocument();
  return 0;
}

KRVSTATUS CQORDPureNode::Complete(int) {
  if (GetChildCount() == 0 && !IsMoved()) MoveToDeletedItems();
  CompleteChildren();
  return 0;
}

KRVSTATUS CQORDPureNode::WriteDocumentItems(NOTEHANDLE note) {
  WriteTextListItem(note, QORD_ITEM_KEY, GetKey());
  ItemSetNumber(note, QORD_ITEM_TYPE, QORD_TYPE_GROUP);
  WriteTextListItem(note, QORD_ITEM_NAME, GetKey());
  if (const CQORDNode* parent = GetParent()) {
    CKRVString unid = parent->GetDocUnid();
    // A parent without a document id of its own passes on the one from further up.
    if (unid.IsEmpty()) parent->GetParentDocUnid(&unid);
    SetDocUnid(unid);
  }
  WriteHeaderFields(note, false);
  WriteParentRef(note, 0);
  if (KRVSTATUS status = SaveAnalysisDocument(note, UPDATE_NAME_KEY_WARNING)) return status;
  NOTEID noteId = 0;
  NoteHeaderGet(note, NOTE_FIELD_ID, &noteId);
  // Reached only after a successful save; a failed one leaves the node's previous id.
  SetNoteId(noteId);
  return 0;
}

KRVSTATUS CQORDPureNode::WriteDocument() {
  NOTEHANDLE note = NULLHANDLE;
  if (KRVSTATUS status = NoteCreate(GetContext()->analysisDb, &note)) {
    ReportNoteOpenError(status, GetContext()->analysisDb);
    return status | STATUS_REPORTED_BIT;
  }
  KRVSTATUS status = WriteDocumentItems(note);
  NoteClose(note);
  return status;
}

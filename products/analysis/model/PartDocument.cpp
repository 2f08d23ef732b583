/*
 * Builds the analysis documents of nodes in a fixed sequence: create or reopen, fill, save, close.
 * Both part writers run through one routine and differ only in whether the node's own document may
 * be reopened. The caller's items go in after the kind items and before the header fields. The
 * save then stores the note id in the node, and a later rewrite opens the document by that id.
 */
#include "model/PartDocument.h"

#include "core/hostui/NoteErrorReports.h"
#include "core/items/ItemText.h"
#include "core/messages/MessageText.h"
#include "items/AnalysisItemNames.h"
#include "items/DocumentSave.h"
#include "model/QORDNode.h"
#include "rivov/item.h"
#include "rivov/note.h"

namespace {

// When the create fails there is no note to close. After it succeeds the note is closed whether or
// not the save works. `writeItems` returns no status, so it cannot stop the save.
KRVSTATUS WritePart(CQORDNode* node, const PartDocumentKind& kind, int32_t sequence,
                    const std::function<void(NOTEHANDLE)>& writeItems, ORIGINATORID* originator, bool reuseOwn) {
  NOTEHANDLE note = NULLHANDLE;
  KRVSTATUS status = CreatePartDocument(node, kind, sequence, &note, reuseOwn);
  if (status != 0) return status;
  writeItems(note);
  node->WriteHeaderFields(note, false);
  node->WriteParentRef(note, 0);
  status = SaveNodeDocument(node, note, UPDATE_NAME_KEY_WARNING, originator);
  NoteClose(note);
  return status;
}

}  // namespace

KRVSTATUS WritePartDocument(CQORDNode* node, const PartDocumentKind& kind, int32_t sequence,
                            const std::function<void(NOTEHANDLE)>& writeItems, ORIGINATORID* originator) {
  return WritePart(node, kind, sequence, writeItems, originator, false);
}

KRVSTATUS RewritePartDocument(CQORDNode* node, const PartDocumentKind& kind, int32_t sequence,
                              const std::function<void(NOTEHANDLE)>& writeItems, ORIGINATORID* originator) {
  return WritePart(node, kind, sequence, writeItems, originator, true);
}

// The ids are read only after a successful save, so a failure leaves the node's id and
// `originator` as they were.
KRVSTATUS SaveNodeDocument(CQORDNode* node, NOTEHANDLE note, uint16_t updateFlags, ORIGINATORID* originator) {
  const KRVSTATUS status = SaveAnalysisDocument(note, updateFlags);
  if (status != 0) return status;
  NOTEID id = 0;
  NoteHeaderGet(note, NOTE_FIELD_ID, &id);
  node->SetNoteId(id);
  if (originator) NoteHeaderGet(note, NOTE_FIELD_OID, originator);
  return 0;
}

KRVSTATUS CreateNodeDocument(CQORDNode* node, NOTEHANDLE* note) {
  const DBHANDLE db = node->GetContext()->analysisDb;
  const KRVSTATUS status = NoteCreate(db, note);
  if (status != 0) {
    ReportNoteOpenError(status, db);
    return status | STATUS_REPORTED_BIT;
  }
  return 0;
}

KRVSTATUS CreatePartDocument(CQORDNode* node, const PartDocumentKind& kind, int32_t sequence, NOTEHANDLE* note,
                             bool reuseOwn) {
  // A note id of 0 means the node has no document yet, so even a rewrite then creates one.
  if (reuseOwn && node->GetNoteId()) {
    const DBHANDLE db = node->GetContext()->analysisDb;
    if (KRVSTATUS status = NoteOpenById(db, node->GetNoteId(), 0, note)) {
      ReportNoteOpenError(status, db);
      return status | STATUS_REPORTED_BIT;
    }
  } else if (KRVSTATUS status = CreateNodeDocument(node, note)) {
    return status;
  }
  WriteTextListItem(*note, QORD_ITEM_KEY, CKRVString());
  ItemSetNumber(*note, QORD_ITEM_TYPE, kind.type);
  WriteTextListItem(*note, QORD_ITEM_FORM, CKRVString(kind.form));
  ItemSetNumber(*note, QORD_ITEM_SORT, sequence);
  ItemSetNumber(*note, QORD_ITEM_ICON, kind.icon);
  return 0;
}

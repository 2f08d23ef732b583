/*
 * Brackets the life of a table or cell document: CreateTableDocument opens the note and writes the
 * items that identify it, and SaveTableDocument completes, saves and closes it, so a caller adds
 * its own items between the two calls.
 */
#include "tables/TableDocumentFrame.h"

#include "core/items/ItemText.h"
#include "items/AnalysisItemNames.h"
#include "model/QORDNodeClasses.h"
#include "rivov/item.h"
#include "rivov/note.h"

KRVSTATUS CreateTableDocument(CQORDNamedPart* node, const PartDocumentKind& kind, int32_t number,
                              const CKRVString& display, NOTEHANDLE* note) {
  if (KRVSTATUS status = NoteCreate(node->GetContext()->analysisDb, note)) return status;
  node->SetName(display.GetText());
  WriteTextItem(*note, QORD_ITEM_FORM, CKRVString(kind.form));
  ItemSetNumber(*note, QORD_ITEM_TYPE, kind.type);
  WriteTextItem(*note, QORD_ITEM_NAME, display);
  ItemSetNumber(*note, QORD_ITEM_SORT, number);
  WriteTextItem(*note, QORD_ITEM_KEY, display);
  ItemSetNumber(*note, QORD_ITEM_ICON, kind.icon);
  return 0;
}

KRVSTATUS SaveTableDocument(CQORDNamedPart* node, NOTEHANDLE note) {
  node->WriteHeaderFields(note, false);
  node->WriteParentRef(note, 0);
  const KRVSTATUS status = SaveNodeDocument(node, note, 0, nullptr);
  // The note is closed after a failed save too, so the caller must not use the handle again.
  NoteClose(note);
  return status;
}

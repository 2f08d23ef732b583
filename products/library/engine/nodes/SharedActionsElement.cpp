/*
 * Looks up a database's shared-actions element by walking its collection for an entry of that kind
 * not marked deleted; the creating variant loads the collection first, so a load failure comes
 * back as a status instead of passing for a missing element.
 */
#include "engine/nodes/SharedActionsElement.h"

#include "engine/copy/HOLBDatabase.h"
#include "engine/history/HolbHistory.h"

CKRVNoteSetNode* FindSharedActions(CHOLBDatabase& database) {
  CKRVNoteSet* collection = database.GetCollection();
  if (!collection) return nullptr;
  for (CKRVNoteSetNode& node : collection->GetEntries())
    if (node.entry->Kind == DESIGN_KIND_SHARED_ACTIONS && !(node.entry->SelectionBits & HOLB_ENTRY_DELETED))
      return &node;
  return nullptr;
}

KRVSTATUS GetOrCreateSharedActions(CHOLBDatabase& database, CKRVNoteSetNode** element) {
  KRVSTATUS status = NOERROR;
  if (!database.GetCollection(&status)) return status;
  *element = FindSharedActions(database);
  return *element ? NOERROR : database.CreateSharedActionsNote(element);
}

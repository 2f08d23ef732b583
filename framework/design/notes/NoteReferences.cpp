// References of text items and composite items.
#include "design/notes/NoteReferences.h"

#include <memory>
#include <vector>

#include "design/itemvalues/ItemComposite.h"
#include "design/itemvalues/ItemTextList.h"
#include "design/references/DesignReference.h"

KRVSTATUS AddItemTextReference(NOTEHANDLE note, const char* itemName, int32_t kind, CKRVLocationPath* path,
                               DesignReferenceList* list) {
  std::vector<CKRVString> entries;
  if (KRVSTATUS status = ReadTextListItem(note, itemName, entries)) return status;
  // An item that exists but names nothing is no failure: it adds no reference and gives 0.
  // Emptiness is tested first because front() needs an entry.
  if (entries.empty() || entries.front().GetLength() == 0) return 0;
  std::unique_ptr<DesignReference> reference;
  CreateDesignReference(kind, entries.front(), path, &reference);
  // The pointer, not a status, tells whether a reference was made; if so, it is moved on to
  // AddDesignReference, otherwise the result is 0.
  return reference ? AddDesignReference(list, std::move(reference)) : 0;
}

KRVSTATUS CollectCompositeReferences(NOTEHANDLE note, const char* itemName, uint32_t mode, CKRVLocationPath* path,
                                     DBHANDLE database, DesignReferenceList* list, bool ownRecordsOnly) {
  KRVSTATUS status = 0;
  CKRVItemComposite composite(note, itemName, &status);
  if (status) return status;
  // Must precede the collection, which would otherwise also list references from records inside
  // the embedded subforms.
  if (ownRecordsOnly) composite.DropSubformContents();
  return composite.CollectReferences(mode, path, database, list);
}

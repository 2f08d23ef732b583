// References the design-note classes collect beyond the collecting pass: an element named
// by a text or text-list item, and the references of the records of a composite item.
#pragma once
#include <cstdint>

#include "core/messages/MessageTable.h"
#include "rivov/types.h"

class CKRVLocationPath;
class DesignReferenceList;

// A reference of `kind` to the text of the item (the first entry of a text list); the
// status of reading the item (STATUS_ITEM_NOT_FOUND when it is missing).
KRVSTATUS AddItemTextReference(NOTEHANDLE note, const char* itemName, int32_t kind, CKRVLocationPath* path,
                               DesignReferenceList* list);
// The references of the item's records, read as a composite; with `ownRecordsOnly` the
// contents of its subforms are dropped first. STATUS_ITEM_NOT_FOUND when it cannot be read.
KRVSTATUS CollectCompositeReferences(NOTEHANDLE note, const char* itemName, uint32_t mode, CKRVLocationPath* path,
                                     DBHANDLE database, DesignReferenceList* list, bool ownRecordsOnly = false);

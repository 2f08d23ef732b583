// The frame the table and table-cell documents share: a new analysis document carrying the
// node's display text as name and key, and the save (update flag 0) that ends it.
#pragma once
#include <cstdint>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "model/PartDocument.h"
#include "rivov/types.h"

class CQORDNamedPart;

// Creates the document with the kind, `number` as the sort number and `display` as name and
// key (the node takes it as its display text). A failed create is returned unreported.
KRVSTATUS CreateTableDocument(CQORDNamedPart* node, const PartDocumentKind& kind, int32_t number,
                              const CKRVString& display, NOTEHANDLE* note);
// Writes the header fields and $REF, saves and closes the note; the node keeps the note id.
// A failed save is reported and returned with STATUS_REPORTED_BIT.
KRVSTATUS SaveTableDocument(CQORDNamedPart* node, NOTEHANDLE note);

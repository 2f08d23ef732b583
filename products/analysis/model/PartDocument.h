// The frame of the documents of parts met in an element's body (sections, layout regions,
// layers, resource links, code parts): a new analysis document with its kind, the part's own
// items, the header fields and $REF, then the save that gives the node its note id.
#pragma once
#include <cstdint>
#include <functional>

#include "core/messages/MessageTable.h"
#include "rivov/types.h"

class CQORDNode;

// What tells one kind of part document from another.
struct PartDocumentKind {
  int32_t type;      // $QORDType
  const char* form;  // Form, the document code
  int32_t icon;      // fspvIcon_WB
};

// Creates the document and writes an empty $QORDKey, the kind, `sequence` as the sort number
// and what `writeItems` writes, then the header fields (without the node) and $REF to the
// parent's document, and saves it. The node keeps the note id; `originator` (may be null)
// gets the document's originator id. A failed create or save is reported and returned with
// STATUS_REPORTED_BIT.
KRVSTATUS WritePartDocument(CQORDNode* node, const PartDocumentKind& kind, int32_t sequence,
                            const std::function<void(NOTEHANDLE)>& writeItems, ORIGINATORID* originator);
// The same into the node's own document when it has one (a part kept from an earlier run).
KRVSTATUS RewritePartDocument(CQORDNode* node, const PartDocumentKind& kind, int32_t sequence,
                              const std::function<void(NOTEHANDLE)>& writeItems, ORIGINATORID* originator);
// Creates an analysis document for the node; a failed create is reported and returned with
// STATUS_REPORTED_BIT. The caller closes *note.
KRVSTATUS CreateNodeDocument(CQORDNode* node, NOTEHANDLE* note);
// Creates the document (with `reuseOwn`, opens the node's own when it has one) with an empty
// $QORDKey, the kind and `sequence` as the sort number; a failure is reported and returned
// with STATUS_REPORTED_BIT. The caller closes *note.
KRVSTATUS CreatePartDocument(CQORDNode* node, const PartDocumentKind& kind, int32_t sequence, NOTEHANDLE* note,
                             bool reuseOwn = false);
// Saves the node's open document with `updateFlags`; on success the node keeps its note id and
// `originator` (may be null) gets its originator id. A failed save is reported and returned
// with STATUS_REPORTED_BIT. The caller closes the note.
KRVSTATUS SaveNodeDocument(CQORDNode* node, NOTEHANDLE note, uint16_t updateFlags, ORIGINATORID* originator);

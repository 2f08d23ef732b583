// What every embedded-element document shares: the element's name as rich text with
// the link naming it, the border items, and the frame that writes the member's items, its
// hide-when items and its field cross-reference around the part document.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "model/EmbeddedParts.h"
#include "model/PartDocument.h"
#include "rivov/types.h"

class CQORDNode;
class FieldCrossReference;
class RecordFixedPart;

// The element's name under `item`: a formula in formula colours (its fields join `xref`), a
// literal plainly with the link's database, server and other properties (not its type, class
// or value).
void WriteEmbeddedElementName(NOTEHANDLE note, const char* item, const EmbeddedParts& parts, FieldCrossReference* xref);
// "fHasBorderInfo" 0, or 1 with the border items when `border` holds a border record.
void WriteEmbeddedBorder(NOTEHANDLE note, std::span<const uint8_t> border);
// The next `length` bytes of the variable data as text; empty when they run past the record.
std::string TakeEmbeddedText(RecordFixedPart& part, uint16_t length);

// The part document of `kind`: `writeItems` with a fresh cross-reference (which it writes
// itself where the member has one), then the hide-when items of `parts`.
KRVSTATUS WriteEmbeddedMember(CQORDNode* node, const PartDocumentKind& kind, int32_t sequence,
                              const EmbeddedParts& parts, ORIGINATORID* originator,
                              const std::function<void(NOTEHANDLE, FieldCrossReference*)>& writeItems);

// The event writers: the JavaScript and client events, click targets and link colours that
// follow an element's records in its rich text, and a target's formula as coloured code.
#pragma once
#include <cstdint>
#include <span>

#include "core/messages/MessageTable.h"
#include "design/itemvalues/ItemComposite.h"
#include "rivov/types.h"

class FieldCrossReference;

// A link-colours record holds three colours of red, green and blue bytes: unvisited from 10,
// active from 16, visited from 22 (the platform's layout).
enum : size_t { LINK_COLOURS_BYTES = 25 };

// Deletes every item WriteEventProperties can write but the prefixed targets.
KRVSTATUS DeleteEventItems(NOTEHANDLE note);
// Writes the events, targets and link colours after *position (end(): before the first
// record); *position is left on the last record taken, or end() once the list is exhausted.
// `xref` may be null; `prefix` null means "fevf". Always 0.
KRVSTATUS WriteEventProperties(NOTEHANDLE note, CompositeRecordList& records, CompositeRecordList::iterator* position,
                               FieldCrossReference* xref, const char* prefix);
// fwebLinkUnvisited, fwebLinkActive, fwebLinkVisited: "Default" or "RGB: (r,g,b)"; a shorter
// record writes nothing. Always 0.
KRVSTATUS WriteLinkColourProperties(std::span<const uint8_t> record, NOTEHANDLE note);
// A target record's value (a compiled formula or a text) as formula-coloured code in
// `itemName`; a record whose value runs past it writes nothing. Always 0.
KRVSTATUS WriteFormulaProperty(const CKRVCDRecord& target, FieldCrossReference* xref, NOTEHANDLE note,
                               const char* itemName);

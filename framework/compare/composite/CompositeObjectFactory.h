// Making the node data of the record at a cursor of a parsed record-structured item: a
// composite object when the record starts a run that a composite class groups, else the
// record's own node data.
#pragma once
#include <cstdint>
#include <memory>

#include "compare/composite/CompositeObject.h"

// The composite for a group signature (for a hotspot, of `hotspotKind`), with its begin
// type and key text; null for a signature no class takes.
std::unique_ptr<CDIFFCompositeObject> CreateCompositeObject(uint16_t groupSignature, uint16_t hotspotKind);

// The node data for the record at `cursor` of `records` (an item of `dataType` of the note
// `note`; `owner` holds the records, when given). A composite comes back ungrouped: the
// caller calls its GroupRecords. Null when the record makes no node data.
std::unique_ptr<CDIFFNodeData> CreateCompositeOrRecordNodeData(uint16_t dataType, CompositeRecordList& records,
                                                               RecordCursor cursor, NOTEHANDLE note,
                                                               std::shared_ptr<const void> owner);

// The same, with a composite's run grouped: the cursor is left at the run's last record
// (at the list's end when the item ended inside the run). A run that cannot be grouped
// gives the record's own node data instead.
std::unique_ptr<CDIFFNodeData> CreateGroupedNodeData(uint16_t dataType, CompositeRecordList& records,
                                                     RecordCursor& cursor, NOTEHANDLE note,
                                                     const std::shared_ptr<const void>& owner);

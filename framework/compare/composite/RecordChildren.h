// The children of a record-structured item (rich text, query, action, navigator, outline):
// one node data per record, or, grouped, one per run of records that a composite object
// takes, with every other record as its own node data.
#pragma once
#include <cstdint>
#include <memory>

#include "compare/composite/CompositeObject.h"

// Appends the children in record order, each with `parent` as its parent. `owner` holds
// the records (the children share it). A record that makes no node data adds no child.
void BuildRecordChildren(uint16_t dataType, CompositeRecordList& records, NOTEHANDLE note,
                         const std::shared_ptr<const void>& owner, bool grouped, CDIFFNodeData* parent,
                         NodeDataList& children);

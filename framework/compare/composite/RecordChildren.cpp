// The walk over an item's records that makes its children; grouped, each record that
// starts a child is offered to the composite factory and every record is visited once.
#include "compare/composite/RecordChildren.h"

#include "compare/composite/CompositeObjectFactory.h"
#include "compare/records/CDRecordNodeFactory.h"

void BuildRecordChildren(uint16_t dataType, CompositeRecordList& records, NOTEHANDLE note,
                         const std::shared_ptr<const void>& owner, bool grouped, CDIFFNodeData* parent,
                         NodeDataList& children) {
  for (RecordCursor cursor = records.begin(); cursor != records.end();) {
    std::unique_ptr<CDIFFNodeData> child = grouped ? CreateGroupedNodeData(dataType, records, cursor, note, owner)
                                                   : CreateCDRecordNodeData(dataType, **cursor, note, owner);
    if (child) {
      child->m_parent = parent;
      children.push_back(std::move(child));
    }
    // A run the item ended inside leaves the cursor at the end.
    if (cursor != records.end()) ++cursor;
  }
}

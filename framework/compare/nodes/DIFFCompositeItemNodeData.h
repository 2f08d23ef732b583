// CDIFFCompositeItemNodeData: a record-structured item (rich text, query, action, view-map
// dataset and layout). For now it is compared and shown as the item base does.
#pragma once
#include "compare/nodes/DIFFItemNodeData.h"

class CDIFFCompositeItemNodeData : public CDIFFItemNodeData {
 public:
  // `type` is the item's data type, kept as the node data's.
  CDIFFCompositeItemNodeData(NOTEHANDLE note, const char* name, uint16_t type);
};

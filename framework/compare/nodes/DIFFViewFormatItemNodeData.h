// CDIFFViewFormatItemNodeData: the view format item of a view or folder. It is not compared
// as one block: its children are the view-wide properties and one node per column, which
// pair up by their keys (the columns by number and title).
#pragma once
#include "compare/nodes/DIFFItemNodeData.h"

class CDIFFViewFormatItemNodeData : public CDIFFItemNodeData {
 public:
  using CDIFFItemNodeData::CDIFFItemNodeData;

  bool HasChildren() const override { return true; }
  bool HasDetails() const override { return false; }
  // The properties node, then the columns in their order; nothing but the properties node
  // when the value's column section cannot be read.
  void BuildChildren(NodeDataList& children, int32_t mode) override;
};

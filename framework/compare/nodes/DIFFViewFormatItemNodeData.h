// CDIFFViewFormatItemNodeData: the view format item of a view or folder. For now it is
// compared and shown as the item base does.
#pragma once
#include "compare/nodes/DIFFItemNodeData.h"

class CDIFFViewFormatItemNodeData : public CDIFFItemNodeData {
 public:
  using CDIFFItemNodeData::CDIFFItemNodeData;
};

// CDIFFJavaScriptLibraryItemNodeData: the "$JavaScriptLibrary" item of a JavaScript
// library. For now it is compared and shown as the item base does; its data type stays 0.
#pragma once
#include "compare/nodes/DIFFItemNodeData.h"

class CDIFFJavaScriptLibraryItemNodeData : public CDIFFItemNodeData {
 public:
  using CDIFFItemNodeData::CDIFFItemNodeData;
};

// The item name that chooses the class, compared without regard to case.
constexpr char JAVASCRIPT_LIBRARY_ITEM_NAME[] = "$JavaScriptLibrary";

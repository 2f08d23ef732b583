// CDIFFJavaScriptLibraryItemNodeData: the "$JavaScriptLibrary" item of a JavaScript
// library, shown as the code its blob-part records hold and compared as the item base
// does; its data type stays 0.
#pragma once
#include "compare/nodes/DIFFItemNodeData.h"

class CDIFFJavaScriptLibraryItemNodeData : public CDIFFItemNodeData {
 public:
  using CDIFFItemNodeData::CDIFFItemNodeData;

 protected:
  // The header lines, then the library's code when the item reads as records.
  void AddValueLines(const ItemInstance& instance) override;
};

// The item name that chooses the class, compared without regard to case.
constexpr char JAVASCRIPT_LIBRARY_ITEM_NAME[] = "$JavaScriptLibrary";

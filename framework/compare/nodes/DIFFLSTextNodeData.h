// CDIFFLSTextNodeData: the node data of one module of a RivovScript source, or of a class
// or type of its declarations module, compared as source text. A script text item splits
// into them with BuildScriptModuleChildren.
#pragma once
#include <cstdint>

#include "compare/nodes/DIFFItemNodeData.h"

class CDIFFTextItemNodeData;

class CDIFFLSTextNodeData : public CDIFFItemNodeData {
 public:
  // `note` null: a script inside a rich-text record (data type 1).
  CDIFFLSTextNodeData(int32_t chunkType, const char* name, const char* scriptText, NOTEHANDLE note,
                      const char* itemName);

  const CKRVString& GetScriptText() const { return m_scriptText; }
  int32_t GetChunkType() const { return m_chunkType; }
  const CKRVString& GetItemName() const { return m_itemName; }

 private:
  CKRVString m_scriptText;
  int32_t m_chunkType = 0;
  CKRVString m_itemName;
};

// Appends one node data per module of the script item.
void BuildScriptModuleChildren(const CDIFFTextItemNodeData& item, NodeDataList& children);

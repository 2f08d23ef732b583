// Script modules: for now a script item is compared as its whole text and offers no
// module children.
#include "compare/nodes/DIFFLSTextNodeData.h"

#include "compare/nodes/DIFFValueItemNodeData.h"
#include "core/items/ItemInstances.h"
#include "rivov/item.h"

CDIFFLSTextNodeData::CDIFFLSTextNodeData(int32_t chunkType, const char* name, const char* scriptText, NOTEHANDLE note,
                                         const char* itemName)
    : CDIFFItemNodeData(note, name), m_scriptText(scriptText), m_chunkType(chunkType), m_itemName(itemName) {
  uint16_t type = TYPE_COMPOSITE;
  if (note) ItemInfo(note, itemName, ItemNameLength(itemName), nullptr, &type, nullptr, nullptr);
  m_dataType = type;
}

void BuildScriptModuleChildren(const CDIFFTextItemNodeData&, NodeDataList&) {}

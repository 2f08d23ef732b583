// The view format item's children, one per share of the value.
#include "compare/nodes/DIFFViewFormatItemNodeData.h"

#include <algorithm>

#include "compare/views/DIFFViewNodeData.h"
#include "compare/views/ViewFormatLines.h"
#include "design/itemvalues/ViewFormatLayout.h"

void CDIFFViewFormatItemNodeData::BuildChildren(NodeDataList& children, int32_t) {
  const char* name = GetName().GetText();
  // Added before anything is read, so the properties node is there even when the value cannot be
  // read.
  auto properties = std::make_unique<CDIFFViewPropertiesNodeData>(m_note, name);
  properties->m_parent = this;
  children.push_back(std::move(properties));
  ItemInstance instance;
  if (ReadShownInstance(instance) != 0) return;
  // The layout's offsets count from the first byte after the type word. `instance` owns these
  // bytes and must stay alive through the loop, which takes the titles from them.
  const uint8_t* value = instance.Body();
  const uint32_t length = std::min<uint32_t>(instance.BodyLength(), 0xFFFF);
  ViewFormatLayout layout;
  if (!ReadViewFormatLayout(value, length, &layout)) return;
  for (uint16_t i = 0; i < layout.columns.size(); ++i) {
    const ViewColumnLayout& column = layout.columns[i];
    CKRVString key;
    // The title is passed with its length, as it lies inside the value; the column number keeps
    // columns with equal titles apart.
    FormatViewColumnKey(i, value + column.PartOffset(VIEW_PART_TITLE), column.lengths[VIEW_PART_TITLE], key);
    auto node = std::make_unique<CDIFFViewColumnNodeData>(m_note, name, i, key);
    node->m_parent = this;
    children.push_back(std::move(node));
  }
}

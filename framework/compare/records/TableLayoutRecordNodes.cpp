// The record classes of TableLayoutRecordNodes.h.
#include "compare/records/TableLayoutRecordNodes.h"

#include <cstdio>

#include "core/messages/MessageText.h"

DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDTableBeginNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDTableEndNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDNestedTableBeginNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDNestedTableCellNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDNestedTableEndNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDLayoutNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDLayoutTextNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDLayoutEndNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDLayoutFieldNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDLayoutGraphicNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDLayoutButtonNodeData)

namespace {
// A cell record's row and column: the bytes after its two-byte header.
constexpr uint32_t CELL_ROW_OFFSET = 2, CELL_COLUMN_OFFSET = 3;
}  // namespace

CDIFFCDTableCellNodeData::CDIFFCDTableCellNodeData(const CDRecordNodeSource& source) : CDIFFCDRecordNodeData(source) {
  const std::span<const uint8_t> bytes = GetRecordBytes();
  if (bytes.size() <= CELL_COLUMN_OFFSET) return;
  char key[MESSAGE_TEXT_BUFFER];
  std::snprintf(key, sizeof key, "%s (%d,%d)", m_key.GetText(), bytes[CELL_ROW_OFFSET], bytes[CELL_COLUMN_OFFSET]);
  m_key.SetCString(key);
}
CDIFFCDTableCellNodeData::~CDIFFCDTableCellNodeData() = default;

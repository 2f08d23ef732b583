// Table and layout records: table begin, cell and end (and their nested forms), and the
// layout region with its text, field, graphic and button records.
// Each class is made by the record factory with its key text; until it describes its
// record it shows the undescribed record's dump.
#pragma once
#include "compare/records/CDRecordNodeData.h"
#include "compare/records/RecordNodeClass.h"

DIFF_RECORD_NODE_CLASS(CDIFFCDTableBeginNodeData, CDIFFCDRecordNodeData)
// A table cell: keyed by its row and column.
class CDIFFCDTableCellNodeData : public CDIFFCDRecordNodeData {
 public:
  explicit CDIFFCDTableCellNodeData(const CDRecordNodeSource& source);
  ~CDIFFCDTableCellNodeData() override;
};
DIFF_RECORD_NODE_CLASS(CDIFFCDTableEndNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDNestedTableBeginNodeData, CDIFFCDTableBeginNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDNestedTableCellNodeData, CDIFFCDTableCellNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDNestedTableEndNodeData, CDIFFCDTableEndNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDLayoutNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDLayoutTextNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDLayoutEndNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDLayoutFieldNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDLayoutGraphicNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDLayoutButtonNodeData, CDIFFCDRecordNodeData)

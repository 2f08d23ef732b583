// Table and layout records: table begin, cell and end (and their nested forms), and the
// layout region with its text, field, graphic and button records.
// Each class prints its record's fields as property lines through the record reader.
#pragma once
#include "compare/records/CDRecordNodeData.h"
#include "compare/records/RecordFieldLines.h"
#include "compare/records/RecordNodeClass.h"

// A table: its left margin alone differs only in the exact state.
DIFF_RECORD_RELAXED_CLASS(CDIFFCDTableBeginNodeData, CDIFFCDRecordNodeData)
// A table cell: keyed by its row and column.
class CDIFFCDTableCellNodeData : public CDIFFCDRecordNodeData {
 public:
  explicit CDIFFCDTableCellNodeData(const CDRecordNodeSource& source);
  ~CDIFFCDTableCellNodeData() override;
  void GetPropertyLines(std::vector<const char*>& lines) override;
  void CompareContents(CDIFFNodeData* other, int32_t* exact, int32_t* significant, uint32_t flags) override;
};
DIFF_RECORD_LINES_CLASS(CDIFFCDTableEndNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDNestedTableBeginNodeData, CDIFFCDTableBeginNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDNestedTableCellNodeData, CDIFFCDTableCellNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDNestedTableEndNodeData, CDIFFCDTableEndNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDLayoutNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDLayoutTextNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDLayoutEndNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDLayoutFieldNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDLayoutGraphicNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDLayoutButtonNodeData, CDIFFCDRecordNodeData)

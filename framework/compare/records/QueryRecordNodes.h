// Query records (items of data type 15): the header and the search terms of a saved
// search.
// Each class prints its record's fields as property lines through the record reader.
#pragma once
#include "compare/records/CDRecordNodeData.h"
#include "compare/records/RecordFieldLines.h"
#include "compare/records/RecordNodeClass.h"

DIFF_RECORD_LINES_CLASS(CDIFFCDQueryHeaderNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDQueryTextTermNodeData, CDIFFCDRecordNodeData)
// A search by field, date or author: keyed by what its search flags say it searches.
class CDIFFCDQueryByFieldNodeData : public CDIFFCDRecordNodeData {
 public:
  explicit CDIFFCDQueryByFieldNodeData(const CDRecordNodeSource& source);
  ~CDIFFCDQueryByFieldNodeData() override;
  void GetPropertyLines(std::vector<const char*>& lines) override;
};
DIFF_RECORD_LINES_CLASS(CDIFFCDQueryFormulaNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDQueryByFormNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDQueryByFolderNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDQueryUsesFormNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDQueryTopicNodeData, CDIFFCDRecordNodeData)

// Query records (items of data type 15): the header and the search terms of a saved
// search.
// Each class is made by the record factory with its key text; until it describes its
// record it shows the undescribed record's dump.
#pragma once
#include "compare/records/CDRecordNodeData.h"
#include "compare/records/RecordNodeClass.h"

DIFF_RECORD_NODE_CLASS(CDIFFCDQueryHeaderNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDQueryTextTermNodeData, CDIFFCDRecordNodeData)
// A search by field, date or author: keyed by what its search flags say it searches.
class CDIFFCDQueryByFieldNodeData : public CDIFFCDRecordNodeData {
 public:
  explicit CDIFFCDQueryByFieldNodeData(const CDRecordNodeSource& source);
  ~CDIFFCDQueryByFieldNodeData() override;
};
DIFF_RECORD_NODE_CLASS(CDIFFCDQueryFormulaNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDQueryByFormNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDQueryByFolderNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDQueryUsesFormNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDQueryTopicNodeData, CDIFFCDRecordNodeData)

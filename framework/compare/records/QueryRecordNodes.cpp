// The record classes of QueryRecordNodes.h.
#include "compare/records/QueryRecordNodes.h"

#include "richtext/buffer/OdsLengths.h"
#include "richtext/buffer/RecordReader.h"
#include "rivov/ods.h"

DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDQueryHeaderNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDQueryTextTermNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDQueryFormulaNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDQueryByFormNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDQueryByFolderNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDQueryUsesFormNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDQueryTopicNodeData)

namespace {
// The search flags of structure 334 (a 32-bit value at offset 4) and what they select.
constexpr uint32_t QUERY_FLAGS_OFFSET = 4;
constexpr uint32_t QUERY_BY_DATE = 0x1, QUERY_BY_AUTHOR = 0x2;
enum : KRVSTATUS { MSG_SEARCH_BY_FIELD = 71336, MSG_SEARCH_BY_DATE = 71340, MSG_SEARCH_BY_AUTHOR = 71341 };

KRVSTATUS QueryByFieldKey(const CKRVCDRecord& record) {
  if (record.GetLength() < OdsStructureLength(ODS_QUERY_BY_FIELD)) return MSG_SEARCH_BY_FIELD;
  const uint32_t flags = ReadLittleDword(record.GetData() + QUERY_FLAGS_OFFSET);
  if (flags & QUERY_BY_DATE) return MSG_SEARCH_BY_DATE;
  if (flags & QUERY_BY_AUTHOR) return MSG_SEARCH_BY_AUTHOR;
  return MSG_SEARCH_BY_FIELD;
}
}  // namespace

CDIFFCDQueryByFieldNodeData::CDIFFCDQueryByFieldNodeData(const CDRecordNodeSource& source)
    : CDIFFCDRecordNodeData({source.record, QueryByFieldKey(*source.record), source.note}) {}
CDIFFCDQueryByFieldNodeData::~CDIFFCDQueryByFieldNodeData() = default;

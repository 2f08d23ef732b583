// The record classes of ParagraphTextRecordNodes.h.
#include "compare/records/ParagraphTextRecordNodes.h"

#include "richtext/buffer/OdsLengths.h"
#include "richtext/records/CDTextRecords.h"

DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDParagraphNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDPabDefinitionNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDPabReferenceNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDTextNodeData)

CDIFFCDHeaderNodeData::CDIFFCDHeaderNodeData(const CDRecordNodeSource& source) : CDIFFCDRecordNodeData(source) {
  const std::span<const uint8_t> bytes = GetRecordBytes();
  CKRVRecordReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()));
  ODS_HEADER_FOOTER_RECORD fixed{};
  if (!reader.ReadOds(ODS_HEADER_FOOTER, &fixed)) return;
  if (fixed.Header.Length == 1u + OdsStructureLength(ODS_HEADER_FOOTER) + fixed.TextLength)
    ClearRecordByte(fixed.Header.Length - 1u);
}
CDIFFCDHeaderNodeData::~CDIFFCDHeaderNodeData() = default;

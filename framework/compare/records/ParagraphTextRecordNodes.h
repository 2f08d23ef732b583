// Paragraph and text records: the paragraph break, the paragraph style definition and
// the reference to it, a text run and the print header or footer.
// Each class is made by the record factory with its key text; until it describes its
// record it shows the undescribed record's dump.
#pragma once
#include "compare/records/CDRecordNodeData.h"
#include "compare/records/RecordNodeClass.h"

DIFF_RECORD_NODE_CLASS(CDIFFCDParagraphNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDPabDefinitionNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDPabReferenceNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDTextNodeData, CDIFFCDRecordNodeData)
// A print header or footer: the padding byte after its text is cleared.
class CDIFFCDHeaderNodeData : public CDIFFCDRecordNodeData {
 public:
  explicit CDIFFCDHeaderNodeData(const CDRecordNodeSource& source);
  ~CDIFFCDHeaderNodeData() override;
};

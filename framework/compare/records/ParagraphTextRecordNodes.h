// Paragraph and text records: the paragraph break, the paragraph style definition and
// the reference to it, a text run and the print header or footer.
// Each class prints its record's fields as property lines through the record reader.
#pragma once
#include "compare/records/CDRecordNodeData.h"
#include "compare/records/RecordFieldLines.h"
#include "compare/records/RecordNodeClass.h"

DIFF_RECORD_LINES_CLASS(CDIFFCDParagraphNodeData, CDIFFCDRecordNodeData)
// A paragraph style: the style id and the margins alone differ only in the exact state.
DIFF_RECORD_RELAXED_CLASS(CDIFFCDPabDefinitionNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDPabReferenceNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDTextNodeData, CDIFFCDRecordNodeData)
// A print header or footer: the padding byte after its text is cleared.
class CDIFFCDHeaderNodeData : public CDIFFCDRecordNodeData {
 public:
  explicit CDIFFCDHeaderNodeData(const CDRecordNodeSource& source);
  ~CDIFFCDHeaderNodeData() override;
  void GetPropertyLines(std::vector<const char*>& lines) override;
};

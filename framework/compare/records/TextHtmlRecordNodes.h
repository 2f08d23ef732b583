// Text, paragraph and HTML records: colours, names and spans, captions and anchors, HTML
// passthrough, regions and transitions, the Begin and End records, floats, large
// paragraphs, ignore brackets, text properties and field hints.
// Each class prints its record's fields as property lines through the record reader.
#pragma once
#include "compare/records/CDRecordNodeData.h"
#include "compare/records/RecordFieldLines.h"
#include "compare/records/RecordNodeClass.h"

DIFF_RECORD_LINES_CLASS(CDIFFCDColorNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDBackgrounColorData, CDIFFCDColorNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDTableCellColorNodeData, CDIFFCDColorNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDIDNameNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDTableCellIDNameNodeData, CDIFFCDIDNameNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDSpanBeginData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDSpanEndData, CDIFFCDSpanBeginData)
DIFF_RECORD_LINES_CLASS(CDIFFCDCaptionNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDLinkColorsNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDRegionBeginNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDRegionEndNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDAnchorNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDAltTextNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDHTMLFormulaNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDHTMLHeaderNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDHTMLSegmentNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDHTMLBeginNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDHTMLEndNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDHRuleNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDTimerInfoNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDTransitionNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDBeginRecordNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDEndRecordNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDVerticalAlignNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDFloatNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDLargeParagraphData, CDIFFCDRecordNodeData)
// An ignore bracket: keyed by whether it begins or ends the bracket.
class CDIFFCDIgnoreData : public CDIFFCDRecordNodeData {
 public:
  explicit CDIFFCDIgnoreData(const CDRecordNodeSource& source);
  ~CDIFFCDIgnoreData() override;
  void GetPropertyLines(std::vector<const char*>& lines) override;
};
DIFF_RECORD_LINES_CLASS(CDIFFCDTextPropertiesTableData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDTextPropertyData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDInlineData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDFieldHintData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDDECSFieldData, CDIFFCDRecordNodeData)

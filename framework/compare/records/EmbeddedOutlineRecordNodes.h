// Embedded element, placeholder and outline records: embedded outlines, views, controls,
// schedulers, calendars, editors and contact lists, placeholders, and the header and
// entries of outline items (data type 26, records without a signature header).
// Each class prints its record's fields as property lines through the record reader.
#pragma once
#include "compare/records/CDRecordNodeData.h"
#include "compare/records/RecordFieldLines.h"
#include "compare/records/RecordNodeClass.h"

DIFF_RECORD_LINES_CLASS(CDIFFCDEmbeddedOutlineNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDEmbeddedViewNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDEmbeddedCtlNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDEmbeddedSchedCtlNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDEmbeddedScheduleExtData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDEmbeddedCalControlData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDEmbeddedEditControlData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDEmbeddedContactListData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDEmbeddedExtraInfoData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDPlaceHolderNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFDOutlineHeader, CDIFFCDRecordNodeData)
// An outline entry: keyed by the first line of its label (a formula or a typed value).
class CDIFFCDOutlineEntry : public CDIFFCDRecordNodeData {
 public:
  explicit CDIFFCDOutlineEntry(const CDRecordNodeSource& source);
  ~CDIFFCDOutlineEntry() override;
  void GetPropertyLines(std::vector<const char*>& lines) override;
};

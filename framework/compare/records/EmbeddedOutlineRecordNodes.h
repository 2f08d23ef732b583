// Embedded element, placeholder and outline records: embedded outlines, views, controls,
// calendars and contact lists, placeholders, and the header and entries of outline items
// (data type 26).
// Each class is made by the record factory with its key text; until it describes its
// record it shows the undescribed record's dump.
#pragma once
#include "compare/records/CDRecordNodeData.h"
#include "compare/records/RecordNodeClass.h"

DIFF_RECORD_NODE_CLASS(CDIFFCDEmbeddedOutlineNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDEmbeddedViewNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDEmbeddedCtlNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDEmbeddedSchedCtlNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDEmbeddedScheduleExtData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDEmbeddedCalControlData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDEmbeddedEditControlData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDEmbeddedContactListData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDEmbeddedExtraInfoData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDPlaceHolderNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFDOutlineHeader, CDIFFCDRecordNodeData)
// An outline entry: keyed by the first line of its title (a formula or a text value).
class CDIFFCDOutlineEntry : public CDIFFCDRecordNodeData {
 public:
  explicit CDIFFCDOutlineEntry(const CDRecordNodeSource& source);
  ~CDIFFCDOutlineEntry() override;
};

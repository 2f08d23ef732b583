// Event, blob-part and action-extension records: events and their language entries, the
// code blocks that follow them, and the extension of an action.
// Each class is made by the record factory with its key text; until it describes its
// record it shows the undescribed record's dump.
#pragma once
#include "compare/records/CDRecordNodeData.h"
#include "compare/records/RecordNodeClass.h"

// An event: keyed by the name of its event type.
class CDIFFCDEventNodeData : public CDIFFCDRecordNodeData {
 public:
  explicit CDIFFCDEventNodeData(const CDRecordNodeSource& source);
  ~CDIFFCDEventNodeData() override;
};
DIFF_RECORD_NODE_CLASS(CDIFFCDClientEventData, CDIFFCDEventNodeData)
// An event's language entry: keyed by the name of its event type.
class CDIFFCDEventLanguageEntryData : public CDIFFCDRecordNodeData {
 public:
  explicit CDIFFCDEventLanguageEntryData(const CDRecordNodeSource& source);
  ~CDIFFCDEventLanguageEntryData() override;
};
DIFF_RECORD_NODE_CLASS(CDIFFCDBlobPartNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDClientBlobPartData, CDIFFCDBlobPartNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDActionExtData, CDIFFCDRecordNodeData)

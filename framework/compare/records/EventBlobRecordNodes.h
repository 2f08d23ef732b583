// Event, blob-part and action-extension records: events and their language entries, the
// code blocks that follow them, and the extension of an action.
// Each class prints its record's fields as property lines through the record reader; the
// events are keyed by their event's name, and blob parts compare as script text.
#pragma once
#include "compare/records/CDRecordNodeData.h"
#include "compare/records/RecordFieldLines.h"
#include "compare/records/RecordNodeClass.h"

// An event: keyed by the name of its event type.
class CDIFFCDEventNodeData : public CDIFFCDRecordNodeData {
 public:
  explicit CDIFFCDEventNodeData(const CDRecordNodeSource& source);
  ~CDIFFCDEventNodeData() override;
  void GetPropertyLines(std::vector<const char*>& lines) override;
};
DIFF_RECORD_NODE_CLASS(CDIFFCDClientEventData, CDIFFCDEventNodeData)
// An event's language entry: keyed by the name of its event type.
class CDIFFCDEventLanguageEntryData : public CDIFFCDRecordNodeData {
 public:
  explicit CDIFFCDEventLanguageEntryData(const CDRecordNodeSource& source);
  ~CDIFFCDEventLanguageEntryData() override;
  void GetPropertyLines(std::vector<const char*>& lines) override;
};
// A blob part: records whose bytes differ are compared again as the text of their pieces,
// exactly and under the compare options' white-space mode.
class CDIFFCDBlobPartNodeData : public CDIFFCDRecordNodeData {
 public:
  using CDIFFCDRecordNodeData::CDIFFCDRecordNodeData;
  ~CDIFFCDBlobPartNodeData() override;
  void GetPropertyLines(std::vector<const char*>& lines) override;
  void CompareContents(CDIFFNodeData* other, int32_t* exact, int32_t* significant, uint32_t flags) override;
};
DIFF_RECORD_NODE_CLASS(CDIFFCDClientBlobPartData, CDIFFCDBlobPartNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDActionExtData, CDIFFCDRecordNodeData)

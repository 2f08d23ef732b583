// Image, file, resource-link and image-map records: resources and their table-cell
// forms, file and image headers and segments, native images, map and area elements, and
// targets.
// Each class is made by the record factory with its key text and prints its record's
// fields through the record reader.
#pragma once
#include "compare/records/CDRecordNodeData.h"
#include "compare/records/RecordFieldLines.h"
#include "compare/records/RecordNodeClass.h"

// A resource record and its four variants, which share its lines. The type and class
// lines serve other records that name resources too.
class CDIFFCDResourceNodeData : public CDIFFCDRecordNodeData {
 public:
  using CDIFFCDRecordNodeData::CDIFFCDRecordNodeData;
  ~CDIFFCDResourceNodeData() override;
  void GetPropertyLines(std::vector<const char*>& lines) override;
  static void AddResourceType(CDIFFNodeData& node, uint16_t value);
  static void AddResourceClass(CDIFFNodeData& node, uint16_t value);
};
DIFF_RECORD_NODE_CLASS(CDIFFCDHRefBorderData, CDIFFCDResourceNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDHREF2Data, CDIFFCDResourceNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDTableCellResourceNodeData, CDIFFCDResourceNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDTableCellResourceNodeData2, CDIFFCDTableCellResourceNodeData)
// A file segment: its data as text when the item that holds it is a file element's text
// (UTF-8 translated), else as a dump.
DIFF_RECORD_LINES_CLASS(CDIFFCDFileSegmentData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDFileHeaderData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDNativeImageNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDImageHeaderNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDImageSegmentNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDMapElementNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDAreaElementNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDTargetNodeData, CDIFFCDRecordNodeData)

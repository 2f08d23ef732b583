// Image, file, resource-link and image-map records: resources and their table-cell
// forms, file and image headers and segments, native images, map and area elements, and
// targets.
// Each class is made by the record factory with its key text; the classes declared without
// lines still show the undescribed record's dump.
#pragma once
#include "compare/records/CDRecordNodeData.h"
#include "compare/records/RecordFieldLines.h"
#include "compare/records/RecordNodeClass.h"

DIFF_RECORD_NODE_CLASS(CDIFFCDResourceNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDHRefBorderData, CDIFFCDResourceNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDHREF2Data, CDIFFCDResourceNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDTableCellResourceNodeData, CDIFFCDResourceNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDTableCellResourceNodeData2, CDIFFCDTableCellResourceNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDFileSegmentData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDFileHeaderData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDNativeImageNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDImageHeaderNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDImageSegmentNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDMapElementNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDAreaElementNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDTargetNodeData, CDIFFCDRecordNodeData)

// Graphic and metafile records: bitmaps, colour and pattern tables, metafile headers and
// segments, and the older picture, link and document records.
// The older kinds (TIFF, metafile, bitmap, CGM, pre-26 document, links) show the undescribed
// record's dump; the others print their fields through the record reader.
#pragma once
#include "compare/records/CDRecordNodeData.h"
#include "compare/records/RecordFieldLines.h"
#include "compare/records/RecordNodeClass.h"

DIFF_RECORD_NODE_CLASS(CDIFFCDTIFFNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDMetaFileNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDBitmapNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDCGMNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDDocumentPre26NodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDLinkNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDLinkExportNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDBitmapHeaderNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDBitmapSegmentNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDColorTableNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDPatternTableNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDGraphicNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDPMMetaSegNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDWinMetaSegNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDMacMetaSegNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDCGMMetaNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDPMMetaHeaderNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDWinMetaHeaderNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDMacMetaHeaderNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDTransparentTableNodeData, CDIFFCDRecordNodeData)

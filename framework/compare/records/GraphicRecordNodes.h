// Graphic and metafile records: bitmaps, colour and pattern tables, metafile headers and
// segments, and the older picture, link and document records.
// Each class is made by the record factory with its key text; until it describes its
// record it shows the undescribed record's dump.
#pragma once
#include "compare/records/CDRecordNodeData.h"
#include "compare/records/RecordNodeClass.h"

DIFF_RECORD_NODE_CLASS(CDIFFCDTIFFNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDMetaFileNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDBitmapNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDCGMNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDDocumentPre26NodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDLinkNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDLinkExportNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDBitmapHeaderNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDBitmapSegmentNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDColorTableNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDPatternTableNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDGraphicNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDPMMetaSegNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDWinMetaSegNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDMacMetaSegNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDCGMMetaNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDPMMetaHeaderNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDWinMetaHeaderNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDMacMetaHeaderNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDTransparentTableNodeData, CDIFFCDRecordNodeData)

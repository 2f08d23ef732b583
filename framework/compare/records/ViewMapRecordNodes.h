// View-map (navigator) records: the dataset of a navigator's settings and shape defaults
// (data type 18), and the header and drawn objects of its layout (data type 19).
// Each class prints its record's fields as property lines through the record reader; the
// drawn objects share one common part, after a byte-length or a word-length header.
#pragma once
#include "compare/records/CDRecordNodeData.h"
#include "compare/records/RecordFieldLines.h"
#include "compare/records/RecordNodeClass.h"

DIFF_RECORD_LINES_CLASS(CDIFFCDVMDatasetNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDVMHeaderNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDVMCoreNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDVMRectNodeData, CDIFFCDVMCoreNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDVMRegionNodeData, CDIFFCDVMCoreNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDVMPolygonByteNodeData, CDIFFCDVMCoreNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDVMPolygonNodeData, CDIFFCDVMCoreNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDVMActionNodeData, CDIFFCDVMCoreNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDVMBitmapNodeData, CDIFFCDVMCoreNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDVMPolylineByteNodeData, CDIFFCDVMCoreNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDVMTextBoxNodeData, CDIFFCDVMCoreNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDVMPolylineNodeData, CDIFFCDVMCoreNodeData)
// Objects that print as their base; only their key texts differ.
DIFF_RECORD_NODE_CLASS(CDIFFCDVMEllipseNodeData, CDIFFCDVMRectNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDVMRndRectNodeData, CDIFFCDVMRectNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDVMButtonNodeData, CDIFFCDVMRectNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDVMCircleNodeData, CDIFFCDVMRegionNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDVMPolyRgnByteNodeData, CDIFFCDVMPolygonByteNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDVMPolyRgnNodeData, CDIFFCDVMPolygonNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDVMAction2NodeData, CDIFFCDVMActionNodeData)

// View-map (navigator) records: the dataset, the header and the shapes, actions, bitmaps
// and text boxes of a navigator's layout.
// Each class is made by the record factory with its key text; until it describes its
// record it shows the undescribed record's dump.
#pragma once
#include "compare/records/CDRecordNodeData.h"
#include "compare/records/RecordNodeClass.h"

DIFF_RECORD_NODE_CLASS(CDIFFCDVMDatasetNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDVMHeaderNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDVMCoreNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDVMRectNodeData, CDIFFCDVMCoreNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDVMRegionNodeData, CDIFFCDVMCoreNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDVMPolygonByteNodeData, CDIFFCDVMCoreNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDVMPolygonNodeData, CDIFFCDVMCoreNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDVMActionNodeData, CDIFFCDVMCoreNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDVMBitmapNodeData, CDIFFCDVMCoreNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDVMPolylineByteNodeData, CDIFFCDVMCoreNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDVMTextBoxNodeData, CDIFFCDVMCoreNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDVMPolylineNodeData, CDIFFCDVMCoreNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDVMEllipseNodeData, CDIFFCDVMRectNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDVMRndRectNodeData, CDIFFCDVMRectNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDVMButtonNodeData, CDIFFCDVMRectNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDVMCircleNodeData, CDIFFCDVMRegionNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDVMPolyRgnByteNodeData, CDIFFCDVMPolygonByteNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDVMPolyRgnNodeData, CDIFFCDVMPolygonNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDVMAction2NodeData, CDIFFCDVMActionNodeData)

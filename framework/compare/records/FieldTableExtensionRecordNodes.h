// Field, table and layout extension records: the second field extension, cell
// backgrounds, borders, the pre-table record, table labels and row heights, and box,
// position and layer records.
// Each class is made by the record factory with its key text; until it describes its
// record it shows the undescribed record's dump.
#pragma once
#include "compare/records/CDRecordNodeData.h"
#include "compare/records/RecordNodeClass.h"

DIFF_RECORD_NODE_CLASS(CDIFFCDExt2FieldNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDCellBackgroundDataNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDBackgroundPropertiesData, CDIFFCDCellBackgroundDataNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDBorderInfoNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDBorderInfoHSNodeData, CDIFFCDBorderInfoNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDPreTableBeginNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDTableLabelNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDTableRowHeightNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDTableDataExtData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDDataFlagsData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDBoxSizeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDPositioningData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDLayerData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDActionBarExtNodeData, CDIFFCDRecordNodeData)

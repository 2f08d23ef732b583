// Frameset records: the frameset header, framesets with their rows or columns, and frames
// with their borders, margins, scrolling, name, target and border caption.
// Each class prints its record's fields as property lines through the record reader.
#pragma once
#include "compare/records/CDRecordNodeData.h"
#include "compare/records/RecordFieldLines.h"
#include "compare/records/RecordNodeClass.h"

DIFF_RECORD_LINES_CLASS(CDIFFCDFramesetHeaderNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDFramesetNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDFrameNodeData, CDIFFCDRecordNodeData)

// The record classes of FramesetRecordNodes.h.
#include "compare/records/FramesetRecordNodes.h"

DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDFramesetHeaderNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDFramesetNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDFrameNodeData)

// Simple-action records (items of data type 16): the list header and each simple action
// of an agent or action.
// Each class is made by the record factory with its key text; until it describes its
// record it shows the undescribed record's dump.
#pragma once
#include "compare/records/CDRecordNodeData.h"
#include "compare/records/RecordNodeClass.h"

DIFF_RECORD_NODE_CLASS(CDIFFCDActionMailCoreNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDActionSendMailNodeData, CDIFFCDActionMailCoreNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDActionNewsletterNodeData, CDIFFCDActionMailCoreNodeData)
// A script action: it has children (its modules) unless the comparison runs in expert
// mode 1.
class CDIFFCDActionRivovScriptNodeData : public CDIFFCDRecordNodeData {
 public:
  explicit CDIFFCDActionRivovScriptNodeData(const CDRecordNodeSource& source);
  ~CDIFFCDActionRivovScriptNodeData() override;
  bool HasChildren() const override { return m_hasChildren; }
};
DIFF_RECORD_NODE_CLASS(CDIFFCDActionHeaderNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDActionDeleteNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDActionReadMarksNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDActionSendDocumentNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDActionModifyFieldNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDActionReplyNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDActionFormulaNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDActionDbCopyNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDActionByFormNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDActionFolderNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDActionRunAgentNodeData, CDIFFCDRecordNodeData)

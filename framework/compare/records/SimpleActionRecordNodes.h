// Simple-action records (items of data type 16): the list header and each simple action
// of an agent, an action or a hotspot.
// Each class is made by the record factory with its key text and prints its record's
// fields through the record reader; a script action has its modules as children.
#pragma once
#include "compare/records/CDRecordNodeData.h"
#include "compare/records/RecordFieldLines.h"
#include "compare/records/RecordNodeClass.h"

// The base of the send-mail and newsletter actions, which share their mail lines.
DIFF_RECORD_NODE_CLASS(CDIFFCDActionMailCoreNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDActionSendMailNodeData, CDIFFCDActionMailCoreNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDActionNewsletterNodeData, CDIFFCDActionMailCoreNodeData)
// A script action: it has children (its modules) unless the comparison runs in expert
// mode 1.
class CDIFFCDActionRivovScriptNodeData : public CDIFFCDRecordNodeData {
 public:
  explicit CDIFFCDActionRivovScriptNodeData(const CDRecordNodeSource& source);
  ~CDIFFCDActionRivovScriptNodeData() override;
  bool HasChildren() const override { return m_hasChildren; }
  // The modules of the script, its length cut at the record's end.
  void BuildChildren(NodeDataList& children, int32_t mode) override;
  void GetPropertyLines(std::vector<const char*>& lines) override;
};
DIFF_RECORD_LINES_CLASS(CDIFFCDActionHeaderNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDActionDeleteNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDActionReadMarksNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDActionSendDocumentNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDActionModifyFieldNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDActionReplyNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDActionFormulaNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDActionDbCopyNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDActionByFormNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDActionFolderNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDActionRunAgentNodeData, CDIFFCDRecordNodeData)

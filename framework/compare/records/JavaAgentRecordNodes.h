// The Java agent record of an agent's action item (data type 16).
// Each class is made by the record factory with its key text; until it describes its
// record it shows the undescribed record's dump.
#pragma once
#include "compare/records/CDRecordNodeData.h"
#include "compare/records/RecordNodeClass.h"

// A Java agent: it keeps the database and note id of the agent note that holds it.
class CDIFFCDAgentJavaAgentNodeData : public CDIFFCDRecordNodeData {
 public:
  explicit CDIFFCDAgentJavaAgentNodeData(const CDRecordNodeSource& source);
  ~CDIFFCDAgentJavaAgentNodeData() override;

 private:
  DBHANDLE m_agentDb = NULLHANDLE;  // not owned
  NOTEID m_agentNoteId = 0;
};

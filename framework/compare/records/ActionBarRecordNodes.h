// Action bar and action records: the bar of a form or view and each of its actions.
// Each class is made by the record factory with its key text; until it describes its
// record it shows the undescribed record's dump.
#pragma once
#include "compare/records/CDRecordNodeData.h"
#include "compare/records/RecordNodeClass.h"

DIFF_RECORD_NODE_CLASS(CDIFFCDActionBarNodeData, CDIFFCDRecordNodeData)
// An action: keyed by its title; a script action has children (its modules) unless the
// comparison runs in expert mode 1. The padding byte after an odd title is cleared.
class CDIFFCDActionNodeData : public CDIFFCDRecordNodeData {
 public:
  explicit CDIFFCDActionNodeData(const CDRecordNodeSource& source);
  ~CDIFFCDActionNodeData() override;
  bool HasChildren() const override { return m_hasChildren; }
};

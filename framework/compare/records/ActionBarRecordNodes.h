// Action bar and action records: the bar of a form or view and each of its actions, with
// the action's title, body and hide-when formula.
// Each class is made by the record factory with its key text and prints its record's
// fields through the record reader; a script action has its modules as children.
#pragma once
#include "compare/records/CDRecordNodeData.h"
#include "compare/records/RecordFieldLines.h"
#include "compare/records/RecordNodeClass.h"

DIFF_RECORD_LINES_CLASS(CDIFFCDActionBarNodeData, CDIFFCDRecordNodeData)
// An action: keyed by its title; a script action has children (its modules) unless the
// comparison runs in expert mode 1. The padding byte after an odd title is cleared. Its
// type path names the kind alone, so that actions of different titles share it.
class CDIFFCDActionNodeData : public CDIFFCDRecordNodeData {
 public:
  explicit CDIFFCDActionNodeData(const CDRecordNodeSource& source);
  ~CDIFFCDActionNodeData() override;
  bool HasChildren() const override { return m_hasChildren; }
  // The modules of the body's script; a body whose lengths do not fit the record is empty.
  void BuildChildren(NodeDataList& children, int32_t mode) override;
  void GetPropertyLines(std::vector<const char*>& lines) override;
  void GetTypePath(CKRVString& path) const override;
};

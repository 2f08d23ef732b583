// The record cursor of a build: where in the item's record list the builders stand. A
// builder consumes a record by moving the cursor on; moving past the last record answers
// the end of records.
#pragma once
#include "core/messages/FrameworkMessageIds.h"
#include "design/itemvalues/ItemComposite.h"

struct KRVRecordCursor {
  CompositeRecordList::iterator at;
  CompositeRecordList::iterator end;

  static KRVRecordCursor Begin(CKRVItemComposite& item) {
    return {item.GetRecords().begin(), item.GetRecords().end()};
  }
  bool AtEnd() const { return at == end; }
  CKRVCDRecord& Record() const { return **at; }
  // MSG_ENTRY_NOT_FOUND when no record follows.
  KRVSTATUS Advance() {
    if (at != end) ++at;
    return at == end ? MSG_ENTRY_NOT_FOUND : 0;
  }
};

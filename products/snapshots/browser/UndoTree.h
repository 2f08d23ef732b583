// CUndoTree: the snapshot tree filled from the snapshot database's view by path for one
// database, and refreshed in place (new snapshots added, vanished ones removed). What
// keeps it from showing snapshots is shown inside it as one message entry.
#pragma once
#include "browser/RivovTree.h"
#include "core/messages/MessageTable.h"

class CUndoTree : public CRivovTree {
 public:
  CUndoTree();

  // Fills for `path`; new snapshots go last (`append`) or first among their siblings.
  void Fill(const char* path, bool append) override;
  // Fills for `path` with new snapshots first; `item` is not used.
  void Refresh(const char* path, HTREEITEM item) override;

  // Replaces the message entries by one: message `id` formatted with the status's text.
  void ShowStatusEntry(KRVSTATUS status, KRVSTATUS id);
  void RemoveMessageEntries();

 private:
  void ShowMessageEntry(KRVSTATUS id);
  // The fill once the database is known to be covered.
  void FillCovered(bool append);
};

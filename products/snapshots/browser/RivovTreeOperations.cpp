// The snapshot tree's two operations on the marked snapshots: rolling them back into the
// shown database, and comparing one with its note or two with each other. A failure is
// shown in a box and leaves the tree as it was.
#include <algorithm>

#include "browser/RivovTree.h"
#include "browser/UndoNodes.h"
#include "common/LogFile.h"
#include "compare/dialogs/DialogMessages.h"
#include "core/handles/INAPHandle.h"
#include "rivov/db.h"

namespace {

// Rolls one snapshot back into the database at `path`: over its note when the note is
// there, else as a new note whose id the note's data then keeps.
KRVSTATUS RollBack(const char* path, const CUndoSourceNode& source) {
  CLogFile log;
  CINAPDbHandle db;
  if (STATUS status = DbOpenByPath(path, &db.handle)) return status;
  db.owns = true;
  if (KRVSTATUS status = log.Open(false)) return status;
  CUndoTargetNode& target = *source.m_target;
  if (target.m_noteId) return log.RestoreSnapshot(db.handle, target.m_noteId, source.m_snapshotId, nullptr);
  NOTEID created = 0;
  const KRVSTATUS status = log.RestoreSnapshot(db.handle, 0, source.m_snapshotId, &created);
  if (status == NOERROR) target.m_noteId = created;
  return status;
}

}  // namespace

LRESULT CRivovTree::OnRollbackSelected(WPARAM, LPARAM) {
  CWaitCursor wait;
  const auto marked = m_selection;  // a refresh may drop entries
  for (const auto& [item, parent] : marked) {
    const bool stillMarked = std::any_of(m_selection.begin(), m_selection.end(),
                                         [item](const auto& entry) { return entry.first == item; });
    const CUndoSourceNode* source = stillMarked ? SourceOf(item) : nullptr;
    if (!source) continue;
    const KRVSTATUS status = RollBack(m_path, *source);
    if (status)
      ShowMessageText(status);
    else
      Refresh(CKRVString(m_path), item);
  }
  return 0;
}

LRESULT CRivovTree::OnCompareSelected(WPARAM, LPARAM) {
  if (m_selection.empty() || m_selection.size() > 2) return 0;
  const CUndoSourceNode* first = SourceOf(m_selection[0].first);
  const CUndoSourceNode* second = m_selection.size() == 2 ? SourceOf(m_selection[1].first) : nullptr;
  KRVSTATUS status = NOERROR;
  if (first)
    status = first->Compare(m_path, second);
  else if (second)
    status = second->Compare(m_path, nullptr);
  if (status) ShowMessageText(status);
  return 0;
}

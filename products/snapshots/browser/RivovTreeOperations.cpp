// The snapshot tree's two operations on the marked snapshots: rolling them back into the
// shown database, and comparing one with its note or two with each other. A failure is
// shown in a box and leaves the tree as it was; a damaged snapshot's box names the item
// that is wrong, and a rollback that could not give everything back names the items that
// came back without their values and the attachments left out.
#include <algorithm>

#include "browser/RivovTree.h"
#include "browser/TolmekMessageIds.h"
#include "browser/UndoNodes.h"
#include "common/LogFile.h"
#include "compare/dialogs/DialogMessages.h"
#include "core/handles/INAPHandle.h"
#include "core/hostui/HostUICallback.h"
#include "core/messages/MessageText.h"
#include "core/string/WideText.h"
#include "rivov/db.h"

namespace {

// What the names of restored items, and the sentences of a box, are joined with.
constexpr char ITEM_NAME_SEPARATOR[] = ", ";
constexpr char SENTENCE_SEPARATOR[] = " ";

// Rolls one snapshot back into the database at `path`: over its note when the note is
// there, else as a new note whose id the note's data then keeps.
KRVSTATUS RollBack(const char* path, const CUndoSourceNode& source, SnapshotRestoreReport* report) {
  CLogFile log;
  CINAPDbHandle db;
  if (STATUS status = DbOpenByPath(path, &db.handle)) return status;
  db.owns = true;
  if (KRVSTATUS status = log.Open(false)) return status;
  CUndoTargetNode& target = *source.m_target;
  if (target.m_noteId) return log.RestoreSnapshot(db.handle, target.m_noteId, source.m_snapshotId, nullptr, report);
  NOTEID created = 0;
  const KRVSTATUS status = log.RestoreSnapshot(db.handle, 0, source.m_snapshotId, &created, report);
  if (status == NOERROR) target.m_noteId = created;
  return status;
}

void ShowText(const CKRVString& text) {
  SendHostUI(HUI_MESSAGE_BOX, reinterpret_cast<HUIVALUE>(text.GetText()), HUI_BOX_OK);
}

CKRVString JoinedNames(const std::vector<CKRVString>& names) {
  CKRVString joined;
  for (const CKRVString& name : names) {
    if (!joined.IsEmpty()) joined.Append(CKRVString(ITEM_NAME_SEPARATOR));
    joined.Append(name);
  }
  return joined;
}

// After a rollback that could not give everything back, one box: the items that came back
// without their values and the attachments left out.
void ShowWhatWasNotRestored(const CKRVString& title, const CKRVString& label, const SnapshotRestoreReport& report) {
  const struct {
    const std::vector<CKRVString>& names;
    KRVSTATUS sentence;
  } parts[] = {{report.itemsWithoutValues, MSG_TOLMEK_VALUES_NOT_RESTORED},
               {report.attachmentsNotRestored, MSG_TOLMEK_ATTACHMENTS_NOT_RESTORED}};
  CKRVString text;
  FormatMessageString(MSG_TOLMEK_ROLLED_BACK, &text, title.GetText(), label.TrimRight().GetText());
  bool partial = false;
  for (const auto& part : parts) {
    if (part.names.empty()) continue;
    CKRVString sentence;
    FormatMessageString(part.sentence, &sentence, JoinedNames(part.names).GetText());
    text.Append(CKRVString(SENTENCE_SEPARATOR));
    text.Append(sentence);
    partial = true;
  }
  if (partial) ShowText(text);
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
    const CKRVString title = FromWideText(GetItemText(parent));
    const CKRVString label = source->m_label;
    SnapshotRestoreReport report;
    const KRVSTATUS status = RollBack(m_path, *source, &report);
    if (status && report.damagedItem) {
      CKRVString text;
      FormatMessageString(MSG_TOLMEK_ROLLBACK_DAMAGED, &text, title.GetText(), label.TrimRight().GetText(),
                          report.damagedItem);
      ShowText(text);
      continue;
    }
    if (status) {
      ShowMessageText(status);
      continue;
    }
    ShowWhatWasNotRestored(title, label, report);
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

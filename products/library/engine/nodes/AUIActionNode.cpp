// An action node's reading, and its changes other than sharing.
#include "engine/nodes/AUIActionNode.h"

#include "core/hostui/Reporting.h"
#include "core/messages/FrameworkMessageIds.h"
#include "engine/actions/ActionBarEdit.h"
#include "engine/actions/CopyActionBetweenRivov.h"
#include "engine/copy/HOLBDatabase.h"
#include "engine/history/HolbHistory.h"
#include "engine/messages/HolbMessageIds.h"
#include "engine/nodes/SharedActionsElement.h"
#include "richtext/records/CDAction.h"

namespace {

// Opens the element's note, changes its action bar and saves it; unsaved on any failure.
template <class Change>
KRVSTATUS EditActions(const CHOLBDatabase& database, const CKRVNoteSetNode& element, Change change) {
  // The edit lives for one change only, so each operation starts from the note as it is stored
  // now. A change that returns a status leaves before Save, which is how a callback can call off
  // the write.
  CActionBarEdit edit;
  if (KRVSTATUS status = edit.Open(database.GetHandle(), element.entry->NoteId)) return status;
  if (KRVSTATUS status = change(edit)) return status;
  return edit.Save();
}

}  // namespace

KRVSTATUS AUIActionNode::Create(CHOLBDatabase* database, CKRVNoteSetNode* element, size_t number,
                                std::unique_ptr<AUIActionNode>* out) {
  // The caller's pointer is set only after Refresh has read the record, so a number past the last
  // action leaves it untouched.
  std::unique_ptr<AUIActionNode> node(new AUIActionNode(database, element, number));
  if (KRVSTATUS status = node->Refresh()) return status;
  *out = std::move(node);
  return NOERROR;
}

KRVSTATUS AUIActionNode::List(CHOLBDatabase* database, CKRVNoteSetNode* element,
                              std::vector<std::unique_ptr<AUIActionNode>>* out) {
  // On a failure partway the list keeps the nodes made so far, so the status must be checked
  // before the list is taken as complete.
  out->clear();
  CActionBarEdit edit;
  if (KRVSTATUS status = edit.Open(database->GetHandle(), element->entry->NoteId)) return status;
  // This edit only supplies the count. A bar of three actions gives nodes 0, 1 and 2, and each
  // opens the note again in its own Refresh.
  for (size_t number = 0; number < edit.GetNumbering().GetActionCount(); ++number) {
    std::unique_ptr<AUIActionNode> node;
    if (KRVSTATUS status = Create(database, element, number, &node)) return status;
    out->push_back(std::move(node));
  }
  return NOERROR;
}

KRVSTATUS AUIActionNode::Refresh() {
  {
    // The block ends this edit before CheckLink opens one on the shared-actions element.
    CActionBarEdit edit;
    if (KRVSTATUS status = edit.Open(m_database->GetHandle(), m_element->entry->NoteId)) return status;
    if (KRVSTATUS status = edit.GetNumbering().GetAction(m_number, &m_fields)) return status;
  }
  // The outcome of the link check is stored, not returned: an action whose shared action is
  // missing still gets a node, and GetLinkState tells about it.
  m_linkState = CheckLink();
  return NOERROR;
}

// The flag alone is not enough, because Delete also meets it on actions inside the shared-actions
// element, where it marks the target of links and not a link.
bool AUIActionNode::IsLinked() const { return (m_fields.flags & ACTION_FLAG_SHARED) && !InSharedActions(); }

int32_t AUIActionNode::FindSharedAction(const CKRVNoteSetNode& shared) const {
  CActionBarEdit edit;
  // A note that cannot be opened gives the same -1 as an absent action; CheckLink is the one that
  // passes the open status on.
  if (edit.Open(m_database->GetHandle(), shared.entry->NoteId)) return -1;
  return edit.GetNumbering().FindShareId(m_fields.shareId);
}

KRVSTATUS AUIActionNode::CheckLink() const {
  if (!IsLinked()) return NOERROR;
  CKRVNoteSetNode* shared = FindSharedActions(*m_database);
  if (!shared) return MSG_ENTRY_NOT_FOUND;
  CActionBarEdit edit;
  if (KRVSTATUS status = edit.Open(m_database->GetHandle(), shared->entry->NoteId)) return status;
  // Either item may hold the shared action, and a match in one is enough. Number 0 is a valid
  // match, hence the test for 0 or above.
  for (size_t which : {ACTION_ITEM_V5, ACTION_ITEM_ACTIONS})
    if (edit.GetItem(which).IsPresent() && edit.GetItem(which).FindShareId(m_fields.shareId) >= 0) return NOERROR;
  return MSG_ENTRY_NOT_FOUND;
}

void AUIActionNode::CountInto(AUINodeCounts* counts, bool) const { ++counts->actions; }

void AUIActionNode::GetText(CKRVString* text, uint32_t) const { *text = m_fields.title; }

KRVSTATUS AUIActionNode::SetTitle(const CKRVString& text) {
  KRVSTATUS status =
      EditActions(*m_database, *m_element, [&](CActionBarEdit& edit) { return edit.Rename(m_number, text); });
  // The cached title follows only after a successful save, so GetText keeps showing the stored
  // name when the rename fails.
  if (status == NOERROR) m_fields.title = text;
  return status;
}

KRVSTATUS AUIActionNode::Move(int32_t to) {
  if (InSharedActions() || to < 0) return NOERROR;
  const size_t place = static_cast<size_t>(to);
  KRVSTATUS status = EditActions(*m_database, *m_element, [&](CActionBarEdit& edit) -> KRVSTATUS {
    // Places count from 0: with three actions, 2 is the last valid place and 3 is turned down. The
    // status ends EditActions before Save, and the code after it turns that status into NOERROR,
    // so a move past the end changes nothing.
    if (place >= edit.GetNumbering().GetActionCount()) return MSG_ENTRY_NOT_FOUND;
    return edit.Move(m_number, place);
  });
  if (status == MSG_ENTRY_NOT_FOUND) return NOERROR;
  if (status == NOERROR) m_number = place;
  return status;
}

// Whether an element other than the shared-actions element links to this shared action.
KRVSTATUS AUIActionNode::LinkedFromElsewhere(bool* linked) const {
  *linked = false;
  // The shared-actions element is left out because it holds the action itself and would always
  // match. A note that fails to open ends the search with its status, so Delete stops instead of
  // acting on a partial search.
  for (CKRVNoteSetNode& node : m_database->GetCollection()->GetEntries()) {
    if (node.entry->Kind == DESIGN_KIND_SHARED_ACTIONS || (node.entry->SelectionBits & HOLB_ENTRY_DELETED)) continue;
    CActionBarEdit edit;
    if (KRVSTATUS status = edit.Open(m_database->GetHandle(), node.entry->NoteId)) return status;
    if (edit.GetNumbering().FindShareId(m_fields.shareId) >= 0) {
      *linked = true;
      return NOERROR;
    }
  }
  return NOERROR;
}

KRVSTATUS AUIActionNode::Delete() {
  if (InSharedActions() && (m_fields.flags & ACTION_FLAG_SHARED)) {
    bool linked = false;
    if (KRVSTATUS status = LinkedFromElsewhere(&linked)) return status;
    if (linked) return MSG_HOLB_SHARED_ACTION_LINKED;
  }
  // Later actions move down by one: after action 1 is removed, the former action 2 is number 1.
  // Other nodes of this bar keep their old numbers until SetNumber corrects them.
  return EditActions(*m_database, *m_element, [&](CActionBarEdit& edit) { return edit.Remove(m_number); });
}

KRVSTATUS AUIActionNode::CopyTo(AUINode& target, CopyOptions&) {
  CHOLBDatabase* into = target.GetDatabase();
  CKRVNoteSetNode* element = target.IsElement() ? target.GetElement() : nullptr;
  // A database or header passes with a null element and gets the shared-actions element below.
  // Action and group object nodes are refused, as IsElement is false for them even when they carry
  // an element.
  if (!into || (!element && !target.IsDatabase() && !target.IsHeader())) return MSG_HOLB_ACTION_TARGET_INVALID;
  if (!element)
    if (KRVSTATUS status = GetOrCreateSharedActions(*into, &element)) return status;
  NOTEID source = m_element->entry->NoteId;
  size_t number = m_number;
  // For a linked action both the source note and the number are switched to the shared action,
  // since its number there is unrelated to m_number. If it is missing, the error is reported and
  // the copy goes on from the local record.
  if (IsLinked()) {
    CKRVNoteSetNode* shared = FindSharedActions(*m_database);
    const int32_t found = shared ? FindSharedAction(*shared) : -1;
    if (found >= 0) {
      source = shared->entry->NoteId;
      number = static_cast<size_t>(found);
    } else {
      ReportMessage(HUI_LEVEL_ERROR, MSG_HOLB_SHARED_ACTION_MISSING);
    }
  }
  // The position -1 appends, and the null pointer says that the new action's number is not wanted.
  return CopyActionBetweenRivov(m_database->GetHandle(), source, into->GetHandle(), element->entry->NoteId, number, -1,
                                nullptr);
}

KRVSTATUS AUIActionNode::GetReferrers(std::vector<NOTEID>* ids) {
  ids->clear();
  if (!InSharedActions()) return MSG_HOLB_NOT_SHARED_ACTION;
  return m_database->CollectReferencingIds(*m_element, ids);
}

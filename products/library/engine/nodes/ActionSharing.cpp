// Making an action shared (linked to an action of the shared-actions element, found by
// title or copied there) and making a linked action local again.
#include "core/messages/FrameworkMessageIds.h"
#include "engine/actions/ActionBarEdit.h"
#include "engine/actions/CopyActionBetweenRivov.h"
#include "engine/copy/HOLBDatabase.h"
#include "engine/messages/HolbMessageIds.h"
#include "engine/messages/HolbQuestions.h"
#include "engine/nodes/AUIActionNode.h"
#include "engine/nodes/SharedActionsElement.h"

namespace {

// Whether to link to the shared action of the same title: the run's all-answer, else the
// user's; false as well when the user cancels (SHARE_CANCEL then set).
bool LinkToExisting(uint32_t* answers) {
  if (*answers & SHARE_YES_TO_ALL) return true;
  if (*answers & SHARE_NO_TO_ALL) return false;
  switch (AskHolbYesNoCancel((*answers & SHARE_SEVERAL) != 0, MSG_HOLB_ASK_LINK_SHARED)) {
    case HUI_RESULT_YES_TO_ALL:
      *answers |= SHARE_YES_TO_ALL;
      return true;
    case HUI_RESULT_YES:
      return true;
    case HUI_RESULT_NO_TO_ALL:
      *answers |= SHARE_NO_TO_ALL;
      return false;
    case HUI_RESULT_NO:
      return false;
    default:
      *answers |= SHARE_CANCEL;
      return false;
  }
}

// The share id of an action of the shared-actions element (its number counted as the copy
// gave it: in "$V5ACTIONS" when present).
KRVSTATUS ReadShareId(DBHANDLE database, NOTEID shared, size_t number, uint32_t* shareId) {
  CActionBarEdit edit;
  if (KRVSTATUS status = edit.Open(database, shared)) return status;
  const size_t which = edit.GetItem(ACTION_ITEM_V5).IsPresent() ? ACTION_ITEM_V5 : ACTION_ITEM_ACTIONS;
  ActionFields fields;
  if (KRVSTATUS status = edit.GetItem(which).GetAction(number, &fields)) return status;
  *shareId = fields.shareId;
  return NOERROR;
}

}  // namespace

KRVSTATUS AUIActionNode::ShareSelectedActions(bool share, uint32_t* answers) {
  if (*answers & SHARE_CANCEL) return NOERROR;
  return share ? Share(answers) : Unshare();
}

KRVSTATUS AUIActionNode::Share(uint32_t* answers) {
  if (IsLinked() || InSharedActions()) return NOERROR;
  const DBHANDLE database = m_database->GetHandle();
  CKRVNoteSetNode* shared = nullptr;
  if (KRVSTATUS status = GetOrCreateSharedActions(*m_database, &shared)) return status;
  const NOTEID sharedId = shared->entry->NoteId;
  bool linked = false;
  uint32_t shareId = 0;
  {
    CActionBarEdit edit;
    if (KRVSTATUS status = edit.Open(database, sharedId)) return status;
    const int32_t same = edit.GetNumbering().FindSharedTitle(m_fields.title);
    if (same >= 0) {
      linked = LinkToExisting(answers);
      if (*answers & SHARE_CANCEL) return NOERROR;
      ActionFields fields;
      if (linked)
        if (KRVSTATUS status = edit.GetNumbering().GetAction(static_cast<size_t>(same), &fields)) return status;
      shareId = fields.shareId;
    }
  }
  if (!linked) {
    size_t copied = 0;
    KRVSTATUS status = CopyActionBetweenRivov(database, m_element->entry->NoteId, database, sharedId, m_number, -1,
                                              &copied);
    if (status == NOERROR) status = ReadShareId(database, sharedId, copied, &shareId);
    if (status) return status;
  }
  CActionBarEdit edit;
  KRVSTATUS status = edit.Open(database, m_element->entry->NoteId);
  if (status == NOERROR) status = edit.SetLink(m_number, true, shareId);
  if (status == NOERROR) status = edit.Save();
  if (status) return status;
  return Refresh();
}

KRVSTATUS AUIActionNode::Unshare() {
  if (!IsLinked()) return NOERROR;
  const DBHANDLE database = m_database->GetHandle();
  CKRVNoteSetNode* shared = FindSharedActions(*m_database);
  CActionBarEdit sharedEdit;
  int32_t found = -1;
  if (shared && sharedEdit.Open(database, shared->entry->NoteId) == NOERROR)
    found = sharedEdit.GetNumbering().FindShareId(m_fields.shareId);
  CActionBarEdit edit;
  KRVSTATUS status = edit.Open(database, m_element->entry->NoteId);
  if (status) return status;
  if (found < 0) {
    status = edit.SetLink(m_number, false, 0);
  } else {
    // The local copy goes right after the linked action, which then gives up its number.
    size_t copied = 0;
    status = edit.InsertCopy(sharedEdit, static_cast<size_t>(found), static_cast<int32_t>(m_number), false, &copied);
    if (status == NOERROR) status = edit.Remove(m_number);
  }
  if (status == NOERROR) status = edit.Save();
  if (status) return status;
  return Refresh();
}

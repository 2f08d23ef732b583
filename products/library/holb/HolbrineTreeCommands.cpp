// The commands both panes have: expanding and collapsing everything, and moving the
// selected databases to the other pane.
#include <vector>

#include "afxwin.h"
#include "core/hostui/HostUICallback.h"
#include "engine/messages/HolbMessageIds.h"
#include "holb/AHolbrineTree.h"
#include "holb/HolbPaneOwner.h"
#include "holb/PaneMenus.h"
#include "rivov/rivov.h"

// The next node is looked up only after the current one is expanded, so children loaded by that
// expansion can be reached in the same walk.
void AHolbrineTree::ExpandAll() {
  CWaitCursor wait;
  for (ATreeNode* node = NextNode(TVI_ROOT, ATREE_NEXT); node;
       node = NextNode(reinterpret_cast<HTREEITEM>(node), ATREE_NEXT))
    ExpandNode(node);
  RebuildList();
}

// Database nodes stay and everything below them goes. The drop target is dropped first because it
// may be one of the deleted nodes. RemoveChildren also clears the loaded bit, so the next
// expansion fills the database again.
void AHolbrineTree::CollapseAll() {
  m_dropTarget = nullptr;
  for (ATreeNode* node = Root()->firstChild; node; node = node->next) {
    RemoveChildren(node);
    node->item.state &= ~ATREE_STATE_EXPANDED;
  }
  RebuildList();
}

void AHolbrineTree::MoveSelectedDatabasesTo(AHolbrineTree& other) {
  if (m_owner) m_owner->ClearLog();
  // Gathered before the first move, because RemoveDatabaseNode changes the tree that the selection
  // is read from.
  std::vector<ATreeNode*> databases;
  for (ATreeNode* node : SelectedNodes())
    if (DataOf(node)->IsDatabase()) databases.push_back(node);
  for (ATreeNode* node : databases) {
    const DBHANDLE handle = DataOf(node)->GetDatabase()->GetHandle();
    if (other.IsDatabaseOpen(handle)) {
      char path[DB_PATH_SIZE] = {};
      DbPathGet(handle, path, nullptr);
      LogMessage(HUI_LEVEL_ERROR, MSG_HOLB_ALREADY_OPEN, path);
      continue;
    }
    // The other pane gets the handle while the node it was read from still exists.
    other.AddDatabase(handle, false, false);
    RemoveDatabaseNode(node);
  }
  RebuildList();
  other.RebuildList();
}

// True means the command is one of these, even if no other pane was there to move to.
bool AHolbrineTree::RunPaneCommand(UINT command) {
  switch (command) {
    case HOLB_CMD_EXPAND_ALL:
      ExpandAll();
      return true;
    case HOLB_CMD_COLLAPSE_ALL:
      CollapseAll();
      return true;
    case HOLB_CMD_SELECT_ALL:
      Select(HOLB_SELECT_ALL);
      return true;
    case HOLB_CMD_SELECT_CHILDREN:
      SelectCaretSubtree();
      return true;
    case HOLB_CMD_MOVE_TO_OTHER_PANE:
      if (m_other) MoveSelectedDatabasesTo(*m_other);
      return true;
    default:
      return false;
  }
}

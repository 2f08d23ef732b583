// The Database pane: its keys, deleting from the databases, the drop target, moving
// actions, and its context menu and commands.
#include "holb/ADatabaseView.h"

#include <algorithm>

#include "core/hostui/Reporting.h"
#include "engine/copy/Clipboard.h"
#include "engine/dialogs/APropertyDialog.h"
#include "engine/messages/HolbMessageIds.h"
#include "engine/messages/HolbQuestions.h"
#include "engine/nodes/AUIActionNode.h"
#include "engine/options/HolbrineOptions.h"
#include "holb/AInfoView.h"
#include "holb/HolbPaneOwner.h"

namespace {

// Whether Ctrl went down last among the Database pane's keys.
bool g_databaseCtrlDown = false;

// The properties dialog's title-locked mode, and the kinds it is used for.
constexpr uint32_t PROPERTIES_TITLE_LOCKED = 0x2;
constexpr DesignElementKind TITLE_LOCKED_KINDS[] = {9, 10, 12, 21};

// What DeleteNodeOf agrees to remove. A selected database node gets through GatherDeletions but
// stops at this test.
bool Deletable(const AUINode& data) { return data.IsElement() || data.IsGroupObject() || data.IsAction(); }

}  // namespace

// MFC looks in the most derived map first, so WM_MOUSEHOVER arrives at OnHover here and not at the
// handler the base maps for it. Mouse messages not listed here still go to the base.
BEGIN_MESSAGE_MAP(ADatabaseView, AHolbrineTree)
  ON_MESSAGE(HOLB_DRAG_OVER, &ADatabaseView::OnDragOver)
  ON_MESSAGE(HOLB_DRAG_LEAVE, &ADatabaseView::OnDragLeave)
  ON_MESSAGE(WM_MOUSEHOVER, &ADatabaseView::OnHover)
  ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

ADatabaseView::ADatabaseView() {
  // Holds up to ten paths, shown at no more than 50 characters. The stored entries are read before
  // the list is handed over, because the move leaves `recent` null.
  auto recent = std::make_unique<CRecentFileList>(0, u"HolbrineRecentDatabases", u"file%d", 10, 50);
  recent->ReadList();
  SetRecentFileList(std::move(recent));
}

// Both receivers are optional. Callers pass null once the nodes they were showing have been
// deleted.
void ADatabaseView::ShowInPreview(AUINode* data) {
  if (m_info) m_info->ShowPreview(HOLB_PAGE_DATABASE, data);
  if (m_owner) m_owner->ShowElementComment(data);
}

// The argument is ignored: in this pane the saved option decides whether the list is written.
void ADatabaseView::CloseAllDatabases(bool) {
  AHolbrineTree::CloseAllDatabases(HolbrineOptions::Get().saveDbListOnExit);
}

// ---- Keys and deleting ----

BOOL ADatabaseView::OnKey(UINT virtualKey) {
  // The flag is read before this key overwrites it, so Ctrl counts only for the very next key.
  // Ctrl then A selects all; Ctrl, X, A does not, because X has cleared the flag.
  const bool ctrl = g_databaseCtrlDown;
  g_databaseCtrlDown = virtualKey == VK_CONTROL;
  if (virtualKey == VK_CONTROL) return TRUE;
  if (ctrl && virtualKey == 'A') {
    Select(HOLB_SELECT_ALL);
    return TRUE;
  }
  if (ctrl && virtualKey == 'V') {
    // Into the caret node's database, else the first selected node's.
    const int caret = CaretEntry();
    const std::vector<ATreeNode*> selected = SelectedNodes();
    // CaretEntry is negative without a caret, and then the first selected node stands in. With
    // neither there is no target, and the key is still consumed.
    const AUINode* data = caret >= 0 ? DataOf(NodeAt(caret)) : nullptr;
    if (!data && !selected.empty()) data = DataOf(selected.front());
    CKRVNoteSet* target = data ? data->GetDatabase()->GetCollection() : nullptr;
    if (target && m_owner) {
      CopyOptions options;
      m_owner->PrepareCopyOptions(&options, 0);
      // Unlike the menu's Paste, the key asks nothing about inheritance: each copy keeps
      // what the clipboard gave it.
      if (KRVSTATUS status = Paste(*target, 0, &m_owner->GetHistory(), options.askClash))
        ReportStatus(HUI_LEVEL_ERROR, status);
      // Runs after a failed paste too, so the tree is brought up to date in both cases.
      Resync();
    }
    return TRUE;
  }
  if (virtualKey == VK_DELETE) {
    // A read-only pane, such as the group-object editor, swallows the key without deleting.
    if (!m_readOnly) DeleteSelection();
    return TRUE;
  }
  return AHolbrineTree::OnKey(virtualKey);
}

std::vector<ATreeNode*> ADatabaseView::GatherDeletions() {
  std::vector<ATreeNode*> gathered;
  for (ATreeNode* node : SelectedNodes()) {
    if (DataOf(node)->IsHeader()) continue;
    // Deleting a node takes its children with it, so a child gathered as well would be a dangling
    // pointer by its turn. An element selected with three of its actions yields the element alone.
    // Only the direct parent is looked up, and only among nodes gathered so far, so a parent has
    // to come before its children in the selection.
    if (std::find(gathered.begin(), gathered.end(), node->parent) != gathered.end()) continue;
    gathered.push_back(node);
  }
  return gathered;
}

void ADatabaseView::DeleteNodeOf(ATreeNode* node) {
  AUINode* data = DataOf(node);
  if (!Deletable(*data)) return;
  // The design is changed first; if that fails the node stays, so the tree keeps showing what is
  // still in the database.
  if (KRVSTATUS status = data->Delete()) {
    ReportStatus(HUI_LEVEL_ERROR, status);
    return;
  }
  // Closes the gap in the numbers of the actions that follow: with 0 to 4 and 2 deleted, 3 and 4
  // become 2 and 3. A further action deleted in the same run then carries its right number. This
  // has to happen while the node still exists, since its number and its sibling links are needed.
  if (data->IsAction()) {
    const size_t number = static_cast<AUIActionNode*>(data)->GetNumber();
    for (ATreeNode* sibling = node->next; sibling; sibling = sibling->next)
      if (DataOf(sibling)->IsAction()) {
        auto* action = static_cast<AUIActionNode*>(DataOf(sibling));
        if (action->GetNumber() > number) action->SetNumber(action->GetNumber() - 1);
      }
  }
  // The drop target is a plain pointer to a node and must be dropped before the node is freed.
  if (node == m_dropTarget) m_dropTarget = nullptr;
  DeleteNode(reinterpret_cast<HTREEITEM>(node));
}

void ADatabaseView::DeleteSelection() {
  AUINodeCounts counts;
  CountSelection(&counts, false);
  // Headers and databases do not count, so a selection of nothing else ends here without a
  // question.
  const int32_t total = counts.elements + counts.groupObjects + counts.actions;
  if (total < 1) return;
  if (!AskHolbYesNo(total == 1 ? MSG_HOLB_DELETE_ONE : MSG_HOLB_DELETE_ALL)) return;
  const std::vector<ATreeNode*> selected = SelectedNodes();
  // Worked out before anything is deleted, because the selected nodes may be gone afterwards. Only
  // the first selected node's parent, or the database node itself, is reloaded.
  ATreeNode* reload = DataOf(selected.front())->IsDatabase() ? selected.front() : selected.front()->parent;
  for (ATreeNode* node : GatherDeletions()) {
    // The next call may free this node, so it can no longer be reloaded.
    if (node == reload) reload = nullptr;
    DeleteNodeOf(node);
  }
  if (reload && reload != Root()) ReloadNode(reload, 0, 0);
  RebuildList();
  ShowInPreview(nullptr);
}

void ADatabaseView::MoveSelectedActions(int direction) {
  ATreeNode* element = nullptr;
  for (ATreeNode* node : SelectedNodes()) {
    auto* action = static_cast<AUIActionNode*>(DataOf(node));
    if (!action->IsAction()) continue;
    // Leaving an element reloads its node; its actions' nodes are made again.
    if (element && element != node->parent) ReloadNode(element, 0, 0);
    element = node->parent;
    // Action 3 goes to 4 for down and to 2 for up. Action 0 moved up gives -1, which the test
    // below leaves where it is; the cast to a signed type makes that test work.
    const int32_t to = static_cast<int32_t>(action->GetNumber()) + (direction ? 1 : -1);
    if (!action->InSharedActions() && to >= 0)
      if (KRVSTATUS status = action->Move(to)) ReportStatus(HUI_LEVEL_ERROR, status);
  }
  if (!element) return;
  // The loop reloads an element only on reaching the next one, so the last is still due here.
  ReloadNode(element, 0, 0);
  ExpandAncestors(element);
  RebuildList();
  // The action nodes were made again by the reload, so the caret goes to their element. The entry
  // is looked up after RebuildList, and without a window there is no caret to set.
  if (m_hWnd && FindEntry(element) >= 0) SetCaretIndex(FindEntry(element), TRUE);
}

void ADatabaseView::ShareSelectedActions(bool share) {
  std::vector<AUIActionNode*> actions;
  for (ATreeNode* node : SelectedNodes())
    if (DataOf(node)->IsAction()) actions.push_back(static_cast<AUIActionNode*>(DataOf(node)));
  // One set of answers travels through all the calls, so what is settled for one action is there
  // for the next, and a cancel ends the loop. Actions handled before the cancel stay changed,
  // which is why Resync runs either way.
  uint32_t answers = actions.size() > 1 ? SHARE_SEVERAL : 0;
  for (AUIActionNode* action : actions) {
    if (KRVSTATUS status = action->ShareSelectedActions(share, &answers)) ReportStatus(HUI_LEVEL_ERROR, status);
    if (answers & SHARE_CANCEL) break;
  }
  Resync();
}

// ---- Drop target ----

ATreeNode* ADatabaseView::NodeAtPoint(LPARAM point) {
  // Each half is a signed 16-bit coordinate: 0xFFF6 means -10, a point outside the pane, and would
  // read as 65526 without the casts.
  const int index = ItemFromPoint(static_cast<int16_t>(LOWORD(point)), static_cast<int16_t>(HIWORD(point)));
  return index >= 0 ? NodeAt(index) : nullptr;
}

// `accept` carries the address of an int32_t in the sender, which gets 1 over a node and 0
// elsewhere. Only a change of target repaints, and then both the old and the new entry, as far as
// they are in the visible list.
LRESULT ADatabaseView::OnDragOver(WPARAM point, LPARAM accept) {
  ATreeNode* node = NodeAtPoint(static_cast<LPARAM>(point));
  if (node != m_dropTarget) {
    for (ATreeNode* changed : {m_dropTarget, node})
      if (changed && FindEntry(changed) >= 0) RepaintEntry(FindEntry(changed));
    m_dropTarget = node;
  }
  *reinterpret_cast<int32_t*>(accept) = node != nullptr;
  m_dropOnAction = node && DataOf(node)->IsAction();
  return 0;
}

LRESULT ADatabaseView::OnDragLeave(WPARAM, LPARAM) {
  // The target is cleared before the repaint, so the entry is no longer the target when it is
  // drawn.
  ATreeNode* old = m_dropTarget;
  m_dropTarget = nullptr;
  if (old && FindEntry(old) >= 0) RepaintEntry(FindEntry(old));
  return 0;
}

LRESULT ADatabaseView::OnHover(WPARAM, LPARAM point) {
  if (ATreeNode* node = NodeAtPoint(point)) {
    ExpandNode(node);
    RebuildList();
  }
  return 0;
}

// ---- Context menu and commands ----

std::vector<HolbMenuItemState> ADatabaseView::MenuStates(ATreeNode* node) {
  const AUINode* data = node ? DataOf(node) : nullptr;
  auto greyedIf = [](bool greyed) { return greyed ? HOLB_MENU_GREYED : HOLB_MENU_ENABLED; };
  auto removedUnless = [](bool shown) { return shown ? HOLB_MENU_ENABLED : HOLB_MENU_REMOVED; };
  const auto* action = data && data->IsAction() ? static_cast<const AUIActionNode*>(data) : nullptr;
  // Matters only together with an action: one whose kind is the shared-actions kind is not offered
  // sharing.
  const bool sharedElement = data && data->GetKind() == DESIGN_KIND_SHARED_ACTIONS;
  // A null node greys or removes what needs one. Deselecting dependencies is removed here in every
  // case; AEditGrpObjView sets its state again for its own menu.
  return {
      {HOLB_CMD_PROPERTIES, greyedIf(!data || data->IsGroupObject() || data->IsHeader())},
      {HOLB_CMD_UNLINK_ELEMENTS,
       greyedIf(!TestSelection(HOLB_TEST_ELEMENT_OR_DATABASE | HOLB_TEST_INHERITED | HOLB_TEST_FIRST_ONLY))},
      {HOLB_CMD_SELECT_REFERENCES,
       greyedIf(!TestSelection(HOLB_TEST_ELEMENT) &&
                !TestSelection(HOLB_TEST_ACTION | HOLB_TEST_SHARED_ACTIONS_ACTION | HOLB_TEST_FIRST_ONLY))},
      {HOLB_CMD_SELECT_DEPENDENCIES, greyedIf(!TestSelection(HOLB_TEST_ELEMENT | HOLB_TEST_GROUP_OBJECT))},
      {HOLB_CMD_DESELECT_DEPENDENCIES, HOLB_MENU_REMOVED},
      {HOLB_CMD_EDIT_GROUP_OBJECT, removedUnless(data && data->IsGroupObject() && SelectedNodes().size() == 1)},
      {HOLB_CMD_MOVE_ACTION_UP, removedUnless(action)},
      {HOLB_CMD_MOVE_ACTION_DOWN, removedUnless(action)},
      {HOLB_CMD_UNSHARE_ACTIONS, removedUnless(action && action->IsLinked())},
      {HOLB_CMD_SHARE_ACTIONS, removedUnless(action && !action->IsLinked() && !sharedElement)},
      {HOLB_CMD_EXPAND_ALL, HOLB_MENU_ENABLED},
      {HOLB_CMD_COLLAPSE_ALL, HOLB_MENU_ENABLED},
      {HOLB_CMD_SELECT_ALL, HOLB_MENU_ENABLED},
      {HOLB_CMD_SELECT_CHILDREN, removedUnless(data && (data->IsHeader() || data->IsElement() || data->IsDatabase()))},
      {HOLB_CMD_MOVE_TO_OTHER_PANE, removedUnless(TestSelection(HOLB_TEST_LAST_IS_DATABASE))},
  };
}

void ADatabaseView::OnRButtonDown(UINT, CPoint point) {
  SetFocus();
  const int index = ItemFromPoint(point.x, point.y);
  ATreeNode* node = index >= 0 ? NodeAt(index) : nullptr;
  // The commands act on the caret, not on the click, so the caret has to be on the clicked node
  // before the menu opens.
  if (node) SetCaretIndex(index, TRUE);
  TrackPaneMenu(this, HOLB_MENU_DATABASE_PANE, MenuStates(node), point);
}

BOOL ADatabaseView::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int caret = CaretEntry();
  ATreeNode* caretNode = caret >= 0 ? NodeAt(caret) : nullptr;
  switch (LOWORD(wParam)) {
    case HOLB_CMD_PROPERTIES: {
      AUINode* data = DataOf(caretNode);
      if (!data) return TRUE;
      const auto* action = data->IsAction() ? static_cast<const AUIActionNode*>(data) : nullptr;
      // The title is locked for the listed kinds and also for an action linked to a shared one.
      const bool locked = std::find(std::begin(TITLE_LOCKED_KINDS), std::end(TITLE_LOCKED_KINDS), data->GetKind()) !=
                              std::end(TITLE_LOCKED_KINDS) ||
                          (action && action->IsLinked());
      APropertyDialog(*data, locked ? PROPERTIES_TITLE_LOCKED : 0, this).DoModal();
      ReloadNode(caretNode, 0, 0);
      ShowInPreview(data);
      return TRUE;
    }
    case HOLB_CMD_UNLINK_ELEMENTS:
      UnlinkSelectedElements();
      return TRUE;
    case HOLB_CMD_SELECT_REFERENCES:
      SelectReferences();
      return TRUE;
    case HOLB_CMD_SELECT_DEPENDENCIES:
      SelectDependencies();
      return TRUE;
    case HOLB_CMD_EDIT_GROUP_OBJECT:
      // The pane does not open the editor itself: the owner window receives the same command
      // unchanged.
      if (CWnd* owner = m_owner ? m_owner->GetOwnerWindow() : nullptr) owner->SendMessage(WM_COMMAND, wParam, lParam);
      return TRUE;
    case HOLB_CMD_MOVE_ACTION_UP:
    case HOLB_CMD_MOVE_ACTION_DOWN:
      // The comparison gives 1 for down and 0 for up, as MoveSelectedActions expects.
      MoveSelectedActions(LOWORD(wParam) == HOLB_CMD_MOVE_ACTION_DOWN);
      return TRUE;
    case HOLB_CMD_UNSHARE_ACTIONS:
    case HOLB_CMD_SHARE_ACTIONS:
      ShareSelectedActions(LOWORD(wParam) == HOLB_CMD_SHARE_ACTIONS);
      return TRUE;
    default:
      // The base sees the command only if RunPaneCommand did not handle it.
      return RunPaneCommand(LOWORD(wParam)) || AHolbrineTree::OnCommand(wParam, lParam);
  }
}

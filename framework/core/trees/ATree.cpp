// The node tree of ATree and its mirror in the list box: pre-order listing of visible
// nodes, re-listing of one subtree, caret restoration, keyboard and mouse selection.
#include "core/trees/ATree.h"

#include <algorithm>

// Nodes are linked in memory, and the visible ones are mirrored as list box entries whose item
// data is the node pointer. Additions and state changes are made in the nodes first and then
// carried to the list by RefreshNodeItems, which re-lists the affected subtree and puts the caret
// back. Removal runs the other way round: entries leave the list before their nodes are freed,
// because the listing code reads levels through the entries. Derived trees take part through the
// virtual hooks, which can veto a state change or release what a node holds.
IMPLEMENT_DYNCREATE(ATree, CListBox)

BEGIN_MESSAGE_MAP(ATree, CListBox)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_KEYDOWN()
  ON_MESSAGE(WM_GETDLGCODE, &ATree::OnGetDlgCode)
END_MESSAGE_MAP()

namespace {

// The action without the collapse-and-reset flag.
UINT ActionKind(UINT action) { return action & 0x7FFF; }

// The next node in pre-order without descending into `node`.
ATreeNode* NextSkippingChildren(ATreeNode* node) {
  // The climb ends at the root record, which has neither sibling nor parent, so the last node
  // yields null.
  for (; node; node = node->parent)
    if (node->next) return node->next;
  return nullptr;
}

ATreeNode* NextInPreOrder(ATreeNode* node) { return node->firstChild ? node->firstChild : NextSkippingChildren(node); }

// Looks only at the node's own expanded bit; the caller must start from a node that is itself
// visible.
ATreeNode* NextVisible(ATreeNode* node) {
  return node->IsExpanded() && node->firstChild ? node->firstChild : NextSkippingChildren(node);
}

}  // namespace

ATree::ATree() {
  m_root.item.state = ATREE_STATE_EXPANDED;
  // NewNode adds one to the parent's level, so top nodes get level 0.
  m_root.level = -1;
}

// The derived part is already destroyed here, so OnDeleteNode reaches ATree's own empty version
// for the nodes still left.
ATree::~ATree() { FreeSubtree(&m_root, false); }

BOOL ATree::SubclassTreeItem(UINT id, CWnd* parent) {
  if (!SubclassDlgItem(id, parent)) return FALSE;
  int height = 0;
  GetItemHeight(&height);
  // A fixed-height list box asks for its entry height when it is created, before this subclassing,
  // so the height is set by hand. A tree that writes no height keeps the list box's own.
  if (height > 0) SetItemHeight(0, static_cast<UINT>(height));
  return TRUE;
}

// ---- Entries ----

ATreeNode* ATree::NodeAt(int index) const { return reinterpret_cast<ATreeNode*>(GetItemData(index)); }

int ATree::FindEntry(const ATreeNode* node) const {
  const int count = GetCount();
  for (int index = 0; index < count; ++index)
    if (NodeAt(index) == node) return index;
  return -1;
}

int ATree::CaretEntry() const {
  const int caret = GetCaretIndex();
  return caret >= 0 && caret < GetCount() ? caret : -1;
}

ATreeNode* ATree::NodeOf(HTREEITEM item) {
  // A null handle counts as the root, so DeleteNode with null empties the tree and NewNode with
  // null adds at the top.
  return item == TVI_ROOT || !item ? &m_root : reinterpret_cast<ATreeNode*>(item);
}

void ATree::SuspendRedraw() {
  // The redraw state is a flag and not a count: the first ResumeRedraw turns painting on again,
  // even inside a nested re-listing.
  if (m_hWnd) SetRedraw(FALSE);
}

void ATree::ResumeRedraw() {
  if (!m_hWnd) return;
  SetRedraw(TRUE);
  Invalidate(TRUE);
}

void ATree::RepaintEntry(int index) {
  RECT rect{};
  if (m_hWnd && GetItemRect(index, &rect) != LB_ERR) InvalidateRect(&rect, TRUE);
}

bool ATree::AncestorsExpanded(const ATreeNode* node) const {
  for (const ATreeNode* up = node->parent; up && up != &m_root; up = up->parent)
    if (!up->IsExpanded()) return false;
  return true;
}

// Removes the entry at `index` and the entries after it that are deeper than `level`.
void ATree::RemoveEntries(int index, int32_t level) {
  // Pre-order puts a node's descendants right behind it: with levels 1, 2, 3, 2, 1, removing the
  // first entry takes the next three and stops at the second 1. The nodes must still be alive, as
  // their levels are read here.
  DeleteString(static_cast<UINT>(index));
  while (index < GetCount() && NodeAt(index)->level > level) DeleteString(static_cast<UINT>(index));
}

// Inserts the node's entry at `index` and the entries of its visible descendants after it.
void ATree::ListVisibleSubtree(ATreeNode* node, int index) {
  // The list box holds no strings, so it stores the pointer passed as text as the entry's item
  // data.
  InsertString(index++, reinterpret_cast<LPCWSTR>(node));
  for (ATreeNode* below = NextVisible(node); below && below->level > node->level; below = NextVisible(below))
    InsertString(index++, reinterpret_cast<LPCWSTR>(below));
}

// ---- Building ----

ATreeNode* ATree::NewNode(HTREEITEM parent, HTREEITEM, const TVITEMW* item) {
  ATreeNode* owner = NodeOf(parent);
  auto* node = new ATreeNode;
  // Only the structure is copied: pszText still points to the caller's text, which must stay valid
  // while the node uses it. OnDeleteNode is the last chance to release it.
  node->item = *item;
  node->item.hItem = reinterpret_cast<HTREEITEM>(node);
  if (!(node->item.mask & ATREE_MASK_STATE)) node->item.state = 0;
  node->parent = owner;
  node->level = owner->level + 1;
  if (!owner->firstChild) {
    owner->firstChild = node;
  } else {
    owner->lastChild->next = node;
    node->previous = owner->lastChild;
  }
  owner->lastChild = node;
  // Every added node re-lists its parent's visible subtree, or the whole list for a top node.
  // Below a collapsed ancestor this returns early and costs little.
  RefreshNodeItems(owner);
  return node;
}

void ATree::DeleteNode(HTREEITEM item) {
  ATreeNode* node = NodeOf(item);
  if (node == &m_root) {
    ResetContent();
    FreeSubtree(&m_root, false);
    // The anchor is an entry index, which means nothing once the list is empty.
    m_anchor = -1;
    return;
  }
  // A node below a collapsed ancestor has no entry, so the search is spared.
  if (AncestorsExpanded(node)) {
    if (int index = FindEntry(node); index >= 0) {
      SuspendRedraw();
      RemoveEntries(index, node->level);
      ResumeRedraw();
    }
  }
  FreeSubtree(node, true);
}

void ATree::FreeSubtree(ATreeNode* node, bool includeNode) {
  for (ATreeNode* child = node->firstChild; child;) {
    // Read before the child is freed, since its links go with it.
    ATreeNode* next = child->next;
    FreeSubtree(child, true);
    child = next;
  }
  if (includeNode) FreeNode(node);
}

void ATree::FreeNode(ATreeNode* node) {
  // The hook runs while the node is still linked, but its children are already gone.
  OnDeleteNode(node);
  // A node without a previous sibling is its parent's first child, and one without a next is the
  // last; freeing an only child leaves both parent links null.
  if (!node->previous && node->parent) node->parent->firstChild = node->next;
  if (!node->next && node->parent) node->parent->lastChild = node->previous;
  if (node->previous) node->previous->next = node->next;
  if (node->next) node->next->previous = node->previous;
  delete node;
}

// ---- Expanding and collapsing ----

void ATree::SetNodeState(ATreeNode* node, UINT action) {
  // The reset flag travels beside the action: TVE_COLLAPSE with TVE_COLLAPSERESET is 0x8001, which
  // splits into kind 1 and reset 0x8000.
  const UINT reset = action & TVE_COLLAPSERESET;
  UINT kind = ActionKind(action);
  if (kind == TVE_TOGGLE) kind = node->IsExpanded() ? TVE_COLLAPSE : TVE_EXPAND;
  if (kind == TVE_EXPAND && !node->IsExpanded()) {
    // A hook may add the children at this point. They are not listed while the expanded bit is
    // still clear; the refresh below brings them in.
    if (!OnItemExpanding(kind | reset, &node->item)) node->item.state |= ATREE_STATE_EXPANDED;
  } else if (kind == TVE_COLLAPSE && node->IsExpanded()) {
    if (!OnItemExpanding(kind | reset, &node->item)) node->item.state &= ~ATREE_STATE_EXPANDED;
  }
  // Must come before the children are freed, because it takes their entries out of the list and
  // moves the caret off them.
  RefreshNodeItems(node);
  // A vetoed collapse leaves the node expanded, and its children are then kept.
  if (reset && !node->IsExpanded()) {
    while (node->firstChild) FreeSubtree(node->firstChild, true);
    // Marks the children as not loaded, so that a later expansion can bring them in again.
    node->item.state &= ~ATREE_STATE_CHILDREN_LOADED;
  }
}

TVITEMW ATree::CaretItemCopy(ATreeNode* node) {
  // The hook works on a copy, so what it writes there does not reach the node.
  TVITEMW copy = node->item;
  copy.hItem = reinterpret_cast<HTREEITEM>(node);
  copy.state = node->item.state & ~ATREE_STATE_FOCUSED;
  if (NextNode(nullptr, ATREE_CARET) == node) copy.state |= ATREE_STATE_FOCUSED;
  return copy;
}

void ATree::SetBranchStateOf(ATreeNode* node, UINT action, UINT flags) {
  const UINT kind = ActionKind(action);
  const bool expanded = node->IsExpanded();
  if (!(flags & ATREE_WHOLE_BRANCH) && ((kind == TVE_EXPAND && expanded) || (kind == TVE_COLLAPSE && !expanded))) return;
  // An expanded node needs no expansion of its own, but its children are still visited. A
  // collapsed one does go through SetNodeState, so that a reset frees its children.
  if (!(expanded && kind == TVE_EXPAND)) {
    TVITEMW copy = CaretItemCopy(node);
    if (!OnItemExpanding(action, &copy)) SetNodeState(node, action);
  }
  // Children are read after the node's own change, so those its expansion made are reached.
  if (flags & ATREE_WHOLE_BRANCH)
    for (ATreeNode* child = node->firstChild; child; child = child->next) SetBranchStateOf(child, action, flags);
}

void ATree::SetBranchState(HTREEITEM item, UINT action, UINT flags) {
  ATreeNode* node = NodeOf(item);
  if (node != &m_root) {
    SetBranchStateOf(node, action, flags);
    return;
  }
  // The root record itself is never expanded or collapsed; without the branch flag there is
  // nothing to do for it.
  if (!(flags & ATREE_WHOLE_BRANCH)) return;
  for (ATreeNode* top = m_root.firstChild; top; top = top->next) SetBranchStateOf(top, action, flags);
}

// ---- Navigation ----

ATreeNode* ATree::NextNode(HTREEITEM item, UINT code) {
  ATreeNode* node = item == TVI_ROOT ? nullptr : reinterpret_cast<ATreeNode*>(item);
  switch (code) {
    case ATREE_NEXT:
      return node ? NextInPreOrder(node) : m_root.firstChild;
    case ATREE_PREVIOUS:
      if (!node || node == &m_root) return m_root.firstChild;
      // The first top node has the root record as its parent, so the answer can be Root(), which
      // is not a listed node.
      return node->previous ? node->previous : node->parent;
    case ATREE_TOP:
      // An empty list has no top entry.
      return GetCount() > 0 ? NodeAt(GetTopIndex()) : nullptr;
    case ATREE_NEXT_VISIBLE:
      return node ? NextVisible(node) : m_root.firstChild;
    case ATREE_CARET: {
      const int caret = CaretEntry();
      return caret >= 0 ? NodeAt(caret) : nullptr;
    }
    case ATREE_NEXT_SELECTED:
      // The search starts behind the given node, so passing each result back in walks all selected
      // nodes, including those hidden in collapsed branches.
      for (node = node ? NextInPreOrder(node) : m_root.firstChild; node; node = NextInPreOrder(node))
        if (node->item.state & ATREE_STATE_SELECTED) return node;
      return nullptr;
    default:
      return nullptr;
  }
}

ATreeNode* ATree::EnsureVisible(ATreeNode* node) {
  // Each expansion can be vetoed by the hook; the walk below then does not meet the node and the
  // answer is null.
  for (ATreeNode* up = node->parent; up && up != &m_root; up = up->parent) SetNodeState(up, TVE_EXPAND);
  int index = 0;
  // Walks in the order of the entries, so the count is also the node's index in the list.
  for (ATreeNode* visible = m_root.firstChild; visible; visible = NextVisible(visible), ++index) {
    if (visible == node) {
      SetCaretIndex(index, TRUE);
      return node;
    }
  }
  return nullptr;
}

void ATree::ClearSelection() {
  // Covers hidden nodes too, so no selection survives inside a collapsed branch.
  for (ATreeNode* node = m_root.firstChild; node; node = NextInPreOrder(node)) node->item.state &= ~ATREE_STATE_SELECTED;
  if (m_hWnd) Invalidate(TRUE);
}

int ATree::ItemFromPoint(int, int y) {
  const int count = GetCount();
  int height = 0;
  GetItemHeight(&height);
  // A tree without an entry height has no entry under any point.
  if (count == 0 || height <= 0) return -1;
  // With top entry 3 and height 18, y = 40 gives 3 + 40 / 18 = 5. A negative y turns into a huge
  // unsigned number; at that height -5 gives an index above 238 million, which the count test
  // rejects.
  const uint32_t index = static_cast<uint32_t>(GetTopIndex()) + static_cast<uint32_t>(y) / static_cast<uint32_t>(height);
  return index < static_cast<uint32_t>(count) ? static_cast<int>(index) : -1;
}

// ---- Listing ----

void ATree::RefreshNodeItems(ATreeNode* node) {
  // Both index and node are remembered, since re-listing can move the caret's node to another
  // index or hide it.
  const int caret = CaretEntry();
  ATreeNode* caretNode = caret >= 0 ? NodeAt(caret) : nullptr;
  if (!node || node == &m_root) {
    SuspendRedraw();
    // Emptying the list loses the scroll position, so it is kept and set again after filling.
    const int top = GetCount() > 0 ? GetTopIndex() : 0;
    ResetContent();
    for (ATreeNode* visible = m_root.firstChild; visible; visible = NextVisible(visible))
      AddString(reinterpret_cast<LPCWSTR>(visible));
    SetTopIndex(top);
  } else {
    // A hidden node changes nothing on screen; its new state shows when its ancestors are
    // expanded. Redraw is not yet suspended, so returning here is balanced.
    if (!AncestorsExpanded(node)) return;
    const int index = FindEntry(node);
    if (index < 0) return;
    SuspendRedraw();
    RemoveEntries(index, node->level);
    ListVisibleSubtree(node, index);
  }
  RestoreCaret(caret, caretNode);
  ResumeRedraw();
}

void ATree::RestoreCaret(int caret, ATreeNode* caretNode) {
  if (!caretNode) {
    // There was no caret before, as with the first node added, so it starts on the first entry.
    if (GetCount() > 0) SetCaretIndex(0, TRUE);
    return;
  }
  if (caret < GetCount() && NodeAt(caret) == caretNode) {
    SetCaretIndex(caret, TRUE);
    return;
  }
  // Climbs to the nearest node that can be shown: collapsing a parent while the caret is on its
  // child moves the caret to the parent. A top node always qualifies, which ends the loop.
  ATreeNode* shown = caretNode;
  while (!AncestorsExpanded(shown)) shown = shown->parent;
  EnsureVisible(shown);
}

// ---- Drawing ----

void ATree::DrawItem(LPDRAWITEMSTRUCT drawItem) {
  CDC* dc = CDC::FromHandle(drawItem->hDC);
  const BOOL focus = (drawItem->itemState & ODS_FOCUS) != 0;
  // An entry without a node is only erased and, when focused, framed.
  if (drawItem->itemData == 0) {
    dc->ExtTextOut(0, 0, ETO_OPAQUE, &drawItem->rcItem, u"", 0, nullptr);
    if (focus) dc->DrawFocusRect(&drawItem->rcItem);
    return;
  }
  DrawNode(reinterpret_cast<ATreeNode*>(drawItem->itemData), focus, dc, drawItem->rcItem);
}

void ATree::MeasureItem(LPMEASUREITEMSTRUCT measureItem) {
  // The list box's own height goes in first, so it stands when no derived tree writes one.
  int height = static_cast<int>(measureItem->itemHeight);
  GetItemHeight(&height);
  measureItem->itemHeight = static_cast<UINT>(height);
}

void ATree::GetItemHeight(int*) {}

void ATree::DrawNode(ATreeNode*, BOOL, CDC*, const RECT&) {}

BOOL ATree::OnItemExpanding(UINT, TVITEMW*) { return FALSE; }

void ATree::OnDeleteNode(ATreeNode*) {}

// ---- Keyboard and mouse ----

void ATree::MarkSelected(int index) {
  NodeAt(index)->item.state |= ATREE_STATE_SELECTED;
  RepaintEntry(index);
}

// The answer decides whether the list box sees the key: OnKeyDown calls Default only on FALSE.
BOOL ATree::OnKey(UINT virtualKey) {
  const int caret = CaretEntry();
  if (caret < 0 || !NodeAt(caret)) return FALSE;
  switch (virtualKey) {
    case VK_RETURN:
    case VK_SPACE:
      ClearSelection();
      MarkSelected(caret);
      m_anchor = caret;
      if (virtualKey == VK_RETURN) ToggleCaretNode();
      return TRUE;
    case VK_DELETE:
      // Nothing is deleted here; the option only keeps the key from the list box.
      return (m_options & ATREE_OPTION_TAKE_DELETE) != 0;
    default:
      return FALSE;
  }
}

void ATree::ToggleCaretNode() {
  const int caret = CaretEntry();
  if (caret >= 0 && NodeAt(caret)) SetNodeState(NodeAt(caret), TVE_TOGGLE);
}

void ATree::OnKeyDown(UINT key, UINT, UINT) {
  if (!OnKey(key)) Default();
}

LRESULT ATree::OnGetDlgCode(WPARAM wParam, LPARAM lParam) {
  // The key asked about comes as a message when there is one, else as the virtual key.
  const MSG* message = reinterpret_cast<const MSG*>(lParam);
  const bool enter = message ? message->message == WM_KEYDOWN && message->wParam == VK_RETURN : wParam == VK_RETURN;
  // Without this answer the dialog would take Enter for its default button, and OnKey would not
  // get it.
  return enter ? DLGC_WANTMESSAGE : Default();
}

void ATree::OnLButtonDown(UINT flags, CPoint point) {
  // Default is not called in this handler, so the list box neither takes the focus nor selects by
  // itself.
  SetFocus();
  const int index = ItemFromPoint(point.x, point.y);
  if (index < 0) return;
  ATreeNode* node = NodeAt(index);
  if (!node) return;
  if (flags & MK_CONTROL) {
    node->item.state ^= ATREE_STATE_SELECTED;
    RepaintEntry(index);
    m_anchor = index;
  } else if ((flags & MK_SHIFT) && m_anchor >= 0) {
    ClearSelection();
    // The list may have shrunk since the anchor was set: with anchor 9, six entries left and a
    // click on 2, entries 2 to 5 are selected. The anchor stays, so the next Shift click starts
    // from it again.
    const int last = std::min(std::max(m_anchor, index), GetCount() - 1);
    for (int at = std::min(m_anchor, index); at <= last; ++at) MarkSelected(at);
  } else {
    // Shift without an anchor adds the entry to the selection and makes it the anchor.
    if (!(flags & MK_SHIFT)) ClearSelection();
    MarkSelected(index);
    m_anchor = index;
  }
  SetCaretIndex(index, TRUE);
}

// The first click of the pair has already put the caret on the entry it hit, so the point is not
// needed.
void ATree::OnLButtonDblClk(UINT, CPoint) { ToggleCaretNode(); }

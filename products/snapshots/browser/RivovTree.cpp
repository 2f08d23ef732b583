// Marking, keys, the context menu and the item data of the snapshot tree.
#include "browser/RivovTree.h"

#include <algorithm>

#include "browser/TolmekDialogIds.h"
#include "browser/UndoNodes.h"
#include "compare/trees/TreeImages.h"
#include "core/string/LmbcsText.h"
#include "core/string/WideText.h"

namespace {

// Universal-id texts are compared case-insensitively.
bool UnidLess(const CKRVString& a, const CKRVString& b) {
  // Texts that differ only in case are neither less nor greater, so m_noteItems, which is built
  // with this order, treats "AB12" and "ab12" as one key.
  return CompareText(a, static_cast<uint32_t>(a.GetLength()), b, static_cast<uint32_t>(b.GetLength()),
                     COMPARE_TEXT_NOCASE) < 0;
}

// The tree's pictures: kinds from the design trees' strip (black transparent), states from
// the browser's own strip (magenta transparent).
constexpr int KIND_IMAGES_GROW = 6;
constexpr int STATE_IMAGE_WIDTH = 13;
constexpr COLORREF KIND_IMAGES_MASK = RGB(0, 0, 0);
constexpr COLORREF STATE_IMAGES_MASK = RGB(255, 0, 255);

}  // namespace

// The selection notification goes to the parent window and is reflected back here, so the tree
// itself can refuse a caret move. The ON_COMMAND entries serve the context menu, which names this
// window as its owner.
BEGIN_MESSAGE_MAP(CRivovTree, CTreeCtrl)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
  ON_WM_KEYDOWN()
  ON_WM_DESTROY()
  ON_NOTIFY_REFLECT(TVN_SELCHANGINGW, &CRivovTree::OnSelChanging)
  ON_MESSAGE(WM_TOLMEK_ROLLBACK, &CRivovTree::OnRollbackSelected)
  ON_MESSAGE(WM_TOLMEK_COMPARE, &CRivovTree::OnCompareSelected)
  ON_COMMAND(ID_TOLMEK_ROLLBACK, &CRivovTree::OnRollbackCommand)
  ON_COMMAND(ID_TOLMEK_REFRESH, &CRivovTree::OnRefreshCommand)
  ON_COMMAND(ID_TOLMEK_CLOSE, &CRivovTree::OnCloseCommand)
END_MESSAGE_MAP()

CRivovTree::CRivovTree() : m_noteItems(UnidLess) {}

CRivovTree::~CRivovTree() = default;

bool CRivovTree::LoadPictures() {
  if (!m_images.Create(IDB_DIFF_KIND_IMAGES, KIND_IMAGE_WIDTH, KIND_IMAGES_GROW, KIND_IMAGES_MASK) ||
      !m_states.Create(IDB_TOLMEK_STATES, STATE_IMAGE_WIDTH, 1, STATE_IMAGES_MASK))
    return false;
  // The control only refers to the lists and does not free them, so both members must live as long
  // as it uses them. Nothing is attached unless both have loaded.
  SetImageList(m_images, TVSIL_NORMAL);
  SetImageList(m_states, TVSIL_STATE);
  return true;
}

HTREEITEM CRivovTree::InsertEntry(HTREEITEM parent, HTREEITEM after, const char* text, DesignElementKind kind,
                                  int state, DWORD_PTR data) {
  const std::u16string wide = TextToWideString(text);
  const int picture = DesignKindImage(kind);
  const HTREEITEM item = InsertItem(reinterpret_cast<LPCWSTR>(wide.c_str()), picture, picture, parent, after);
  // On failure `data` has not been stored in the tree, so it stays with the caller.
  if (!item) return nullptr;
  SetItemData(item, data);
  SetStatePicture(item, state);
  return item;
}

void CRivovTree::SetStatePicture(HTREEITEM item, int state) {
  SetItemState(item, INDEXTOSTATEIMAGEMASK(state), TVIS_STATEIMAGEMASK);
}

int CRivovTree::StatePicture(HTREEITEM item) const {
  // The state picture's index sits in bits 12 to 15 of the item state: 0x3000 gives 3, and 0 means
  // no picture.
  return static_cast<int>((GetItemState(item, TVIS_STATEIMAGEMASK) & TVIS_STATEIMAGEMASK) >> 12);
}

int CRivovTree::Depth(HTREEITEM item) const {
  int depth = 0;
  for (HTREEITEM parent = GetParentItem(item); parent; parent = GetParentItem(parent)) ++depth;
  return depth;
}

// Answers the node behind an entry two levels below a root, the only depth at which item data is a
// CUndoSourceNode. Other depths, empty data and message entries give null, so the cast is never
// made on them.
const CUndoSourceNode* CRivovTree::SourceOf(HTREEITEM item) const {
  const DWORD_PTR data = GetItemData(item);
  if (Depth(item) != 2 || data == 0 || data == MESSAGE_ENTRY_DATA) return nullptr;
  return reinterpret_cast<const CUndoSourceNode*>(data);
}

// Marking.

void CRivovTree::Mark(HTREEITEM item) {
  SetStatePicture(item, STATE_MARKED);
  SetItemState(item, TVIS_SELECTED, TVIS_SELECTED);
  // The parent is stored beside the item because CanRollback and CanCompare judge marks by it.
  // Duplicates are not checked here: callers mark only an item that is unmarked or after
  // UnmarkAll.
  m_selection.emplace_back(item, GetParentItem(item));
}

void CRivovTree::Unmark(HTREEITEM item) {
  SetStatePicture(item, STATE_UNMARKED);
  SetItemState(item, 0, TVIS_SELECTED);
  std::erase_if(m_selection, [item](const auto& marked) { return marked.first == item; });
}

void CRivovTree::UnmarkAll() {
  for (const auto& [item, parent] : m_selection) {
    SetItemState(item, 0, TVIS_SELECTED);
    // Only the marked picture is reset, so an entry that shows another state keeps it.
    if (StatePicture(item) == STATE_MARKED) SetStatePicture(item, STATE_UNMARKED);
  }
  m_selection.clear();
  EnableParentButton(IDC_TOLMEK_ROLLBACK, false);
  EnableParentButton(IDC_TOLMEK_COMPARE, false);
}

void CRivovTree::EnableParentButton(UINT id, bool enable) {
  if (CWnd* parent = GetParent())
    if (CWnd* button = parent->GetDlgItem(id)) button->EnableWindow(enable);
}

void CRivovTree::UpdateButtons() {
  EnableParentButton(IDC_TOLMEK_ROLLBACK, CanRollback());
  EnableParentButton(IDC_TOLMEK_COMPARE, CanCompare() && m_compareEnabled);
}

// With multiple selection, at most one mark may lie under each parent: marks under A and B pass,
// two under A fail at the second insert. A single mark needs a parent, so a root entry does not
// count.
bool CRivovTree::CanRollback() const {
  if (m_selection.empty()) return false;
  if (!m_multiSelect) return true;
  if (m_selection.size() == 1) return m_selection.front().second != nullptr;
  std::set<HTREEITEM> parents;
  for (const auto& marked : m_selection)
    if (!parents.insert(marked.second).second) return false;
  return true;
}

bool CRivovTree::CanCompare() const {
  if (!m_multiSelect) return m_selection.size() == 1;
  // A parent counts as an existing note only when it carries a real node with a nonzero note id;
  // the zero and message values must be ruled out before the cast.
  auto noteExists = [this](HTREEITEM parent) {
    const DWORD_PTR data = parent ? GetItemData(parent) : 0;
    return data != 0 && data != MESSAGE_ENTRY_DATA && reinterpret_cast<const CUndoTargetNode*>(data)->m_noteId != 0;
  };
  if (m_selection.size() == 1) {
    const auto& [item, parent] = m_selection.front();
    if (!parent) return false;
    // One marked entry can be compared if it has no data of its own or if its parent's note
    // exists.
    return GetItemData(item) == 0 || noteExists(parent);
  }
  if (m_selection.size() != 2) return false;
  const CUndoSourceNode* first = SourceOf(m_selection[0].first);
  const CUndoSourceNode* second = SourceOf(m_selection[1].first);
  // Two marks must both be snapshot entries of the same kind; after that it is enough that one of
  // the two parents' notes exists.
  if (!first || !second || first->m_kind != second->m_kind) return false;
  return noteExists(m_selection[0].second) || noteExists(m_selection[1].second);
}

// Expansion.

void CRivovTree::ExpandBranch(HTREEITEM item, bool recursive) {
  // Leaves are left alone, which also ends the recursion and keeps their state picture free for
  // marking.
  if (!item || !ItemHasChildren(item)) return;
  Expand(item, TVE_EXPAND);
  SetStatePicture(item, STATE_EXPANDED);
  if (!recursive) return;
  for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child)) ExpandBranch(child, true);
}

void CRivovTree::CollapseBranch(HTREEITEM item) {
  if (!item || !ItemHasChildren(item)) return;
  Expand(item, TVE_COLLAPSE);
  SetStatePicture(item, STATE_COLLAPSED);
}

void CRivovTree::Toggle(HTREEITEM item) {
  if (GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED)
    CollapseBranch(item);
  else
    ExpandBranch(item, false);
}

// The user's actions.

void CRivovTree::OnLButtonDown(UINT flags, CPoint point) {
  // A click moves the caret, toggles a branch hit on its state picture, then changes the marks.
  // Ctrl with multiple selection flips one leaf and keeps the other marks; any other click on an
  // item starts again from none. Branches are never marked here, and a click beside the items
  // leaves the marks as they are.
  UINT hit = 0;
  const HTREEITEM item = HitTest(point, &hit);
  if (!item) {
    Default();
    return;
  }
  MoveCaret(item);
  if ((hit & TVHT_ONITEMSTATEICON) && ItemHasChildren(item)) Toggle(item);
  const bool branch = ItemHasChildren(item);
  if ((flags & MK_CONTROL) && m_multiSelect) {
    if (branch) {
      Default();
      return;
    }
    if (StatePicture(item) == STATE_MARKED)
      Unmark(item);
    else
      Mark(item);
  } else {
    // UnmarkAll also disables both buttons, so the early return for a branch leaves them right
    // without UpdateButtons.
    UnmarkAll();
    if (branch) {
      Default();
      return;
    }
    Mark(item);
  }
  UpdateButtons();
}

void CRivovTree::OnLButtonDblClk(UINT, CPoint point) {
  const HTREEITEM item = HitTest(point);
  if (item && ItemHasChildren(item)) Toggle(item);
}

void CRivovTree::OnKeyDown(UINT key, UINT, UINT) {
  const HTREEITEM caret = GetSelectedItem();
  switch (key) {
    case VK_LEFT:
    case VK_SUBTRACT: CollapseBranch(caret); break;
    case VK_RIGHT:
    case VK_ADD: ExpandBranch(caret, false); break;
    case VK_MULTIPLY: ExpandBranch(caret, true); break;
    case VK_UP:
    // Swallowed, so the arrow keys do not reach the control's own caret handling.
    case VK_DOWN: break;
    default: Default();
  }
}

void CRivovTree::MoveCaret(HTREEITEM item) {
  const HTREEITEM previous = GetSelectedItem();
  // OnSelChanging refuses every caret change while this flag is false, so it must be set around
  // Select and cleared straight after.
  m_movingCaret = true;
  Select(item, TVGN_CARET);
  m_movingCaret = false;
  // The caret is no mark: only marked leaves show as selected.
  for (HTREEITEM changed : {previous, item})
    if (changed) SetItemState(changed, StatePicture(changed) == STATE_MARKED ? TVIS_SELECTED : 0, TVIS_SELECTED);
}

// A nonzero result forbids the change, so the caret moves only through MoveCaret and not by the
// control's own mouse or key handling.
void CRivovTree::OnSelChanging(NMHDR*, LRESULT* result) { *result = m_movingCaret ? FALSE : TRUE; }

void CRivovTree::OnRButtonDown(UINT, CPoint point) {
  CMenu menu;
  if (!menu.LoadMenu(IDM_TOLMEK_TREE_CONTEXT)) return;
  CMenu* popup = menu.GetSubMenu(0);
  popup->EnableMenuItem(ID_TOLMEK_ROLLBACK, MF_BYCOMMAND | (m_selection.empty() ? MF_GRAYED : MF_ENABLED));
  ClientToScreen(&point);
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}

void CRivovTree::OnRollbackCommand() { OnRollbackSelected(0, 0); }

void CRivovTree::OnRefreshCommand() { Fill(CKRVString(m_path), false); }

void CRivovTree::OnCloseCommand() {
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_CLOSE);
}

// Item data.

void CRivovTree::DeleteItemData(HTREEITEM item) {
  // The tree owns the nodes. Children go first, and the items must still be in the tree, because
  // Depth decides which type is deleted: 1 for a target node, 2 for a source node.
  for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child)) DeleteItemData(child);
  const DWORD_PTR data = GetItemData(item);
  // Cleared before the delete, so the item never holds a dangling pointer and a second call does
  // nothing.
  SetItemData(item, 0);
  if (data == 0 || data == MESSAGE_ENTRY_DATA) return;
  if (Depth(item) == 1) delete reinterpret_cast<CUndoTargetNode*>(data);
  if (Depth(item) == 2) delete reinterpret_cast<CUndoSourceNode*>(data);
}

void CRivovTree::DeleteSnapshotItem(HTREEITEM item) {
  // The data must go before DeleteItem, after which the handle can no longer be asked for its
  // depth or data.
  DeleteItemData(item);
  std::erase_if(m_selection, [item](const auto& marked) { return marked.first == item; });
  DeleteItem(item);
}

void CRivovTree::OnDestroy() {
  // The nodes are freed while the items still exist; then the containers are emptied so that no
  // handle of a deleted item remains in them.
  for (HTREEITEM item = GetRootItem(); item; item = GetNextSiblingItem(item)) DeleteItemData(item);
  DeleteAllItems();
  m_selection.clear();
  m_snapshotItems.clear();
  m_noteItems.clear();
  m_categories.clear();
  m_damagedCategory = nullptr;
  CTreeCtrl::OnDestroy();
}

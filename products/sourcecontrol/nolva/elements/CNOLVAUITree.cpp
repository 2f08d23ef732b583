/*
 * Shows design elements in a tree with check boxes: a root, a category for each kind present, and
 * the elements below. A fill runs AddRoot, then AddElementNode for the rows, which only collects
 * nodes by kind in m_added, then ShowAddedNodes, which sorts and inserts them. Items below the
 * root carry a pointer to their node in m_nodes, and the root carries none. Element labels are
 * composed when the control asks for them. A click on a box spreads down the subtree first and
 * then settles the ancestors.
 */
#include "nolva/elements/CNOLVAUITree.h"

#include <cstring>

#include "core/string/WideText.h"
#include "nolva/dialogs/ElementKindImages.h"
#include "nolva/elements/ElementKindCategories.h"
#include "nolva/elements/ElementViewIds.h"

namespace {

constexpr DWORD TREE_STYLE = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | TVS_HASLINES | TVS_LINESATROOT |
                             TVS_HASBUTTONS | TVS_SHOWSELALWAYS | TVS_CHECKBOXES;
// The kinds' pictures, as in the list.
constexpr int IMAGE_WIDTH = 14;
constexpr COLORREF IMAGE_MASK = RGB(0, 204, 0);
constexpr int CHECK_WIDTH = 13;
// The state picture of an unchecked box.
constexpr UINT UNCHECKED_STATE = 1;
// The name is cut before this occurrence of the alias separator.
constexpr int KEPT_NAMES = 2;

}  // namespace

IMPLEMENT_DYNCREATE(CNOLVAUITree, CTreeCtrl)

BEGIN_MESSAGE_MAP(CNOLVAUITree, CTreeCtrl)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
  ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &CNOLVAUITree::OnCustomDraw)
  ON_NOTIFY_REFLECT(TVN_DELETEITEMW, &CNOLVAUITree::OnDeleteItem)
  ON_NOTIFY_REFLECT(TVN_GETDISPINFOW, &CNOLVAUITree::OnGetDispInfo)
END_MESSAGE_MAP()

namespace {

// Where the tree's name of an element ends: at the second "|" of its name, null when whole.
const char* NameCut(const char* name) {
  // "A|B|C" is cut before its second separator and becomes "A|B"; "A|B" has just one, so the
  // result is null and the name stays whole.
  const char* cut = std::strchr(name, '|');
  for (int seen = 1; cut && seen < KEPT_NAMES; ++seen) cut = std::strchr(cut + 1, '|');
  return cut;
}

}  // namespace

CKRVString ElementNodeName(const ElementRow& row) {
  const char* text = row.nameText.GetText();
  const char* cut = NameCut(text);
  CKRVString name = cut ? CKRVString(text, static_cast<size_t>(cut - text)) : row.nameText;
  // Added after the cut, so that a shortened name still shows the mark.
  if (row.modified) name.Append(FromWideString(ELEMENT_MODIFIED_MARK));
  return name;
}

std::u16string ElementNodeLabel(const ANOLVAUITreeNode& node) {
  std::u16string label = ToWideString(node.DisplayName());
  // A category's node has no row, so its label is the bare name.
  if (node.m_row && !node.m_row->owner.empty()) label += u" (" + node.m_row->owner + u")";
  return label;
}

BOOL CNOLVAUITree::CreateTree(const RECT& rect, CWnd* parent, UINT id) {
  if (!Create(TREE_STYLE, rect, parent, id)) return FALSE;
  m_images.Create(IDB_NOLVA_TREE_KINDS, IMAGE_WIDTH, 0, IMAGE_MASK);
  m_checks.Create(IDB_NOLVA_TREE_CHECKS, CHECK_WIDTH, 0, IMAGE_MASK);
  SetImageList(m_images, TVSIL_NORMAL);
  SetImageList(m_checks, TVSIL_STATE);
  return TRUE;
}

HTREEITEM CNOLVAUITree::Insert(HTREEITEM parent, HTREEITEM after, const CKRVString* label, int image,
                               ANOLVAUITreeNode* node) {
  const std::u16string text = label ? ToWideString(*label) : std::u16string();
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent;
  insert.hInsertAfter = after;
  insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_STATE;
  // State picture 0 stands for no picture, so the boxes count from 1. Setting it with the
  // insertion starts the item unchecked.
  insert.item.state = INDEXTOSTATEIMAGEMASK(UNCHECKED_STATE);
  insert.item.stateMask = TVIS_STATEIMAGEMASK;
  // A given text is copied by the control, so `text` need only last through the insertion. Without
  // a label the control asks OnGetDispInfo at display time.
  insert.item.pszText = label ? const_cast<LPWSTR>(text.c_str()) : LPSTR_TEXTCALLBACKW;
  insert.item.iImage = insert.item.iSelectedImage = image;
  insert.item.lParam = reinterpret_cast<LPARAM>(node);
  // Straight to the control: this window's messages handle no insertion.
  return reinterpret_cast<HTREEITEM>(DefWindowProc(TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

HTREEITEM CNOLVAUITree::AddRoot(const CKRVString& title) {
  // Deleting the items reaches OnDeleteItem, which clears m_root and the nodes of the former tree.
  if (m_root) DeleteAllItems();
  m_rootText = title;
  // Whatever was collected before is dropped here, so elements must be added after the root.
  m_added.clear();
  m_root = Insert(TVI_ROOT, TVI_LAST, &title, ELEMENT_ROOT_IMAGE, nullptr);
  return m_root;
}

void CNOLVAUITree::AddElementNode(ElementRow* row) {
  AddedNodes& added = m_added[row->kind];
  // For an unmodified row with an uncut name ElementNodeName would return nameText as it is, so no
  // separate name is built and the node gets an empty one.
  const bool asRead = !row->modified && !NameCut(row->nameText.GetText());
  // The node's address is kept in m_added and later in the tree item, so m_nodes must not move its
  // elements as it grows.
  added.nodes.push_back(&m_nodes.emplace_back(ANOLVAUITreeNode::ELEMENT, row->kind, row,
                                              asRead ? CKRVString() : ElementNodeName(*row)));
  // Names and nodes are added in step, because ShowAddedNodes uses the indices of the sorted names
  // to pick from added.nodes.
  added.order.Add(added.nodes.back()->DisplayName());
}

void CNOLVAUITree::ShowAddedNodes() {
  if (!m_root) return;
  // The categories in the order of their kinds, each with its elements in order; their
  // labels are asked for when shown.
  for (auto& [kind, added] : m_added) {
    const CKRVString name(ElementKindCategoryName(kind));
    HTREEITEM category = Insert(m_root, TVI_LAST, &name, ElementKindImage(kind),
                                &m_nodes.emplace_back(ANOLVAUITreeNode::CATEGORY, kind, nullptr, name));
    // Without its category the elements are left out, since a null parent would place them at the
    // top level beside the root.
    if (!category) continue;
    for (size_t index : added.order.Sorted())
      Insert(category, TVI_LAST, nullptr, ElementKindImage(kind), added.nodes[index]);
  }
  // Emptied so that a further call does not insert the same nodes twice; the nodes themselves stay
  // in m_nodes for the items that point to them.
  m_added.clear();
  Expand(m_root, TVE_EXPAND);
}

ANOLVAUITreeNode* CNOLVAUITree::NodeOf(HTREEITEM item) const {
  // Null for no item and also for the root, which was inserted without a node.
  return item ? reinterpret_cast<ANOLVAUITreeNode*>(GetItemData(item)) : nullptr;
}

ElementRow* CNOLVAUITree::RowOf(HTREEITEM item) const {
  const ANOLVAUITreeNode* node = NodeOf(item);
  return node && node->m_type == ANOLVAUITreeNode::ELEMENT ? node->m_row : nullptr;
}

// The depth of the recursion is small: root, category and element make three levels.
void CNOLVAUITree::CheckWithSubtree(HTREEITEM item, BOOL check) {
  SetCheck(item, check);
  for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child)) CheckWithSubtree(child, check);
}

void CNOLVAUITree::CheckAncestors(HTREEITEM item) {
  // Works upwards, since a parent's box depends on children that may just have changed: unchecking
  // one element unchecks its category and then the root, and checking the last unchecked one
  // checks them again where all siblings are checked.
  for (HTREEITEM parent = GetParentItem(item); parent; parent = GetParentItem(parent)) {
    bool all = true;
    for (HTREEITEM child = GetChildItem(parent); child && all; child = GetNextSiblingItem(child))
      all = GetCheck(child) != FALSE;
    SetCheck(parent, all);
  }
}

HTREEITEM CNOLVAUITree::NextInPreOrder(HTREEITEM item) const {
  if (HTREEITEM child = GetChildItem(item)) return child;
  // With no child to enter, climbs until some level has a next sibling: after a category's last
  // element comes the next category. Null means the walk is over.
  for (HTREEITEM at = item; at; at = GetParentItem(at))
    if (HTREEITEM sibling = GetNextSiblingItem(at)) return sibling;
  return nullptr;
}

void CNOLVAUITree::OnLButtonDown(UINT flags, CPoint point) {
  UINT where = 0;
  HTREEITEM item = HitTest(point, &where);
  // Just clicks on the box are handled here. They are not passed to the base class, which would
  // toggle the box a second time.
  if (!item || !(where & TVHT_ONITEMSTATEICON)) {
    CTreeCtrl::OnLButtonDown(flags, point);
    return;
  }
  if (!(GetItemState(item, TVIS_SELECTED) & TVIS_SELECTED)) SelectItem(item);
  // The new state is read once from the clicked item and handed down, so children in mixed states
  // all end up like it. The ancestors follow afterwards because they look at their children's
  // boxes.
  CheckWithSubtree(item, !GetCheck(item));
  CheckAncestors(item);
}

void CNOLVAUITree::OnLButtonDblClk(UINT flags, CPoint point) {
  HTREEITEM item = HitTest(point);
  // A double click on an element asks the parent for its history; on the root or a category it
  // keeps its usual effect, opening or closing the branch.
  if (RowOf(item) && GetParent()) {
    GetParent()->SendMessage(WM_COMMAND, ID_NOLVA_HISTORY, 0);
    return;
  }
  CTreeCtrl::OnLButtonDblClk(flags, point);
}

void CNOLVAUITree::OnRButtonDown(UINT flags, CPoint point) {
  // The tree control does not move the selection on a right press by itself, so it is done first;
  // a press that hits no item leaves the selection alone.
  if (HTREEITEM item = HitTest(point)) SelectItem(item);
  CTreeCtrl::OnRButtonDown(flags, point);
}

void CNOLVAUITree::OnCustomDraw(NMHDR* header, LRESULT* result) {
  auto* draw = reinterpret_cast<NMTVCUSTOMDRAW*>(header);
  const auto* node = reinterpret_cast<const ANOLVAUITreeNode*>(draw->nmcd.lItemlParam);
  // The root has no node and a category no row, so both are drawn with the font chosen for a null
  // row.
  const ElementRow* row = node && node->m_type == ANOLVAUITreeNode::ELEMENT ? node->m_row : nullptr;
  *result = DrawElementStage(draw->nmcd.dwDrawStage, draw->nmcd.hdc, &draw->clrText, ElementRowFont(row), m_fonts);
}

void CNOLVAUITree::OnGetDispInfo(NMHDR* header, LRESULT* result) {
  auto* info = reinterpret_cast<NMTVDISPINFOW*>(header);
  const auto* node = reinterpret_cast<const ANOLVAUITreeNode*>(info->item.lParam);
  if ((info->item.mask & TVIF_TEXT) && node) {
    // Kept in a member because the control reads the text after this handler returns; the next
    // request overwrites it.
    m_label = ElementNodeLabel(*node);
    info->item.pszText = m_label.data();
  }
  *result = 0;
}

void CNOLVAUITree::OnDeleteItem(NMHDR* header, LRESULT* result) {
  // The root goes last: its nodes go with it.
  if (reinterpret_cast<NMTREEVIEWW*>(header)->itemOld.hItem == m_root) {
    // The null root tells AddRoot and ShowAddedNodes that there is no tree. m_added goes too,
    // since its pointers lead into m_nodes.
    m_root = nullptr;
    m_added.clear();
    m_nodes.clear();
  }
  *result = 0;
}

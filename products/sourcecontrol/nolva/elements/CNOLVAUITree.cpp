#include "nolva/elements/CNOLVAUITree.h"

#include <cstring>

#include "core/string/WideText.h"
#include "nolva/dialogs/ElementKindImages.h"
#include "nolva/elements/ElementKindCategories.h"
#include "nolva/elements/ElementViewIds.h"
#include "rivov/text.h"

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

// Room first given to a collation key; a longer one is asked for again.
constexpr uint32_t KEY_ROOM = 128;

int Compare(const CKRVString& a, const CKRVString& b) {
  return TextCompare(a.GetText(), static_cast<uint32_t>(a.GetLength()), b.GetText(),
                     static_cast<uint32_t>(b.GetLength()), TEXT_COMPARE_EXACT);
}

// The key under the same comparison, made once per name so the sort converts no text.
std::string CollationKey(const CKRVString& text) {
  const auto bytes = static_cast<uint32_t>(text.GetLength());
  std::string key(KEY_ROOM, '\0');
  uint32_t length = TextCollationKey(text.GetText(), bytes, TEXT_COMPARE_EXACT, key.data(), KEY_ROOM);
  if (length > KEY_ROOM) {
    key.resize(length);
    length = TextCollationKey(text.GetText(), bytes, TEXT_COMPARE_EXACT, key.data(), length);
  }
  key.resize(length);
  return key;
}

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

CKRVString ElementNodeName(const ElementRow& row) {
  const CKRVString name = FromWideString(row.name);
  const char* text = name.GetText();
  const char* cut = std::strchr(text, '|');
  for (int seen = 1; cut && seen < KEPT_NAMES; ++seen) cut = std::strchr(cut + 1, '|');
  if (!cut) return name;
  CKRVString shortened(text, static_cast<size_t>(cut - text));
  if (row.modified) shortened.Append(FromWideString(ELEMENT_MODIFIED_MARK));
  return shortened;
}

std::u16string ElementNodeLabel(const ANOLVAUITreeNode& node) {
  std::u16string label = ToWideString(node.m_displayName);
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
  insert.item.state = INDEXTOSTATEIMAGEMASK(UNCHECKED_STATE);
  insert.item.stateMask = TVIS_STATEIMAGEMASK;
  insert.item.pszText = label ? const_cast<LPWSTR>(text.c_str()) : LPSTR_TEXTCALLBACKW;
  insert.item.iImage = insert.item.iSelectedImage = image;
  insert.item.lParam = reinterpret_cast<LPARAM>(node);
  HTREEITEM item = InsertItem(&insert);
  if (!item) delete node;
  return item;
}

HTREEITEM CNOLVAUITree::AddRoot(const CKRVString& title) {
  m_rootText = title;
  m_categories.clear();
  m_root = Insert(TVI_ROOT, TVI_LAST, &title, ELEMENT_ROOT_IMAGE, nullptr);
  return m_root;
}

HTREEITEM CNOLVAUITree::CategoryOf(DesignElementKind kind) {
  if (const auto found = m_categories.find(kind); found != m_categories.end()) return found->second;
  const CKRVString name(ElementKindCategoryName(kind));
  HTREEITEM category = Insert(m_root, TVI_SORT, &name, ElementKindImage(kind),
                              new ANOLVAUITreeNode(ANOLVAUITreeNode::CATEGORY, kind, nullptr, name));
  if (category) m_categories[kind] = category;
  return category;
}

HTREEITEM CNOLVAUITree::AddElementNode(ElementRow* row) {
  HTREEITEM category = CategoryOf(row->kind);
  if (!category) return nullptr;
  auto* node = new ANOLVAUITreeNode(ANOLVAUITreeNode::ELEMENT, row->kind, row, ElementNodeName(*row));
  node->m_sortKey = CollationKey(node->m_displayName);
  // Added at the end: the fill sorts every category once it is done. The label is asked
  // for when shown.
  return Insert(category, TVI_LAST, nullptr, ElementKindImage(row->kind), node);
}

int CALLBACK CNOLVAUITree::CompareNodes(LPARAM first, LPARAM second, LPARAM) {
  const auto* a = reinterpret_cast<const ANOLVAUITreeNode*>(first);
  const auto* b = reinterpret_cast<const ANOLVAUITreeNode*>(second);
  if (!a || !b || a->m_type != b->m_type) return 0;
  if (a->m_type == ANOLVAUITreeNode::CATEGORY) return a->m_kind < b->m_kind ? -1 : a->m_kind > b->m_kind;
  // Equal keys leave only the exact comparison's tie-break between the names.
  if (const int order = a->m_sortKey.compare(b->m_sortKey)) return order;
  return Compare(a->m_displayName, b->m_displayName);
}

void CNOLVAUITree::SortNodes() {
  if (!m_root) return;
  Expand(m_root, TVE_EXPAND);
  TVSORTCB sort{m_root, &CompareNodes, 0};
  SortChildrenCB(&sort);
  for (HTREEITEM category = GetChildItem(m_root); category; category = GetNextSiblingItem(category)) {
    sort.hParent = category;
    SortChildrenCB(&sort);
  }
}

ANOLVAUITreeNode* CNOLVAUITree::NodeOf(HTREEITEM item) const {
  return item ? reinterpret_cast<ANOLVAUITreeNode*>(GetItemData(item)) : nullptr;
}

ElementRow* CNOLVAUITree::RowOf(HTREEITEM item) const {
  const ANOLVAUITreeNode* node = NodeOf(item);
  return node && node->m_type == ANOLVAUITreeNode::ELEMENT ? node->m_row : nullptr;
}

void CNOLVAUITree::CheckWithSubtree(HTREEITEM item, BOOL check) {
  SetCheck(item, check);
  for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child)) CheckWithSubtree(child, check);
}

void CNOLVAUITree::CheckAncestors(HTREEITEM item) {
  for (HTREEITEM parent = GetParentItem(item); parent; parent = GetParentItem(parent)) {
    bool all = true;
    for (HTREEITEM child = GetChildItem(parent); child && all; child = GetNextSiblingItem(child))
      all = GetCheck(child) != FALSE;
    SetCheck(parent, all);
  }
}

HTREEITEM CNOLVAUITree::NextInPreOrder(HTREEITEM item) const {
  if (HTREEITEM child = GetChildItem(item)) return child;
  for (HTREEITEM at = item; at; at = GetParentItem(at))
    if (HTREEITEM sibling = GetNextSiblingItem(at)) return sibling;
  return nullptr;
}

void CNOLVAUITree::OnLButtonDown(UINT flags, CPoint point) {
  UINT where = 0;
  HTREEITEM item = HitTest(point, &where);
  if (!item || !(where & TVHT_ONITEMSTATEICON)) {
    CTreeCtrl::OnLButtonDown(flags, point);
    return;
  }
  if (!(GetItemState(item, TVIS_SELECTED) & TVIS_SELECTED)) SelectItem(item);
  CheckWithSubtree(item, !GetCheck(item));
  CheckAncestors(item);
}

void CNOLVAUITree::OnLButtonDblClk(UINT flags, CPoint point) {
  HTREEITEM item = HitTest(point);
  if (RowOf(item) && GetParent()) {
    GetParent()->SendMessage(WM_COMMAND, ID_NOLVA_HISTORY, 0);
    return;
  }
  CTreeCtrl::OnLButtonDblClk(flags, point);
}

void CNOLVAUITree::OnRButtonDown(UINT flags, CPoint point) {
  if (HTREEITEM item = HitTest(point)) SelectItem(item);
  CTreeCtrl::OnRButtonDown(flags, point);
}

void CNOLVAUITree::OnCustomDraw(NMHDR* header, LRESULT* result) {
  auto* draw = reinterpret_cast<NMTVCUSTOMDRAW*>(header);
  const auto* node = reinterpret_cast<const ANOLVAUITreeNode*>(draw->nmcd.lItemlParam);
  const ElementRow* row = node && node->m_type == ANOLVAUITreeNode::ELEMENT ? node->m_row : nullptr;
  *result = DrawElementStage(draw->nmcd.dwDrawStage, draw->nmcd.hdc, &draw->clrText, ElementRowFont(row), m_fonts);
}

void CNOLVAUITree::OnGetDispInfo(NMHDR* header, LRESULT* result) {
  auto* info = reinterpret_cast<NMTVDISPINFOW*>(header);
  const auto* node = reinterpret_cast<const ANOLVAUITreeNode*>(info->item.lParam);
  if ((info->item.mask & TVIF_TEXT) && node) {
    m_label = ElementNodeLabel(*node);
    info->item.pszText = m_label.data();
  }
  *result = 0;
}

void CNOLVAUITree::OnDeleteItem(NMHDR* header, LRESULT* result) {
  delete reinterpret_cast<ANOLVAUITreeNode*>(reinterpret_cast<NMTREEVIEWW*>(header)->itemOld.lParam);
  *result = 0;
}

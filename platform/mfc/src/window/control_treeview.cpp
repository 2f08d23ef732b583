// The SysTreeView32 class: items under items, drawn through the drawing layer's DC with
// the owner's custom drawing per item, buttons (also from the owner's children callback),
// state images (check boxes), normal and selected images. Every change a user asks for
// goes to the owner first: an expand or a selection change it refuses leaves the tree as
// it was. Info tips come from the owner on hover.
#include <QFontMetrics>
#include <QWidget>
#include <algorithm>
#include <cstring>
#include <deque>
#include <cstdint>
#include <optional>
#include <vector>

#include "imagelist.h"
#include "listview_state.h"
#include "paint_bridge.h"
#include "userdraw.h"

namespace {

constexpr int kIndent = 19;
constexpr int kCallbackTextUnits = 260;
// The info tip's buffer, as the system's tooltips give it.
constexpr int kInfoTipUnits = 1024;

struct TreeNode {
  std::u16string text;
  bool callbackText = false;
  int image = 0;
  int selectedImage = 0;
  int children = 0;  // cChildren as inserted; I_CHILDRENCALLBACK asks the owner
  UINT state = 0;
  LPARAM data = 0;
  HTREEITEM parent = nullptr;
  std::vector<HTREEITEM> kids;
};

// The items by handle. Handles are given out in steps from the first slot's, so an item's
// slot is found by arithmetic; a handle is never given out twice, and once the tree is
// empty the slots start again from the next handle.
class TreeNodes {
 public:
  HTREEITEM Add(TreeNode node) {
    if (m_slots.empty()) m_first = m_next;
    m_slots.emplace_back(std::move(node));
    ++m_count;
    const auto handle = reinterpret_cast<HTREEITEM>(m_next);
    m_next += kHandleStep;
    return handle;
  }
  TreeNode* Find(HTREEITEM item) {
    const auto handle = reinterpret_cast<uintptr_t>(item);
    if (handle < m_first || (handle - m_first) % kHandleStep) return nullptr;
    const size_t slot = (handle - m_first) / kHandleStep;
    return slot < m_slots.size() && m_slots[slot] ? &*m_slots[slot] : nullptr;
  }
  void Remove(HTREEITEM item) {
    TreeNode* node = Find(item);
    if (!node) return;
    m_slots[(reinterpret_cast<uintptr_t>(item) - m_first) / kHandleStep].reset();
    --m_count;
    // Slots of gone items at the front are dropped.
    while (!m_slots.empty() && !m_slots.front()) {
      m_slots.pop_front();
      m_first += kHandleStep;
    }
  }
  size_t Count() const { return m_count; }

 private:
  static constexpr uintptr_t kHandleStep = 0x10;
  std::deque<std::optional<TreeNode>> m_slots;
  uintptr_t m_first = 0x100;  // the handle of the first slot
  uintptr_t m_next = 0x100;
  size_t m_count = 0;
};

struct TreeViewState : ControlState {
  TreeNodes nodes;
  std::vector<HTREEITEM> roots;
  HTREEITEM caret = nullptr;
  HTREEITEM firstVisible = nullptr;
  HIMAGELIST images = nullptr;
  HIMAGELIST stateImages = nullptr;
  HTREEITEM hovered = nullptr;
  std::u16string tip;  // the info tip shown now
};

TreeViewState* TreeOf(HWND hwnd) {
  WindowRecord* record = FindWindowRecord(hwnd);
  return record && record->cls == &TreeViewClass() ? record->State<TreeViewState>() : nullptr;
}

TreeNode* NodeOf(TreeViewState& tree, HTREEITEM item) {
  return tree.nodes.Find(item);
}

std::vector<HTREEITEM>& SiblingsOf(TreeViewState& tree, HTREEITEM parent) {
  TreeNode* p = NodeOf(tree, parent);
  return p ? p->kids : tree.roots;
}

DWORD StyleOf(HWND hwnd) { return (DWORD)GetWindowLongPtr(hwnd, GWL_STYLE); }

int RowHeight(HWND hwnd, const TreeViewState& tree) {
  WindowRecord* record = FindWindowRecord(hwnd);
  int height = record && record->widget ? QFontMetrics(record->widget->font()).height() + 3 : 17;
  int cx = 0, cy = 0;
  if (tree.images && ImageList_GetIconSize(tree.images, &cx, &cy)) height = std::max(height, cy + 2);
  return height;
}

bool IsExpanded(const TreeNode& node) { return (node.state & TVIS_EXPANDED) != 0; }

// Whether the item shows a button: its children, or the owner's answer for a callback.
bool HasChildren(HWND hwnd, TreeViewState& tree, HTREEITEM item) {
  TreeNode* node = NodeOf(tree, item);
  if (!node) return false;
  if (!node->kids.empty()) return true;
  if (node->children != I_CHILDRENCALLBACK) return node->children > 0;
  NMTVDISPINFOW info{};
  info.hdr.code = TVN_GETDISPINFOW;
  info.item.mask = TVIF_CHILDREN;
  info.item.hItem = item;
  info.item.lParam = node->data;
  SendNotify(hwnd, &info.hdr);
  return info.item.cChildren > 0;
}

std::u16string ItemText(HWND hwnd, TreeViewState& tree, HTREEITEM item) {
  TreeNode* node = NodeOf(tree, item);
  if (!node) return u"";
  if (!node->callbackText) return node->text;
  char16_t buffer[kCallbackTextUnits] = {};
  NMTVDISPINFOW info{};
  info.hdr.code = TVN_GETDISPINFOW;
  info.item.mask = TVIF_TEXT;
  info.item.hItem = item;
  info.item.pszText = buffer;
  info.item.cchTextMax = kCallbackTextUnits;
  info.item.lParam = node->data;
  SendNotify(hwnd, &info.hdr);
  if (!info.item.pszText) return u"";
  buffer[kCallbackTextUnits - 1] = 0;
  return info.item.pszText;
}

// The items shown, in order, with their depth.
void CollectVisible(TreeViewState& tree, const std::vector<HTREEITEM>& level, int depth, std::vector<std::pair<HTREEITEM, int>>& out) {
  for (HTREEITEM item : level) {
    TreeNode* node = NodeOf(tree, item);
    if (!node) continue;
    out.push_back({item, depth});
    if (IsExpanded(*node)) CollectVisible(tree, node->kids, depth + 1, out);
  }
}

std::vector<std::pair<HTREEITEM, int>> VisibleItems(TreeViewState& tree) {
  std::vector<std::pair<HTREEITEM, int>> out;
  CollectVisible(tree, tree.roots, 0, out);
  return out;
}

int FirstVisibleRow(TreeViewState& tree, const std::vector<std::pair<HTREEITEM, int>>& shown) {
  for (size_t i = 0; i < shown.size(); ++i) {
    if (shown[i].first == tree.firstVisible) return (int)i;
  }
  return 0;
}

// Where the parts of an item lie on its row: button, state image, image, label.
struct ItemLayout {
  RECT row;
  int buttonLeft;
  int stateLeft;
  int imageLeft;
  int labelLeft;
};

ItemLayout LayoutOf(HWND hwnd, TreeViewState& tree, int row, int depth) {
  RECT client{};
  GetClientRect(hwnd, &client);
  int height = RowHeight(hwnd, tree);
  ItemLayout l{};
  l.row = RECT{0, row * height, client.right, (row + 1) * height};
  bool atRoot = (StyleOf(hwnd) & (TVS_LINESATROOT | TVS_HASBUTTONS)) == (TVS_LINESATROOT | TVS_HASBUTTONS);
  l.buttonLeft = (depth - (atRoot ? 0 : 1)) * kIndent;
  int x = l.buttonLeft + kIndent;
  int cx = 0, cy = 0;
  l.stateLeft = x;
  if (tree.stateImages && ImageList_GetIconSize(tree.stateImages, &cx, &cy)) x += cx + 2;
  l.imageLeft = x;
  if (tree.images && ImageList_GetIconSize(tree.images, &cx, &cy)) x += cx + 2;
  l.labelLeft = x;
  return l;
}

// Sorts `kids` by the owner's comparison of their item data, each node's data read once.
void SortByData(TreeViewState& tree, std::vector<HTREEITEM>& kids, const TVSORTCB& sort) {
  std::vector<std::pair<LPARAM, HTREEITEM>> keyed;
  keyed.reserve(kids.size());
  for (HTREEITEM kid : kids) {
    const TreeNode* node = NodeOf(tree, kid);
    keyed.emplace_back(node ? node->data : 0, kid);
  }
  std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
    return sort.lpfnCompare(a.first, b.first, sort.lParam) < 0;
  });
  for (size_t i = 0; i < kids.size(); ++i) kids[i] = keyed[i].second;
}

void SyncTreeBar(HWND hwnd, TreeViewState& tree, const std::vector<std::pair<HTREEITEM, int>>& shown);

// Shows the tree anew, its scroll bar following the rows shown. While its owner has turned
// redrawing off (WM_SETREDRAW), a filling tree leaves both until redrawing is back on.
void Repaint(HWND hwnd) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (record && record->widget && !record->widget->updatesEnabled()) return;
  if (TreeViewState* tree = TreeOf(hwnd)) SyncTreeBar(hwnd, *tree, VisibleItems(*tree));
  if (record && record->widget) record->widget->update();
}

NMTREEVIEWW TreeNotice(UINT code, HTREEITEM item, const TreeNode* node, UINT action) {
  NMTREEVIEWW nm{};
  nm.hdr.code = code;
  nm.action = action;
  nm.itemNew.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
  nm.itemNew.hItem = item;
  if (node) {
    nm.itemNew.state = node->state;
    nm.itemNew.lParam = node->data;
  }
  return nm;
}

BOOL Expand(HWND hwnd, HTREEITEM item, UINT how) {
  TreeViewState* tree = TreeOf(hwnd);
  TreeNode* node = tree ? NodeOf(*tree, item) : nullptr;
  if (!node) return FALSE;
  UINT action = how & TVE_TOGGLE;
  if (action == TVE_TOGGLE) action = IsExpanded(*node) ? TVE_COLLAPSE : TVE_EXPAND;
  if ((action == TVE_EXPAND) == IsExpanded(*node) && !(how & TVE_COLLAPSERESET)) return TRUE;
  NMTREEVIEWW asking = TreeNotice(TVN_ITEMEXPANDINGW, item, node, action);
  if (SendNotify(hwnd, &asking.hdr)) return FALSE;  // the owner refused
  if (!(tree = TreeOf(hwnd)) || !(node = NodeOf(*tree, item))) return FALSE;
  if (action == TVE_EXPAND) node->state |= TVIS_EXPANDED;
  else node->state &= ~TVIS_EXPANDED;
  NMTREEVIEWW done = TreeNotice(TVN_ITEMEXPANDEDW, item, node, action);
  SendNotify(hwnd, &done.hdr);
  Repaint(hwnd);
  return TRUE;
}

BOOL SelectCaret(HWND hwnd, HTREEITEM item, UINT cause) {
  TreeViewState* tree = TreeOf(hwnd);
  if (!tree || (item && !NodeOf(*tree, item))) return FALSE;
  if (tree->caret == item) return TRUE;
  HTREEITEM old = tree->caret;
  NMTREEVIEWW asking = TreeNotice(TVN_SELCHANGINGW, item, NodeOf(*tree, item), cause);
  asking.itemOld = TreeNotice(0, old, NodeOf(*tree, old), 0).itemNew;
  if (SendNotify(hwnd, &asking.hdr)) return FALSE;  // the owner keeps the caret where it was
  if (!(tree = TreeOf(hwnd))) return FALSE;
  if (TreeNode* before = NodeOf(*tree, old)) before->state &= ~TVIS_SELECTED;
  tree->caret = NodeOf(*tree, item) ? item : nullptr;
  if (TreeNode* now = NodeOf(*tree, tree->caret)) now->state |= TVIS_SELECTED;
  NMTREEVIEWW done = TreeNotice(TVN_SELCHANGEDW, tree->caret, NodeOf(*tree, tree->caret), cause);
  done.itemOld = asking.itemOld;
  SendNotify(hwnd, &done.hdr);
  Repaint(hwnd);
  return TRUE;
}

// Tells the owner an item goes and takes it out of the tree (its children went before it).
void RemoveItem(HWND hwnd, HTREEITEM item) {
  TreeViewState* tree = TreeOf(hwnd);
  TreeNode* node = tree ? NodeOf(*tree, item) : nullptr;
  if (!node) return;
  NMTREEVIEWW gone = TreeNotice(TVN_DELETEITEMW, item, node, 0);
  gone.itemOld = gone.itemNew;
  SendNotify(hwnd, &gone.hdr);
  if (!(tree = TreeOf(hwnd)) || !(node = NodeOf(*tree, item))) return;
  // A handle is among its siblings once, the last of them when its parent goes too.
  auto& siblings = SiblingsOf(*tree, node->parent);
  if (!siblings.empty() && siblings.back() == item) siblings.pop_back();
  else if (const auto at = std::find(siblings.begin(), siblings.end(), item); at != siblings.end()) siblings.erase(at);
  if (tree->caret == item) tree->caret = nullptr;
  if (tree->firstVisible == item) tree->firstVisible = nullptr;
  if (tree->hovered == item) tree->hovered = nullptr;
  tree->nodes.Remove(item);
}

// Children go before their parent, last to first: each leaves its siblings at the end, so
// the tree stays whole for every notice and a long list of children goes in linear time. A
// stack of its own keeps deep trees from recursing; an item whose owner put a child back
// while told goes with the children it has left.
void DeleteSubtree(HWND hwnd, HTREEITEM item) {
  struct Pending {
    HTREEITEM item;
    size_t children;  // how many it had when its last child was taken on
  };
  std::vector<Pending> pending{{item, SIZE_MAX}};
  while (!pending.empty()) {
    TreeViewState* tree = TreeOf(hwnd);
    if (!tree) return;
    Pending& next = pending.back();
    TreeNode* node = NodeOf(*tree, next.item);
    if (node && !node->kids.empty() && node->kids.size() < next.children) {
      next.children = node->kids.size();
      pending.push_back({node->kids.back(), SIZE_MAX});
      continue;
    }
    RemoveItem(hwnd, next.item);
    pending.pop_back();
  }
}

HTREEITEM Insert(HWND hwnd, TreeViewState& tree, const TVINSERTSTRUCTW& insert) {
  HTREEITEM parent = insert.hParent == TVI_ROOT ? nullptr : insert.hParent;
  if (parent && !NodeOf(tree, parent)) return nullptr;
  TreeNode node;
  const TVITEMW& item = insert.item;
  if (item.mask & TVIF_TEXT) {
    node.callbackText = item.pszText == reinterpret_cast<LPWSTR>(LPSTR_TEXTCALLBACKW);
    if (!node.callbackText && item.pszText) node.text = item.pszText;
  }
  if (item.mask & TVIF_IMAGE) node.image = item.iImage;
  if (item.mask & TVIF_SELECTEDIMAGE) node.selectedImage = item.iSelectedImage;
  if (item.mask & TVIF_CHILDREN) node.children = item.cChildren;
  if (item.mask & TVIF_STATE) node.state = item.state & item.stateMask & ~TVIS_SELECTED;
  if (item.mask & TVIF_PARAM) node.data = item.lParam;
  node.parent = parent;
  std::vector<HTREEITEM>& siblings = SiblingsOf(tree, parent);
  auto at = siblings.end();
  if (insert.hInsertAfter == TVI_FIRST) {
    at = siblings.begin();
  } else if (insert.hInsertAfter == TVI_SORT) {
    std::u16string text = node.text;
    at = std::find_if(siblings.begin(), siblings.end(), [&](HTREEITEM s) { return ItemText(hwnd, tree, s) > text; });
  } else if (insert.hInsertAfter != TVI_LAST) {
    auto after = std::find(siblings.begin(), siblings.end(), insert.hInsertAfter);
    if (after != siblings.end()) at = after + 1;
  }
  HTREEITEM handle = tree.nodes.Add(std::move(node));
  siblings.insert(at, handle);
  if (!tree.firstVisible) tree.firstVisible = handle;
  return handle;
}

HTREEITEM NextItem(HWND hwnd, TreeViewState& tree, HTREEITEM item, UINT relation) {
  TreeNode* node = NodeOf(tree, item);
  switch (relation) {
    case TVGN_ROOT: return tree.roots.empty() ? nullptr : tree.roots.front();
    case TVGN_CARET: return tree.caret;
    case TVGN_FIRSTVISIBLE: return tree.firstVisible ? tree.firstVisible : (tree.roots.empty() ? nullptr : tree.roots.front());
    case TVGN_PARENT: return node ? node->parent : nullptr;
    case TVGN_CHILD: {
      if (!item || item == TVI_ROOT) return tree.roots.empty() ? nullptr : tree.roots.front();
      return node && !node->kids.empty() ? node->kids.front() : nullptr;
    }
    case TVGN_NEXT:
    case TVGN_PREVIOUS: {
      if (!node) return nullptr;
      auto& siblings = SiblingsOf(tree, node->parent);
      auto it = std::find(siblings.begin(), siblings.end(), item);
      if (relation == TVGN_NEXT) return it + 1 < siblings.end() ? *(it + 1) : nullptr;
      return it > siblings.begin() ? *(it - 1) : nullptr;
    }
    case TVGN_NEXTVISIBLE:
    case TVGN_PREVIOUSVISIBLE: {
      auto shown = VisibleItems(tree);
      auto it = std::find_if(shown.begin(), shown.end(), [&](const auto& s) { return s.first == item; });
      if (it == shown.end()) return nullptr;
      if (relation == TVGN_NEXTVISIBLE) return it + 1 < shown.end() ? (it + 1)->first : nullptr;
      return it > shown.begin() ? (it - 1)->first : nullptr;
    }
    default:
      (void)hwnd;
      return nullptr;
  }
}

// The width of an item's label as drawn: its text in the control's font, and a margin.
// A label's width in the font selected into `dc`: its text and a margin on both sides.
int LabelWidthIn(HDC dc, const std::u16string& text) {
  SIZE extent{};
  GetTextExtentPoint32W(dc, text.c_str(), (int)text.size(), &extent);
  return extent.cx + 4;
}

// The same in the control's font.
int LabelWidth(HWND hwnd, const std::u16string& text) {
  HDC dc = GetDC(hwnd);
  WindowRecord* record = FindWindowRecord(hwnd);
  SelectObject(dc, record && record->font ? static_cast<HGDIOBJ>(record->font) : GetStockObject(DEFAULT_GUI_FONT));
  const int width = LabelWidthIn(dc, text);
  ReleaseDC(hwnd, dc);
  return width;
}

UINT HitTest(HWND hwnd, TreeViewState& tree, POINT pt, HTREEITEM* hit) {
  *hit = nullptr;
  auto shown = VisibleItems(tree);
  int row = FirstVisibleRow(tree, shown) + pt.y / RowHeight(hwnd, tree);
  if (pt.y < 0 || row >= (int)shown.size()) return TVHT_NOWHERE;
  *hit = shown[(size_t)row].first;
  ItemLayout l = LayoutOf(hwnd, tree, 0, shown[(size_t)row].second);
  if (pt.x < l.buttonLeft) return TVHT_ONITEMINDENT;
  if (pt.x < l.stateLeft) return (StyleOf(hwnd) & TVS_HASBUTTONS) && HasChildren(hwnd, tree, *hit) ? TVHT_ONITEMBUTTON : TVHT_ONITEMINDENT;
  if (pt.x < l.imageLeft) return TVHT_ONITEMSTATEICON;
  if (pt.x < l.labelLeft) return TVHT_ONITEMICON;
  return pt.x < l.labelLeft + LabelWidth(hwnd, ItemText(hwnd, tree, *hit)) ? TVHT_ONITEMLABEL : TVHT_ONITEMRIGHT;
}

BOOL ItemRect(HWND hwnd, TreeViewState& tree, HTREEITEM item, bool textOnly, RECT* rect) {
  auto shown = VisibleItems(tree);
  int first = FirstVisibleRow(tree, shown);
  for (size_t i = 0; i < shown.size(); ++i) {
    if (shown[i].first != item) continue;
    ItemLayout l = LayoutOf(hwnd, tree, (int)i - first, shown[i].second);
    *rect = l.row;
    if (textOnly) {
      rect->left = l.labelLeft;
      rect->right = l.labelLeft + LabelWidth(hwnd, ItemText(hwnd, tree, item));
    }
    return TRUE;
  }
  return FALSE;
}

// Check boxes: state image 1 unchecked, 2 checked.
void ToggleCheck(HWND hwnd, TreeViewState& tree, HTREEITEM item) {
  TreeNode* node = NodeOf(tree, item);
  if (!node) return;
  UINT next = ((node->state & TVIS_STATEIMAGEMASK) >> 12) == 2 ? 1 : 2;
  node->state = (node->state & ~TVIS_STATEIMAGEMASK) | INDEXTOSTATEIMAGEMASK(next);
  Repaint(hwnd);
}

void ShowInfoTip(HWND hwnd, TreeViewState& tree, HTREEITEM item) {
  tree.tip.clear();
  TreeNode* node = NodeOf(tree, item);
  if (!node || !(StyleOf(hwnd) & TVS_INFOTIP)) return;
  char16_t buffer[kInfoTipUnits] = {};
  NMTVGETINFOTIPW tip{};
  tip.hdr.code = TVN_GETINFOTIPW;
  tip.pszText = buffer;
  tip.cchTextMax = kInfoTipUnits;
  tip.hItem = item;
  tip.lParam = node->data;
  SendNotify(hwnd, &tip.hdr);
  buffer[kInfoTipUnits - 1] = 0;
  if (TreeViewState* after = TreeOf(hwnd)) after->tip = buffer;
}

LRESULT HandleMouse(HWND hwnd, TreeViewState& tree, UINT message, WPARAM wParam, POINT pt) {
  HTREEITEM item = nullptr;
  UINT where = HitTest(hwnd, tree, pt, &item);
  if (message == WM_MOUSEMOVE) {
    if (item != tree.hovered) {
      tree.hovered = item;
      ShowInfoTip(hwnd, tree, item);
      TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_HOVER, hwnd, HOVER_DEFAULT};
      TrackMouseEvent(&track);
    }
    return 0;
  }
  if (GetFocus() != hwnd) SetFocus(hwnd);
  // A right press moves the caret before the owner hears of it, so its menu is for the item.
  if (message == WM_RBUTTONDOWN && item && (where & (TVHT_ONITEMICON | TVHT_ONITEMLABEL))) {
    SelectCaret(hwnd, item, TVC_BYMOUSE);
    if (!TreeOf(hwnd)) return 0;
  }
  NMHDR click{};
  click.code = message == WM_RBUTTONDOWN ? NM_RCLICK : message == WM_LBUTTONDBLCLK ? NM_DBLCLK : NM_CLICK;
  // The owner sees the click first; an answer other than 0 means it handled the click.
  if (SendNotify(hwnd, &click)) return 0;
  TreeViewState* after = TreeOf(hwnd);
  if (!after || !item || !NodeOf(*after, item)) return 0;
  if (message == WM_LBUTTONDBLCLK) return Expand(hwnd, item, TVE_TOGGLE), 0;
  if (message == WM_LBUTTONDOWN && where == TVHT_ONITEMBUTTON) return Expand(hwnd, item, TVE_TOGGLE), 0;
  if (message == WM_LBUTTONDOWN && where == TVHT_ONITEMSTATEICON && (StyleOf(hwnd) & TVS_CHECKBOXES)) {
    ToggleCheck(hwnd, *after, item);
    return 0;
  }
  if (message == WM_LBUTTONDOWN && (where & (TVHT_ONITEMICON | TVHT_ONITEMLABEL))) SelectCaret(hwnd, item, TVC_BYMOUSE);
  (void)wParam;
  return 0;
}

// The shown rows are the vertical bar's units and its position the first visible row.
void SyncTreeBar(HWND hwnd, TreeViewState& tree, const std::vector<std::pair<HTREEITEM, int>>& shown) {
  RECT client{};
  GetClientRect(hwnd, &client);
  SetControlScrollRange(hwnd, SB_VERT, (int)shown.size(), std::max(1, (int)client.bottom / RowHeight(hwnd, tree)));
  SetScrollPos(hwnd, SB_VERT, FirstVisibleRow(tree, shown), TRUE);
}

void ScrollTree(HWND hwnd, TreeViewState& tree, WPARAM scrollCode) {
  const auto shown = VisibleItems(tree);
  if (shown.empty()) return;
  SyncTreeBar(hwnd, tree, shown);
  tree.firstVisible = shown[(size_t)ScrolledPos(hwnd, SB_VERT, scrollCode, 1)].first;
  SyncTreeBar(hwnd, tree, shown);
}

// Expands an item and everything below it (the owner may fill children as they open).
void ExpandSubtree(HWND hwnd, HTREEITEM item) {
  Expand(hwnd, item, TVE_EXPAND);
  TreeViewState* tree = TreeOf(hwnd);
  TreeNode* node = tree ? NodeOf(*tree, item) : nullptr;
  if (!node) return;
  for (HTREEITEM kid : std::vector<HTREEITEM>(node->kids)) ExpandSubtree(hwnd, kid);
}

// Keys move the caret to an item; none there (past either end) leaves it where it is.
void MoveCaretByKey(HWND hwnd, HTREEITEM item) {
  if (item) SelectCaret(hwnd, item, TVC_BYKEYBOARD);
}

// Right opens a closed item, else steps to its first child; left closes an open item,
// else steps to its parent.
void StepIntoOrOut(HWND hwnd, TreeViewState& tree, HTREEITEM caret, bool into) {
  const TreeNode* node = NodeOf(tree, caret);
  if (!node) return;
  // A leaf counts as closed, whatever its expanded bit says.
  const bool open = (node->state & TVIS_EXPANDED) && !node->kids.empty();
  if (into && !open) Expand(hwnd, caret, TVE_EXPAND);
  else if (into) MoveCaretByKey(hwnd, node->kids.empty() ? nullptr : node->kids.front());
  else if (open) Expand(hwnd, caret, TVE_COLLAPSE);
  else MoveCaretByKey(hwnd, node->parent);
}

LRESULT HandleKey(HWND hwnd, TreeViewState& tree, UINT vk) {
  NMTVKEYDOWN key{};
  key.hdr.code = TVN_KEYDOWN;
  key.wVKey = (WORD)vk;
  SendNotify(hwnd, &key.hdr);
  if (!(TreeOf(hwnd))) return 0;
  HTREEITEM caret = tree.caret;
  switch (vk) {
    case VK_UP: return MoveCaretByKey(hwnd, NextItem(hwnd, tree, caret, TVGN_PREVIOUSVISIBLE)), 0;
    case VK_DOWN: return MoveCaretByKey(hwnd, caret ? NextItem(hwnd, tree, caret, TVGN_NEXTVISIBLE) : NextItem(hwnd, tree, nullptr, TVGN_ROOT)), 0;
    case VK_ADD: return caret ? (Expand(hwnd, caret, TVE_EXPAND), 0) : 0;
    case VK_SUBTRACT: return caret ? (Expand(hwnd, caret, TVE_COLLAPSE), 0) : 0;
    case VK_MULTIPLY: return caret ? (ExpandSubtree(hwnd, caret), 0) : 0;
    case VK_RIGHT: case VK_LEFT: return caret ? (StepIntoOrOut(hwnd, tree, caret, vk == VK_RIGHT), 0) : 0;
    case VK_SPACE:
      if (caret && (StyleOf(hwnd) & TVS_CHECKBOXES)) ToggleCheck(hwnd, tree, caret);
      return 0;
    default: return 0;
  }
}

LRESULT TreeViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  TreeViewState* tree = TreeOf(hwnd);
  if (!tree) return DefWindowProc(hwnd, message, wParam, lParam);
  auto* item = reinterpret_cast<TVITEMW*>(lParam);
  auto handle = reinterpret_cast<HTREEITEM>(lParam);
  LRESULT result = 0;
  switch (message) {
    case TVM_INSERTITEMW:
      result = lParam ? reinterpret_cast<LRESULT>(Insert(hwnd, *tree, *reinterpret_cast<TVINSERTSTRUCTW*>(lParam))) : 0;
      break;
    case TVM_DELETEITEM:
      if (handle == TVI_ROOT || !handle) {
        for (HTREEITEM root : std::vector<HTREEITEM>(tree->roots)) DeleteSubtree(hwnd, root);
      } else {
        if (!NodeOf(*tree, handle)) return FALSE;
        DeleteSubtree(hwnd, handle);
      }
      result = TRUE;
      break;
    case TVM_EXPAND:
      return Expand(hwnd, handle, (UINT)wParam);
    case TVM_GETCOUNT:
      return (LRESULT)tree->nodes.Count();
    case TVM_SETIMAGELIST: {
      HIMAGELIST& slot = wParam == TVSIL_STATE ? tree->stateImages : tree->images;
      HIMAGELIST old = slot;
      slot = reinterpret_cast<HIMAGELIST>(lParam);
      result = reinterpret_cast<LRESULT>(old);
      break;
    }
    case TVM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(wParam == TVSIL_STATE ? tree->stateImages : tree->images);
    case TVM_GETNEXTITEM:
      return reinterpret_cast<LRESULT>(NextItem(hwnd, *tree, handle, (UINT)wParam));
    case TVM_SELECTITEM:
      if (wParam == TVGN_FIRSTVISIBLE) {
        if (!NodeOf(*tree, handle)) return FALSE;
        tree->firstVisible = handle;
        result = TRUE;
        break;
      }
      return SelectCaret(hwnd, handle, TVC_UNKNOWN);
    case TVM_HITTEST: {
      auto* hit = reinterpret_cast<TVHITTESTINFO*>(lParam);
      if (!hit) return 0;
      hit->flags = HitTest(hwnd, *tree, hit->pt, &hit->hItem);
      return reinterpret_cast<LRESULT>(hit->hItem);
    }
    case TVM_GETITEMRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (!rect) return FALSE;
      HTREEITEM which = nullptr;
      std::memcpy(&which, rect, sizeof which);  // the caller puts the item in the first bytes
      return ItemRect(hwnd, *tree, which, wParam != 0, rect);
    }
    case TVM_ENSUREVISIBLE: {
      TreeNode* node = NodeOf(*tree, handle);
      if (!node) return FALSE;
      for (HTREEITEM p = node->parent; p; p = NodeOf(*tree, p) ? NodeOf(*tree, p)->parent : nullptr) Expand(hwnd, p, TVE_EXPAND);
      result = TRUE;
      break;
    }
    case TVM_SORTCHILDREN:
    case TVM_SORTCHILDRENCB: {
      auto* sort = message == TVM_SORTCHILDRENCB ? reinterpret_cast<TVSORTCB*>(lParam) : nullptr;
      HTREEITEM parent = sort ? sort->hParent : handle;
      if (parent == TVI_ROOT) parent = nullptr;
      auto& kids = SiblingsOf(*tree, parent);
      if (sort)
        SortByData(*tree, kids, *sort);
      else
        std::stable_sort(kids.begin(), kids.end(), [&](HTREEITEM a, HTREEITEM b) {
          return ItemText(hwnd, *tree, a) < ItemText(hwnd, *tree, b);
        });
      result = TRUE;
      break;
    }
    case TVM_GETITEMSTATE: {
      TreeNode* node = reinterpret_cast<HTREEITEM>(wParam) ? NodeOf(*tree, reinterpret_cast<HTREEITEM>(wParam)) : nullptr;
      return node ? (LRESULT)(node->state & (UINT)lParam) : 0;
    }
    case TVM_GETITEMW: {
      TreeNode* node = item ? NodeOf(*tree, item->hItem) : nullptr;
      if (!node) return FALSE;
      if (item->mask & TVIF_TEXT) CopyText(ItemText(hwnd, *tree, item->hItem), item->pszText, item->cchTextMax);
      if (item->mask & TVIF_IMAGE) item->iImage = node->image;
      if (item->mask & TVIF_SELECTEDIMAGE) item->iSelectedImage = node->selectedImage;
      if (item->mask & TVIF_CHILDREN) item->cChildren = HasChildren(hwnd, *tree, item->hItem) ? 1 : 0;
      if (item->mask & TVIF_STATE) item->state = node->state & item->stateMask;
      if (item->mask & TVIF_PARAM) item->lParam = node->data;
      return TRUE;
    }
    case TVM_SETITEMW: {
      TreeNode* node = item ? NodeOf(*tree, item->hItem) : nullptr;
      if (!node) return FALSE;
      if (item->mask & TVIF_TEXT) {
        node->callbackText = item->pszText == reinterpret_cast<LPWSTR>(LPSTR_TEXTCALLBACKW);
        node->text = !node->callbackText && item->pszText ? item->pszText : u"";
      }
      if (item->mask & TVIF_IMAGE) node->image = item->iImage;
      if (item->mask & TVIF_SELECTEDIMAGE) node->selectedImage = item->iSelectedImage;
      if (item->mask & TVIF_CHILDREN) node->children = item->cChildren;
      if (item->mask & TVIF_PARAM) node->data = item->lParam;
      // The expanded and selected bits are set and cleared by hand too (an owner may show
      // several items selected); the caret changes only by selection.
      if (item->mask & TVIF_STATE) node->state = (node->state & ~item->stateMask) | (item->state & item->stateMask);
      result = TRUE;
      break;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
      return HandleMouse(hwnd, *tree, message, wParam, POINT{(short)LOWORD(lParam), (short)HIWORD(lParam)});
    case WM_KEYDOWN:
      return HandleKey(hwnd, *tree, (UINT)wParam);
    case WM_MOUSEWHEEL:
      WheelToScrollLines(hwnd, message, wParam);
      return 0;
    case WM_VSCROLL:
      ScrollTree(hwnd, *tree, wParam);
      break;
    case WM_SIZE:
      break;
    case WM_SETREDRAW:
      DefWindowProc(hwnd, message, wParam, lParam);
      if (!wParam) return 0;
      break;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_DESTROY:
      SendMessage(hwnd, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
  Repaint(hwnd);
  return result;
}

bool HasNextSibling(TreeViewState& tree, HTREEITEM item, const TreeNode& node) {
  const auto& siblings = SiblingsOf(tree, node.parent);
  return !siblings.empty() && siblings.back() != item;
}

// TVS_HASLINES: from the item's button column a line across to the item, one up to the
// row above and one down when a sibling follows; and lines through the row for each
// ancestor with a sibling still to come. Drawn before the button, which covers them.
void DrawLines(HDC dc, TreeViewState& tree, HTREEITEM item, const ItemLayout& l) {
  HBRUSH grey = GetSysColorBrush(COLOR_GRAYTEXT);
  const int cy = (l.row.top + l.row.bottom) / 2;
  auto vertical = [&](int x, int top, int bottom) {
    RECT r{x, top, x + 1, bottom};
    if (x >= 0) FillRect(dc, &r, grey);
  };
  const TreeNode* node = NodeOf(tree, item);
  int cx = l.buttonLeft + kIndent / 2;
  if (cx < 0) return;  // roots without lines at the root
  RECT across{cx, cy, l.stateLeft - 1, cy + 1};
  FillRect(dc, &across, grey);
  const bool firstRoot = !node->parent && !tree.roots.empty() && tree.roots.front() == item;
  vertical(cx, firstRoot ? cy : l.row.top, HasNextSibling(tree, item, *node) ? l.row.bottom : cy + 1);
  for (HTREEITEM at = node->parent; const TreeNode* up = NodeOf(tree, at); at = up->parent) {
    cx -= kIndent;
    if (HasNextSibling(tree, at, *up)) vertical(cx, l.row.top, l.row.bottom);
  }
}

void DrawButton(HDC dc, const ItemLayout& l, bool expanded) {
  int cx = l.buttonLeft + kIndent / 2;
  int cy = (l.row.top + l.row.bottom) / 2;
  RECT box{cx - 4, cy - 4, cx + 5, cy + 5};
  FillRect(dc, &box, GetSysColorBrush(COLOR_WINDOW));  // the lines end at the box, not inside it
  FrameRect(dc, &box, GetSysColorBrush(COLOR_GRAYTEXT));
  RECT across{cx - 2, cy, cx + 3, cy + 1};
  FillRect(dc, &across, GetSysColorBrush(COLOR_WINDOWTEXT));
  if (expanded) return;
  RECT down{cx, cy - 2, cx + 1, cy + 3};
  FillRect(dc, &down, GetSysColorBrush(COLOR_WINDOWTEXT));
}

void PaintItem(HDC dc, HWND hwnd, HTREEITEM item, int row, int depth, LRESULT treeAnswer, bool focused) {
  TreeViewState* tree = TreeOf(hwnd);
  TreeNode* node = tree ? NodeOf(*tree, item) : nullptr;
  if (!node) return;
  ItemLayout l = LayoutOf(hwnd, *tree, row, depth);
  bool selected = (node->state & TVIS_SELECTED) && (focused || (StyleOf(hwnd) & TVS_SHOWSELALWAYS));
  NMTVCUSTOMDRAW draw{};
  draw.nmcd.hdr.code = NM_CUSTOMDRAW;
  draw.nmcd.hdc = dc;
  draw.nmcd.dwItemSpec = reinterpret_cast<DWORD_PTR>(item);
  draw.nmcd.rc = l.row;
  draw.nmcd.uItemState = (selected ? CDIS_SELECTED : 0) | (selected && focused ? CDIS_FOCUS : 0);
  draw.nmcd.lItemlParam = node->data;
  draw.iLevel = depth;
  draw.clrText = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
  draw.clrTextBk = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
  int saved = SaveDC(dc);
  LRESULT answer = CDRF_DODEFAULT;
  if (treeAnswer & CDRF_NOTIFYITEMDRAW) {
    draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
    answer = SendNotify(hwnd, &draw.nmcd.hdr);
  }
  if (!(answer & CDRF_SKIPDEFAULT) && (tree = TreeOf(hwnd)) && (node = NodeOf(*tree, item))) {
    int cx = 0, cy = 0;
    if (StyleOf(hwnd) & TVS_HASLINES) DrawLines(dc, *tree, item, l);
    if ((StyleOf(hwnd) & TVS_HASBUTTONS) && HasChildren(hwnd, *tree, item)) DrawButton(dc, l, IsExpanded(*node));
    int stateImage = (int)((node->state & TVIS_STATEIMAGEMASK) >> 12);
    if (tree->stateImages && stateImage > 0 && ImageList_GetIconSize(tree->stateImages, &cx, &cy)) {
      ImageList_Draw(tree->stateImages, stateImage, dc, l.stateLeft, l.row.top + (l.row.bottom - l.row.top - cy) / 2, ILD_TRANSPARENT);
    }
    if (tree->images && ImageList_GetIconSize(tree->images, &cx, &cy)) {
      int image = selected ? node->selectedImage : node->image;
      ImageList_Draw(tree->images, image, dc, l.imageLeft, l.row.top + (l.row.bottom - l.row.top - cy) / 2, ILD_TRANSPARENT);
    }
    std::u16string text = ItemText(hwnd, *tree, item);
    // Measured in the font the owner's custom draw may have chosen (a bold category).
    RECT label{l.labelLeft, l.row.top, l.labelLeft + LabelWidthIn(dc, text), l.row.bottom};
    if (selected) {
      HBRUSH fill = CreateSolidBrush(draw.clrTextBk);
      FillRect(dc, &label, fill);
      DeleteObject(fill);
    }
    SetTextColor(dc, draw.clrText);
    SetBkMode(dc, TRANSPARENT);
    // The tree does not scroll sideways: its right edge ends what a label shows.
    RECT r{label.left + 2, label.top, std::min(label.right, l.row.right), label.bottom};
    DrawTextW(dc, text.c_str(), (int)text.size(), &r, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
  RestoreDC(dc, saved);
}

void PaintTreeView(QWidget* widget, HWND hwnd) {
  TreeViewState* tree = TreeOf(hwnd);
  if (!tree) return;
  HDC dc = CreateControlDC(widget, hwnd);
  LRESULT answer = SendPrePaint(hwnd, dc, RECT{0, 0, widget->width(), widget->height()});
  if (!(answer & CDRF_SKIPDEFAULT) && (tree = TreeOf(hwnd))) {
    auto shown = VisibleItems(*tree);
    SyncTreeBar(hwnd, *tree, shown);
    int first = FirstVisibleRow(*tree, shown);
    int rows = widget->height() / RowHeight(hwnd, *tree) + 1;
    for (int i = first; i < (int)shown.size() && i < first + rows; ++i) {
      PaintItem(dc, hwnd, shown[(size_t)i].first, i - first, shown[(size_t)i].second, answer, widget->hasFocus());
    }
  }
  DeleteWidgetDC(dc);
}

QWidget* CreateTreeViewWidget(WindowRecord& record, QWidget* parent) {
  record.state = std::make_unique<TreeViewState>();
  return new PaintedControl(record.hwnd, parent, &PaintTreeView, true);
}

}  // namespace

std::u16string TreeViewInfoTip(HWND tree) {
  TreeViewState* state = TreeOf(tree);
  return state ? state->tip : u"";
}

const WindowClass& TreeViewClass() {
  static const WindowClass cls{WC_TREEVIEWW, &TreeViewProc, &CreateTreeViewWidget, &RepaintWidget, 0, 0};
  return cls;
}

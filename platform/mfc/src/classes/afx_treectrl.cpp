// CTreeCtrl: the tree view through its messages.
#include "afxcmn.h"
#include "grow_text.h"

#include <cstring>

// Drives the system tree view by messages, with the items living in the control and HTREEITEM
// handles passing through here. Text, data and child queries fill a TVITEMW whose mask names the
// fields that count, then go through GetItem or SetItem. The shorter InsertItem forms likewise
// build a TVINSERTSTRUCTW for the first one. A handle is good only until its item is deleted.
IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

namespace {
LPARAM ItemParam(HTREEITEM item) { return reinterpret_cast<LPARAM>(item); }
}  // namespace

BOOL CTreeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(WC_TREEVIEWW, nullptr, style, rect, parent, id);
}

HTREEITEM CTreeCtrl::InsertItem(const TVINSERTSTRUCTW* insert) {
  return reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(insert)));
}
HTREEITEM CTreeCtrl::InsertItem(LPCWSTR text, HTREEITEM parent, HTREEITEM after) {
  TVINSERTSTRUCTW insert{parent, after, {}};
  insert.item.mask = TVIF_TEXT;
  insert.item.pszText = const_cast<LPWSTR>(text);
  return InsertItem(&insert);
}
HTREEITEM CTreeCtrl::InsertItem(LPCWSTR text, int image, int selectedImage, HTREEITEM parent, HTREEITEM after) {
  TVINSERTSTRUCTW insert{parent, after, {}};
  insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  insert.item.pszText = const_cast<LPWSTR>(text);
  insert.item.iImage = image;
  insert.item.iSelectedImage = selectedImage;
  return InsertItem(&insert);
}
BOOL CTreeCtrl::DeleteItem(HTREEITEM item) { return (BOOL)SendMessage(TVM_DELETEITEM, 0, ItemParam(item)); }
// Deleting TVI_ROOT removes every item, so no walk over the tree is needed.
BOOL CTreeCtrl::DeleteAllItems() { return DeleteItem(TVI_ROOT); }
BOOL CTreeCtrl::GetItem(TVITEMW* item) const { return (BOOL)SendMessage(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(item)); }
BOOL CTreeCtrl::SetItem(TVITEMW* item) { return (BOOL)SendMessage(TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(item)); }
CString CTreeCtrl::GetItemText(HTREEITEM item) const {
  return ReadGrowingText([&](LPWSTR buffer, int size) {
    TVITEMW tv{};
    tv.mask = TVIF_TEXT;
    tv.hItem = item;
    tv.pszText = buffer;
    tv.cchTextMax = size;
    // Ending the buffer first makes a failed GetItem count as length 0 instead of measuring
    // leftover characters.
    buffer[0] = 0;
    GetItem(&tv);
    // TVM_GETITEMW reports success, not a length, so the text is measured up to its terminator.
    return (int)std::char_traits<char16_t>::length(buffer);
  });
}
BOOL CTreeCtrl::SetItemText(HTREEITEM item, LPCWSTR text) {
  TVITEMW tv{};
  tv.mask = TVIF_TEXT;
  tv.hItem = item;
  tv.pszText = const_cast<LPWSTR>(text);
  return SetItem(&tv);
}
DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const {
  TVITEMW tv{};
  tv.mask = TVIF_PARAM;
  tv.hItem = item;
  return GetItem(&tv) ? (DWORD_PTR)tv.lParam : 0;
}
BOOL CTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data) {
  TVITEMW tv{};
  tv.mask = TVIF_PARAM;
  tv.hItem = item;
  tv.lParam = (LPARAM)data;
  return SetItem(&tv);
}
UINT CTreeCtrl::GetItemState(HTREEITEM item, UINT mask) const {
  return (UINT)SendMessage(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), (LPARAM)mask);
}
BOOL CTreeCtrl::SetItemState(HTREEITEM item, UINT state, UINT mask) {
  TVITEMW tv{};
  tv.mask = TVIF_STATE;
  tv.hItem = item;
  tv.state = state;
  // Only bits set in the mask change: state 0 with mask TVIS_BOLD clears bold and leaves the rest
  // alone.
  tv.stateMask = mask;
  return SetItem(&tv);
}
// The state image index sits in bits 12 to 15, and the check box images are 1 for clear and 2 for
// checked: 0x2000 >> 12 is 2, so checked, while 0x1000 gives 1. An item without a state image
// gives 0 and counts as unchecked.
BOOL CTreeCtrl::GetCheck(HTREEITEM item) const { return (GetItemState(item, TVIS_STATEIMAGEMASK) >> 12) == 2; }
BOOL CTreeCtrl::SetCheck(HTREEITEM item, BOOL check) {
  // INDEXTOSTATEIMAGEMASK shifts the index left by 12, the reverse of GetCheck: 2 becomes 0x2000.
  return SetItemState(item, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), TVIS_STATEIMAGEMASK);
}
UINT CTreeCtrl::GetCount() const { return (UINT)SendMessage(TVM_GETCOUNT); }

HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM item, UINT code) const {
  return reinterpret_cast<HTREEITEM>(SendMessage(TVM_GETNEXTITEM, code, ItemParam(item)));
}
BOOL CTreeCtrl::ItemHasChildren(HTREEITEM item) const {
  TVITEMW tv{};
  tv.mask = TVIF_CHILDREN;
  tv.hItem = item;
  return GetItem(&tv) && tv.cChildren > 0;
}
BOOL CTreeCtrl::Expand(HTREEITEM item, UINT code) { return (BOOL)SendMessage(TVM_EXPAND, code, ItemParam(item)); }
BOOL CTreeCtrl::SelectItem(HTREEITEM item) { return Select(item, TVGN_CARET); }
BOOL CTreeCtrl::Select(HTREEITEM item, UINT code) { return (BOOL)SendMessage(TVM_SELECTITEM, code, ItemParam(item)); }
BOOL CTreeCtrl::EnsureVisible(HTREEITEM item) { return (BOOL)SendMessage(TVM_ENSUREVISIBLE, 0, ItemParam(item)); }
BOOL CTreeCtrl::SortChildren(HTREEITEM item) { return (BOOL)SendMessage(TVM_SORTCHILDREN, 0, ItemParam(item)); }
BOOL CTreeCtrl::SortChildrenCB(LPTVSORTCB sort) { return (BOOL)SendMessage(TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(sort)); }
HTREEITEM CTreeCtrl::HitTest(CPoint point, UINT* flags) const {
  TVHITTESTINFO hit{point, 0, nullptr};
  auto item = reinterpret_cast<HTREEITEM>(SendMessage(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  if (flags) *flags = hit.flags;
  return item;
}
BOOL CTreeCtrl::GetItemRect(HTREEITEM item, LPRECT rect, BOOL textOnly) const {
  if (!rect) return FALSE;
  // TVM_GETITEMRECT takes its item through the same memory it answers in, so the caller's
  // rectangle loses its first bytes even when the call fails. Copying bytes avoids storing a
  // handle through a RECT pointer, whose alignment may be smaller.
  std::memcpy(rect, &item, sizeof item);  // the item goes in the rectangle's first bytes
  return (BOOL)SendMessage(TVM_GETITEMRECT, textOnly, reinterpret_cast<LPARAM>(rect));
}
HIMAGELIST CTreeCtrl::SetImageList(HIMAGELIST images, int kind) {
  return reinterpret_cast<HIMAGELIST>(SendMessage(TVM_SETIMAGELIST, (WPARAM)kind, reinterpret_cast<LPARAM>(images)));
}

// CListCtrl and CHeaderCtrl: the list view and its header through their messages.
#include "afxcmn.h"
#include "grow_text.h"

// Wraps the list view and its header, turning each call into a control message. Calls that need
// more than two values fill a zeroed structure first, and its mask tells the control which fields
// to read or write. The control holds the rows, columns and selection; these members keep no copy,
// so each getter asks it afresh.
IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

int CHeaderCtrl::GetItemCount() const { return (int)SendMessage(HDM_GETITEMCOUNT); }
BOOL CHeaderCtrl::GetItemRect(int index, LPRECT rect) const { return (BOOL)SendMessage(HDM_GETITEMRECT, (WPARAM)index, reinterpret_cast<LPARAM>(rect)); }
BOOL CHeaderCtrl::GetItem(int index, HDITEMW* item) const { return (BOOL)SendMessage(HDM_GETITEMW, (WPARAM)index, reinterpret_cast<LPARAM>(item)); }

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(WC_LISTVIEWW, nullptr, style, rect, parent, id);
}

int CListCtrl::InsertColumn(int column, LPCWSTR heading, int format, int width, int subItem) {
  LVCOLUMNW c{};
  // A negative width or subItem leaves its flag out of the mask, so the control ignores that field
  // and uses its default. With width 80 and subItem -1, the text, format and width are read.
  c.mask = LVCF_TEXT | LVCF_FMT | (width >= 0 ? LVCF_WIDTH : 0) | (subItem >= 0 ? LVCF_SUBITEM : 0);
  c.pszText = const_cast<LPWSTR>(heading);
  c.fmt = format;
  c.cx = width;
  c.iSubItem = subItem;
  return (int)SendMessage(LVM_INSERTCOLUMNW, (WPARAM)column, reinterpret_cast<LPARAM>(&c));
}
BOOL CListCtrl::DeleteColumn(int column) { return (BOOL)SendMessage(LVM_DELETECOLUMN, (WPARAM)column); }
int CListCtrl::GetColumnWidth(int column) const { return (int)SendMessage(LVM_GETCOLUMNWIDTH, (WPARAM)column); }
BOOL CListCtrl::SetColumnWidth(int column, int width) {
  return (BOOL)SendMessage(LVM_SETCOLUMNWIDTH, (WPARAM)column, MAKELPARAM(width, 0));
}
BOOL CListCtrl::SetColumnOrderArray(int count, LPINT order) {
  return (BOOL)SendMessage(LVM_SETCOLUMNORDERARRAY, (WPARAM)count, reinterpret_cast<LPARAM>(order));
}
BOOL CListCtrl::GetColumnOrderArray(LPINT order, int count) const {
  // A negative count means all columns, so the array must then have room for as many entries as
  // the header has items.
  if (count < 0) count = GetHeaderCtrl() ? GetHeaderCtrl()->GetItemCount() : 0;
  return (BOOL)SendMessage(LVM_GETCOLUMNORDERARRAY, (WPARAM)count, reinterpret_cast<LPARAM>(order));
}
CHeaderCtrl* CListCtrl::GetHeaderCtrl() const {
  // The cast isn't checked at run time; it relies on the control answering with its header's
  // handle.
  return static_cast<CHeaderCtrl*>(CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER))));
}

int CListCtrl::InsertItem(int index, LPCWSTR text, int image) {
  LVITEMW item{};
  item.mask = LVIF_TEXT | LVIF_IMAGE;
  item.iItem = index;
  item.pszText = const_cast<LPWSTR>(text);
  item.iImage = image;
  // Returns the row's actual index, which can differ from the one asked for in a sorted list, so
  // later calls should use the returned value.
  return InsertItem(&item);
}
int CListCtrl::InsertItem(const LVITEMW* item) { return (int)SendMessage(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(item)); }
BOOL CListCtrl::SetItemText(int index, int subItem, LPCWSTR text) {
  // This message takes the row from its first parameter and needs no mask, so only the column and
  // the text are filled in.
  LVITEMW item{};
  item.iSubItem = subItem;
  item.pszText = const_cast<LPWSTR>(text);
  return (BOOL)SendMessage(LVM_SETITEMTEXTW, (WPARAM)index, reinterpret_cast<LPARAM>(&item));
}
int CListCtrl::GetItemText(int index, int subItem, LPWSTR buffer, int size) const {
  LVITEMW item{};
  item.iSubItem = subItem;
  item.pszText = buffer;
  // The size counts the terminating null: a buffer of 10 holds at most 9 characters.
  item.cchTextMax = size;
  return (int)SendMessage(LVM_GETITEMTEXTW, (WPARAM)index, reinterpret_cast<LPARAM>(&item));
}
CString CListCtrl::GetItemText(int index, int subItem) const {
  // The control reports how much it copied, not how long the text is, so the read is handed over
  // as a callback that can be run with different buffer sizes.
  return ReadGrowingText([&](LPWSTR buffer, int size) { return GetItemText(index, subItem, buffer, size); });
}
BOOL CListCtrl::SetItem(const LVITEMW* item) { return (BOOL)SendMessage(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(item)); }
BOOL CListCtrl::GetItem(LVITEMW* item) const { return (BOOL)SendMessage(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(item)); }
BOOL CListCtrl::SetItemData(int index, DWORD_PTR data) {
  LVITEMW item{};
  item.mask = LVIF_PARAM;
  item.iItem = index;
  item.lParam = (LPARAM)data;
  return SetItem(&item);
}
DWORD_PTR CListCtrl::GetItemData(int index) const {
  LVITEMW item{};
  item.mask = LVIF_PARAM;
  item.iItem = index;
  // A failed read gives 0, the same as a row whose stored value is 0.
  return GetItem(&item) ? (DWORD_PTR)item.lParam : 0;
}
BOOL CListCtrl::SetItemState(int index, UINT state, UINT mask) {
  LVITEMW item{};
  item.state = state;
  // Only the bits in the mask change: state 0 with mask LVIS_SELECTED deselects a row and leaves
  // its focus alone. An index of -1 applies the change to all rows.
  item.stateMask = mask;
  return (BOOL)SendMessage(LVM_SETITEMSTATE, (WPARAM)index, reinterpret_cast<LPARAM>(&item));
}
UINT CListCtrl::GetItemState(int index, UINT mask) const { return (UINT)SendMessage(LVM_GETITEMSTATE, (WPARAM)index, (LPARAM)mask); }
int CListCtrl::GetItemCount() const { return (int)SendMessage(LVM_GETITEMCOUNT); }
int CListCtrl::GetSelectedCount() const { return (int)SendMessage(LVM_GETSELECTEDCOUNT); }
// The search leaves out start itself, so begin with -1 and pass each result back in until -1
// returns. With LVNI_SELECTED this walks the selected rows.
int CListCtrl::GetNextItem(int start, int flags) const { return (int)SendMessage(LVM_GETNEXTITEM, (WPARAM)start, (LPARAM)flags); }
BOOL CListCtrl::DeleteItem(int index) { return (BOOL)SendMessage(LVM_DELETEITEM, (WPARAM)index); }
BOOL CListCtrl::DeleteAllItems() { return (BOOL)SendMessage(LVM_DELETEALLITEMS); }
BOOL CListCtrl::SortItems(PFNLVCOMPARE compare, DWORD_PTR data) {
  // The comparison function receives the two rows' stored values, not their indexes, so
  // SetItemData or an equivalent must come first. The data argument is passed on as its third
  // parameter.
  return (BOOL)SendMessage(LVM_SORTITEMS, (WPARAM)data, reinterpret_cast<LPARAM>(compare));
}
void CListCtrl::SetItemCount(int count) { SendMessage(LVM_SETITEMCOUNT, (WPARAM)count); }
BOOL CListCtrl::SetItemCountEx(int count, DWORD flags) {
  // The flags matter for lists whose owner supplies the data, where they can suppress repainting
  // or scrolling when the count changes.
  return (BOOL)SendMessage(LVM_SETITEMCOUNT, (WPARAM)count, (LPARAM)flags);
}

HIMAGELIST CListCtrl::SetImageList(HIMAGELIST images, int kind) {
  // Returns the image list used before for this kind, or null if there was none.
  return reinterpret_cast<HIMAGELIST>(SendMessage(LVM_SETIMAGELIST, (WPARAM)kind, reinterpret_cast<LPARAM>(images)));
}
// The zero first parameter means no mask, so the whole set of extended styles is replaced. To add
// one, combine it with GetExtendedStyle().
DWORD CListCtrl::SetExtendedStyle(DWORD style) { return (DWORD)SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, (LPARAM)style); }
DWORD CListCtrl::GetExtendedStyle() const { return (DWORD)SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE); }
BOOL CListCtrl::EnsureVisible(int index, BOOL partialOk) { return (BOOL)SendMessage(LVM_ENSUREVISIBLE, (WPARAM)index, partialOk); }
int CListCtrl::GetTopIndex() const { return (int)SendMessage(LVM_GETTOPINDEX); }
int CListCtrl::GetCountPerPage() const { return (int)SendMessage(LVM_GETCOUNTPERPAGE); }
BOOL CListCtrl::Scroll(CSize size) { return (BOOL)SendMessage(LVM_SCROLL, (WPARAM)size.cx, (LPARAM)size.cy); }
BOOL CListCtrl::GetItemRect(int index, LPRECT rect, UINT code) const {
  if (!rect) return FALSE;
  // The field is an input here: the control reads from it which part of the row is wanted, then
  // overwrites the rectangle with the answer.
  rect->left = (LONG)code;
  return (BOOL)SendMessage(LVM_GETITEMRECT, (WPARAM)index, reinterpret_cast<LPARAM>(rect));
}
BOOL CListCtrl::GetSubItemRect(int index, int subItem, int area, CRect& rect) const {
  // As in GetItemRect, the rectangle carries the question in: the column in top and the wanted
  // area in left. Both must be set before sending.
  rect.top = subItem;
  rect.left = area;
  return (BOOL)SendMessage(LVM_GETSUBITEMRECT, (WPARAM)index, reinterpret_cast<LPARAM>(static_cast<RECT*>(&rect)));
}
int CListCtrl::HitTest(CPoint point, UINT* flags) const {
  LVHITTESTINFO info{};
  info.pt = point;
  // The row is -1 when the point hits no item; the flags then still tell where the point lies,
  // such as below the rows.
  int row = HitTest(&info);
  if (flags) *flags = info.flags;
  return row;
}
int CListCtrl::HitTest(LVHITTESTINFO* info) const { return (int)SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(info)); }
// Also fills in the column under the point, which a plain HitTest doesn't report.
int CListCtrl::SubItemHitTest(LVHITTESTINFO* info) { return (int)SendMessage(LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(info)); }
CEdit* CListCtrl::EditLabel(int index) {
  // Starts editing the label in place, for which the list needs the LVS_EDITLABELS style and the
  // focus. The edit control lasts only as long as the editing, so the pointer shouldn't be kept.
  return static_cast<CEdit*>(CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(LVM_EDITLABELW, (WPARAM)index))));
}
CEdit* CListCtrl::GetEditControl() const {
  return static_cast<CEdit*>(CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(LVM_GETEDITCONTROL))));
}

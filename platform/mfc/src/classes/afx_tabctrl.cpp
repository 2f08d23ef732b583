// CTabCtrl: the tab control through its messages.
#include "afxcmn.h"

// Wraps the system tab control: apart from Create, a call packs its arguments into a TCM message
// and casts the reply back. The InsertItem forms that take text fill a TCITEMW and end in the form
// that sends it. No tab state is kept here, so indexes and counts come from the control itself.
IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

BOOL CTabCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(WC_TABCONTROLW, nullptr, style, rect, parent, id);
}

LONG CTabCtrl::InsertItem(int index, TCITEMW* item) {
  return (LONG)SendMessage(TCM_INSERTITEMW, (WPARAM)index, reinterpret_cast<LPARAM>(item));
}

LONG CTabCtrl::InsertItem(int index, LPCWSTR text) { return InsertItem(TCIF_TEXT, index, text, 0, 0); }

LONG CTabCtrl::InsertItem(UINT mask, int index, LPCWSTR text, int image, LPARAM param) {
  TCITEMW item{};
  item.mask = mask;
  // The cast only fits the structure's non-const field; on insertion the control copies the text
  // and does not write to it.
  item.pszText = const_cast<LPWSTR>(text);
  item.iImage = image;
  item.lParam = param;
  return InsertItem(index, &item);
}

BOOL CTabCtrl::SetItem(int index, TCITEMW* item) {
  return (BOOL)SendMessage(TCM_SETITEMW, (WPARAM)index, reinterpret_cast<LPARAM>(item));
}

BOOL CTabCtrl::GetItem(int index, TCITEMW* item) const {
  return (BOOL)SendMessage(TCM_GETITEMW, (WPARAM)index, reinterpret_cast<LPARAM>(item));
}

LPARAM CTabCtrl::GetItemData(int index) const {
  TCITEMW item{};
  item.mask = TCIF_PARAM;
  // A failed read and a stored 0 both give 0, so use GetItem where the difference matters.
  return GetItem(index, &item) ? item.lParam : 0;
}

BOOL CTabCtrl::DeleteItem(int index) { return (BOOL)SendMessage(TCM_DELETEITEM, (WPARAM)index); }
BOOL CTabCtrl::DeleteAllItems() { return (BOOL)SendMessage(TCM_DELETEALLITEMS); }
int CTabCtrl::GetItemCount() const { return (int)SendMessage(TCM_GETITEMCOUNT); }
BOOL CTabCtrl::GetItemRect(int index, LPRECT rect) const {
  return (BOOL)SendMessage(TCM_GETITEMRECT, (WPARAM)index, reinterpret_cast<LPARAM>(rect));
}
int CTabCtrl::GetCurSel() const { return (int)SendMessage(TCM_GETCURSEL); }
int CTabCtrl::SetCurSel(int index) { return (int)SendMessage(TCM_SETCURSEL, (WPARAM)index); }
int CTabCtrl::HitTest(TCHITTESTINFO* hit) const { return (int)SendMessage(TCM_HITTEST, 0, reinterpret_cast<LPARAM>(hit)); }
// FALSE shrinks a window rectangle to the page area inside the tabs; TRUE grows a page area to the
// window it needs.
void CTabCtrl::AdjustRect(BOOL larger, LPRECT rect) { SendMessage(TCM_ADJUSTRECT, (WPARAM)larger, reinterpret_cast<LPARAM>(rect)); }

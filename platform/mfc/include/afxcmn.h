// Common-control classes of the core: the progress bar. List, tree, tab and the other
// common controls join this header as they are built.
#pragma once
#include "afxwin.h"

class CProgressCtrl : public CWnd {
  DECLARE_DYNAMIC(CProgressCtrl)

 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  void SetRange(short lower, short upper);
  void SetRange32(int lower, int upper);
  void GetRange(int& lower, int& upper) const;
  int GetPos() const;
  int SetPos(int pos);
  int OffsetPos(int delta);
  int SetStep(int step);
  int StepIt();
};

// Header control of a list view: its items' rectangles and count.
class CHeaderCtrl : public CWnd {
  DECLARE_DYNAMIC(CHeaderCtrl)

 public:
  int GetItemCount() const;
  BOOL GetItemRect(int index, LPRECT rect) const;
  BOOL GetItem(int index, HDITEMW* item) const;
};

// Report-mode list view.
class CListCtrl : public CWnd {
  DECLARE_DYNAMIC(CListCtrl)

 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // Columns: insertion, widths (LVSCW_AUTOSIZE fits the texts, LVSCW_AUTOSIZE_USEHEADER the
  // texts and the title) and order.
  int InsertColumn(int column, LPCWSTR heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
  BOOL DeleteColumn(int column);
  int GetColumnWidth(int column) const;
  BOOL SetColumnWidth(int column, int width);
  BOOL SetColumnOrderArray(int count, LPINT order);
  BOOL GetColumnOrderArray(LPINT order, int count = -1) const;
  CHeaderCtrl* GetHeaderCtrl() const;

  // Rows: text (or LPSTR_TEXTCALLBACK), image (or I_IMAGECALLBACK), data, states.
  int InsertItem(int index, LPCWSTR text, int image = 0);
  int InsertItem(const LVITEMW* item);
  BOOL SetItemText(int index, int subItem, LPCWSTR text);
  CString GetItemText(int index, int subItem) const;
  int GetItemText(int index, int subItem, LPWSTR buffer, int size) const;
  BOOL SetItem(const LVITEMW* item);
  BOOL GetItem(LVITEMW* item) const;
  BOOL SetItemData(int index, DWORD_PTR data);
  DWORD_PTR GetItemData(int index) const;
  BOOL SetItemState(int index, UINT state, UINT mask);
  UINT GetItemState(int index, UINT mask) const;
  int GetItemCount() const;
  int GetSelectedCount() const;
  int GetNextItem(int start, int flags) const;
  BOOL DeleteItem(int index);
  BOOL DeleteAllItems();
  BOOL SortItems(PFNLVCOMPARE compare, DWORD_PTR data);
  // Owner-data lists (LVS_OWNERDATA): the number of rows, each asked for when shown.
  void SetItemCount(int count);
  BOOL SetItemCountEx(int count, DWORD flags = LVSICF_NOINVALIDATEALL);

  // View: image lists, extended styles, scrolling and hit tests.
  HIMAGELIST SetImageList(HIMAGELIST images, int kind);
  DWORD SetExtendedStyle(DWORD style);
  DWORD GetExtendedStyle() const;
  BOOL EnsureVisible(int index, BOOL partialOk);
  int GetTopIndex() const;
  int GetCountPerPage() const;
  BOOL Scroll(CSize size);
  BOOL GetItemRect(int index, LPRECT rect, UINT code) const;
  BOOL GetSubItemRect(int index, int subItem, int area, CRect& rect) const;
  int HitTest(CPoint point, UINT* flags = nullptr) const;
  int HitTest(LVHITTESTINFO* info) const;
  int SubItemHitTest(LVHITTESTINFO* info);

  // In-place editing of a row's label: opens it (null when the owner refuses), the edit
  // open now (null when none).
  CEdit* EditLabel(int index);
  CEdit* GetEditControl() const;
};

// Tree view.
class CTreeCtrl : public CWnd {
  DECLARE_DYNAMIC(CTreeCtrl)

 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // Items.
  HTREEITEM InsertItem(const TVINSERTSTRUCTW* insert);
  HTREEITEM InsertItem(LPCWSTR text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
  HTREEITEM InsertItem(LPCWSTR text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
  BOOL DeleteItem(HTREEITEM item);
  BOOL DeleteAllItems();
  BOOL GetItem(TVITEMW* item) const;
  BOOL SetItem(TVITEMW* item);
  CString GetItemText(HTREEITEM item) const;
  BOOL SetItemText(HTREEITEM item, LPCWSTR text);
  DWORD_PTR GetItemData(HTREEITEM item) const;
  BOOL SetItemData(HTREEITEM item, DWORD_PTR data);
  UINT GetItemState(HTREEITEM item, UINT mask) const;
  BOOL SetItemState(HTREEITEM item, UINT state, UINT mask);
  BOOL GetCheck(HTREEITEM item) const;
  BOOL SetCheck(HTREEITEM item, BOOL check = TRUE);
  UINT GetCount() const;

  // Navigation, expansion, selection and view.
  HTREEITEM GetNextItem(HTREEITEM item, UINT code) const;
  HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
  HTREEITEM GetChildItem(HTREEITEM item) const { return GetNextItem(item, TVGN_CHILD); }
  HTREEITEM GetNextSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXT); }
  HTREEITEM GetParentItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PARENT); }
  HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
  BOOL ItemHasChildren(HTREEITEM item) const;
  BOOL Expand(HTREEITEM item, UINT code);
  BOOL SelectItem(HTREEITEM item);
  BOOL Select(HTREEITEM item, UINT code);
  BOOL EnsureVisible(HTREEITEM item);
  BOOL SortChildren(HTREEITEM item);
  BOOL SortChildrenCB(LPTVSORTCB sort);
  HTREEITEM HitTest(CPoint point, UINT* flags = nullptr) const;
  BOOL GetItemRect(HTREEITEM item, LPRECT rect, BOOL textOnly) const;
  HIMAGELIST SetImageList(HIMAGELIST images, int kind);
};

// Tab control: tabs whose item data is usually the page window shown for them.
class CTabCtrl : public CWnd {
  DECLARE_DYNAMIC(CTabCtrl)

 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  LONG InsertItem(int index, LPCWSTR text);
  LONG InsertItem(int index, TCITEMW* item);
  LONG InsertItem(UINT mask, int index, LPCWSTR text, int image, LPARAM param);
  BOOL SetItem(int index, TCITEMW* item);
  BOOL GetItem(int index, TCITEMW* item) const;
  // The item data (TCIF_PARAM) of a tab; 0 when there is no such tab.
  LPARAM GetItemData(int index) const;
  BOOL DeleteItem(int index);
  BOOL DeleteAllItems();
  int GetItemCount() const;
  BOOL GetItemRect(int index, LPRECT rect) const;
  int GetCurSel() const;
  // Selects a tab without notifying the owner; answers the previous one (-1: none).
  int SetCurSel(int index);
  int HitTest(TCHITTESTINFO* hit) const;
  // The display area of a control rectangle (larger = FALSE), or the reverse.
  void AdjustRect(BOOL larger, LPRECT rect);
};

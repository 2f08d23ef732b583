/*
 * Lets the user edit column 1 of a report list through a combo box laid over the cell. A click on
 * a row leads to EditConfiguration, which scrolls the cell into view, then creates, fills and
 * focuses the box. The box reports its end as an end-of-label-edit notification in the list's
 * name; reflected back by the parent, it reaches OnEndLabelEdit, which stores the text and tells
 * the parent of the change.
 */
#include "nolva/dialogs/CNOLVAListCtrlEx.h"

#include <algorithm>

#include "core/string/WideText.h"
#include "nolva/dialogs/COpenDlgComboBox.h"
#include "nolva/dialogs/NolvaDialogIds.h"

namespace {

// The edited column, the narrowest width that is still edited, and the combo box's place
// within the cell (pixels) and its drop-down height in rows.
constexpr int EDITED_COLUMN = 1;
constexpr int MIN_EDITED_WIDTH = 4;
constexpr int COMBO_LEFT_INSET = 4;
constexpr int COMBO_RIGHT_INSET = 3;
constexpr int COMBO_DROP_ROWS = 10;

}  // namespace

BEGIN_MESSAGE_MAP(CNOLVAListCtrlEx, CListCtrl)
  ON_WM_LBUTTONDOWN()
  ON_NOTIFY_REFLECT(LVN_ENDLABELEDITW, &CNOLVAListCtrlEx::OnEndLabelEdit)
END_MESSAGE_MAP()

LRESULT CNOLVAListCtrlEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Scrolling takes the focus first, which ends an open edit.
  if ((message == WM_HSCROLL || message == WM_VSCROLL) && GetFocus() != this) SetFocus();
  return CListCtrl::WindowProc(message, wParam, lParam);
}

void CNOLVAListCtrlEx::OnLButtonDown(UINT flags, CPoint point) {
  CListCtrl::OnLButtonDown(flags, point);
  LVHITTESTINFO hit{};
  hit.pt = point;
  const int row = HitTest(&hit);
  if (row < 0 || !(hit.flags & LVHT_ONITEM)) return;
  EnsureVisible(row, FALSE);
  CHeaderCtrl* header = GetHeaderCtrl();
  // Column 1 exists only with at least two columns, and a width of 4 or less counts as too narrow
  // to edit: 5 opens the box, 4 does not.
  if (header && header->GetItemCount() > 1 && GetColumnWidth(EDITED_COLUMN) > MIN_EDITED_WIDTH) EditConfiguration(row);
}

void CNOLVAListCtrlEx::EditConfiguration(int row) {
  CRect client, first, cell;
  GetClientRect(&client);
  GetSubItemRect(row, EDITED_COLUMN, LVIR_BOUNDS, cell);
  // If the cell starts outside the client area, the list scrolls by the distance to its left edge.
  // With client.left 0 and cell.left 500, it scrolls by 500. The rectangle must then be read
  // again, as the old one predates the scroll.
  if (cell.left < client.left || cell.left > client.right) {
    Scroll(CSize(cell.left - client.left, 0));
    GetSubItemRect(row, EDITED_COLUMN, LVIR_BOUNDS, cell);
  }
  // For subitem 0 the bounds would span the whole row, so the label rectangle is used to find
  // where the first column ends.
  GetSubItemRect(row, 0, LVIR_LABEL, first);
  const int left = first.right + COMBO_LEFT_INSET;
  const int right = std::min<int>(cell.right - COMBO_RIGHT_INSET, client.right);
  // A combo box's height at creation includes its dropped list: a cell at top 40 and 18 high gives
  // a bottom of 220.
  const CRect place(left, cell.top, right, cell.top + cell.Height() * COMBO_DROP_ROWS);
  // Allocated on the heap because the box deletes itself once its window is gone.
  auto* combo = new COpenDlgComboBox(row, EDITED_COLUMN);
  if (!combo->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | CBS_DROPDOWNLIST, place, this,
                     IDC_NOLVA_CLIENT_EDIT_COMBO)) {
    delete combo;
    return;
  }
  combo->SetFont(GetFont());
  combo->Fill(FromWideString(GetItemText(row, EDITED_COLUMN).GetString()));
  // Focus comes last, after the box is filled: losing it is what ends the edit.
  combo->SetFocus();
}

void CNOLVAListCtrlEx::OnEndLabelEdit(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
  // A null text means the edit was cancelled: the row stays as it is and the parent is not told.
  if (!info->item.pszText) return;
  SetItemText(info->item.iItem, info->item.iSubItem, info->item.pszText);
  NMLISTVIEW changed{};
  changed.hdr.hwndFrom = GetSafeHwnd();
  changed.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
  changed.hdr.code = LVN_ITEMCHANGED;
  changed.iItem = info->item.iItem;
  changed.iSubItem = info->item.iSubItem;
  changed.uChanged = LVIF_TEXT;
  GetParent()->SendMessage(WM_NOTIFY, changed.hdr.idFrom, reinterpret_cast<LPARAM>(&changed));
}

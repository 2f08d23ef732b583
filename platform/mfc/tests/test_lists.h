// Report lists for the control tests: three columns 150 pixels wide (wider together than
// the list, so it scrolls sideways) and rows of text.
#pragma once
#include "commctrl.h"

inline HWND MakeReportList(HWND parent, int rows, int width = 200, int height = 120) {
  HWND list = CreateWindowW(WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, width, height, parent, nullptr, nullptr, nullptr);
  for (int column = 0; column < 3; ++column) {
    LVCOLUMNW c{};
    c.mask = LVCF_TEXT | LVCF_WIDTH;
    c.cx = 150;
    c.pszText = const_cast<LPWSTR>(u"Column");
    SendMessage(list, LVM_INSERTCOLUMNW, column, reinterpret_cast<LPARAM>(&c));
  }
  for (int row = 0; row < rows; ++row) {
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.pszText = const_cast<LPWSTR>(u"row");
    SendMessage(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }
  return list;
}

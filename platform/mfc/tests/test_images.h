// Image lists for the control tests: one cell per colour, each a square of its colour
// inset by a pixel on the mask colour, so a test can tell which cell a control drew.
#pragma once
#include <vector>

#include "imagelist.h"
#include "userdraw.h"

inline HIMAGELIST MakeColourCells(int cx, int cy, const std::vector<COLORREF>& colours, COLORREF mask) {
  HIMAGELIST list = ImageList_Create(cx, cy, ILC_COLOR32 | ILC_MASK, (int)colours.size(), 1);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP strip = CreateCompatibleBitmap(screen, cx * (int)colours.size(), cy);
  HGDIOBJ old = SelectObject(dc, strip);
  for (int i = 0; i < (int)colours.size(); ++i) {
    RECT all{i * cx, 0, i * cx + cx, cy};
    RECT box{i * cx + 1, 1, i * cx + cx - 1, cy - 1};
    HBRUSH back = CreateSolidBrush(mask);
    HBRUSH fill = CreateSolidBrush(colours[(size_t)i]);
    FillRect(dc, &all, back);
    FillRect(dc, &box, fill);
    DeleteObject(back);
    DeleteObject(fill);
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  ImageList_AddMasked(list, strip, mask);
  DeleteObject(strip);
  return list;
}

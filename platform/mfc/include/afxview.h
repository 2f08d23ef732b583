// Views without a document: child windows that draw in OnDraw, and the scroll view, which
// scrolls a drawing of a set size (MM_TEXT) with its scroll bars, keys of the bars and the
// wheel, moving the device origin by its scroll position.
#pragma once
#include "afxwin.h"

class CView : public CWnd {
  DECLARE_DYNAMIC(CView)

 public:
  // Draws the view; the device context is prepared by OnPrepareDC.
  virtual void OnDraw(CDC* dc) = 0;
  virtual void OnPrepareDC(CDC* dc);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CScrollView : public CView {
  DECLARE_DYNAMIC(CScrollView)

 public:
  // With sizeDefault, a page is a tenth of the total and a line a tenth of a page.
  static const SIZE sizeDefault;
  void SetScrollSizes(int mapMode, SIZE total, const SIZE& page = sizeDefault, const SIZE& line = sizeDefault);
  CSize GetTotalSize() const { return m_totalDev; }
  CPoint GetScrollPosition() const;
  // Scrolls so that the point of the drawing is at the top left (kept within the range).
  void ScrollToPosition(POINT pt);

  void OnPrepareDC(CDC* dc) override;
  // A scroll bar's code: the low byte for the horizontal bar, the high byte for the
  // vertical one (0xFF: none). FALSE when the view did not move.
  virtual BOOL OnScroll(UINT scrollCode, UINT pos, BOOL doScroll = TRUE);
  virtual BOOL OnScrollBy(CSize size, BOOL doScroll = TRUE);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // The bars' ranges and pages from the total and the client size.
  void UpdateBars();
  CSize ScrollLimit() const;
  int m_nMapMode = 0;
  CSize m_totalDev{0, 0};
  CSize m_pageDev{0, 0};
  CSize m_lineDev{0, 0};
};

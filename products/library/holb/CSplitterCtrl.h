// CSplitterCtrl: a bar between two parts of a window that the user drags with the mouse.
// While dragging, the pointer stays inside a bounding frame and an inverted rectangle
// follows it; the drag ends on button release, right release or Escape (which applies the
// move too), and the parent hears how far the bar moved.
#pragma once
#include "afxwin.h"

// The message the parent receives: wParam the distance moved up (or left), lParam the
// bar's control id.
constexpr UINT SPLITTER_MOVED = 0x7E8;

// The split cursors (resources of the module).
enum : UINT { SPLITTER_CURSOR_VERTICAL = 15490, SPLITTER_CURSOR_HORIZONTAL = 15491 };

class CSplitterCtrl : public CWnd {
 public:
  // A horizontal bar (moves up and down) unless `vertical`.
  BOOL CreateBar(CWnd* parent, const RECT& rect, UINT id, bool vertical = false);
  // The frame the pointer is held inside while dragging.
  void SetBound(CWnd* frame) { m_bound = frame; }

 protected:
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnRButtonUp(UINT flags, CPoint point);
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg UINT OnGetDlgCode();
  DECLARE_MESSAGE_MAP()

 private:
  // Along the bar's axis of movement.
  int Along(CPoint point) const { return m_vertical ? point.x : point.y; }
  void InvertTracker();
  void EndDrag();

  CWnd* m_bound = nullptr;
  bool m_vertical = false;
  bool m_tracking = false;
  HCURSOR m_cursor = nullptr;
  CRect m_tracker;  // in the parent's client area
  int m_start = 0;
  int m_grab = 0;
};

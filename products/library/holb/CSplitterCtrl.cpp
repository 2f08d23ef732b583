// The splitter bar: capture and cursor clipping while dragging, the tracking rectangle
// inverted on the parent's window DC, and the move reported to the parent.
#include "holb/CSplitterCtrl.h"

#include "wingdi.h"

namespace {

// The pointer stays this far inside the bounding frame beyond the bar's own thickness,
// and this far inside at the sides.
constexpr int BOUND_MARGIN = 3;
constexpr int BOUND_SIDE_MARGIN = 1;

}  // namespace

BEGIN_MESSAGE_MAP(CSplitterCtrl, CWnd)
  ON_WM_SETCURSOR()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_RBUTTONUP()
  ON_WM_KEYDOWN()
  ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

BOOL CSplitterCtrl::CreateBar(CWnd* parent, const RECT& rect, UINT id, bool vertical) {
  m_vertical = vertical;
  m_cursor = LoadCursorW(AfxGetResourceHandle(),
                         MAKEINTRESOURCEW(vertical ? SPLITTER_CURSOR_VERTICAL : SPLITTER_CURSOR_HORIZONTAL));
  return Create(u"KorvaneSplitter", nullptr, WS_CHILD | WS_VISIBLE, rect, parent, id);
}

BOOL CSplitterCtrl::OnSetCursor(CWnd*, UINT, UINT) {
  ::SetCursor(m_cursor);
  return TRUE;
}

void CSplitterCtrl::OnLButtonDown(UINT, CPoint point) {
  ::SetCapture(m_hWnd);
  SetFocus();
  GetWindowRect(&m_tracker);
  if (m_bound) {
    CRect frame;
    m_bound->GetWindowRect(&frame);
    const int thickness = m_vertical ? m_tracker.Width() : m_tracker.Height();
    CRect clip = m_vertical ? CRect(frame.left + thickness + BOUND_MARGIN, frame.top + BOUND_SIDE_MARGIN,
                                    frame.right - thickness - BOUND_MARGIN, frame.bottom - BOUND_SIDE_MARGIN)
                            : CRect(frame.left + BOUND_SIDE_MARGIN, frame.top + thickness + BOUND_MARGIN,
                                    frame.right - BOUND_SIDE_MARGIN, frame.bottom - thickness - BOUND_MARGIN);
    ::ClipCursor(&clip);
  }
  GetParent()->ScreenToClient(&m_tracker);
  m_start = m_vertical ? m_tracker.left : m_tracker.top;
  m_grab = Along(point);
  m_tracking = true;
  InvertTracker();
}

void CSplitterCtrl::OnMouseMove(UINT, CPoint point) {
  if (!m_tracking) return;
  InvertTracker();
  if (m_vertical)
    m_tracker.MoveToX(m_start + point.x - m_grab);
  else
    m_tracker.MoveToY(m_start + point.y - m_grab);
  InvertTracker();
}

void CSplitterCtrl::OnLButtonUp(UINT, CPoint) { EndDrag(); }

void CSplitterCtrl::OnRButtonUp(UINT, CPoint) { EndDrag(); }

// Escape ends the drag where the bar is; it does not put it back.
void CSplitterCtrl::OnKeyDown(UINT key, UINT, UINT) {
  if (key == VK_ESCAPE) EndDrag();
}

UINT CSplitterCtrl::OnGetDlgCode() { return m_tracking ? DLGC_WANTALLKEYS : 0; }

void CSplitterCtrl::InvertTracker() {
  CWindowDC dc(GetParent());
  dc.PatBlt(m_tracker.left, m_tracker.top, m_tracker.Width(), m_tracker.Height(), DSTINVERT);
}

void CSplitterCtrl::EndDrag() {
  if (!m_tracking) return;
  m_tracking = false;
  InvertTracker();
  ReleaseCapture();
  ::ClipCursor(nullptr);
  const int moved = m_start - (m_vertical ? m_tracker.left : m_tracker.top);
  if (moved == 0) return;
  MoveWindow(&m_tracker);
  GetParent()->SendMessage(SPLITTER_MOVED, static_cast<WPARAM>(moved), static_cast<LPARAM>(GetDlgCtrlID()));
}

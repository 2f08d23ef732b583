// Dragging the selection from one pane onto another: the press that starts it, the moves
// that ask the window under the cursor, hovering, and the release that posts the drop.
#include <cstdint>

#include "holb/AHolbrineTree.h"
#include "holb/HolbPaneOwner.h"

void AHolbrineTree::ToggleCaretNode() {
  const int caret = CaretEntry();
  // The preview is updated before the base class toggles the node.
  if (caret >= 0) ShowInPreview(DataOf(NodeAt(caret)));
  ADesignerTree::ToggleCaretNode();
}

// The base class handles the press first, so the selection tested below is the one after the
// click. A drag begins at the press itself, with no minimum distance.
void AHolbrineTree::OnLButtonDown(UINT flags, CPoint point) {
  ADesignerTree::OnLButtonDown(flags, point);
  const int index = ItemFromPoint(point.x, point.y);
  AUINode* data = index >= 0 ? DataOf(NodeAt(index)) : nullptr;
  if (!data) return;
  ShowInPreview(data);
  if (!m_dragAllowed || !(data->IsGroupObject() || data->GetElement())) return;
  const bool anySelected = NextNode(TVI_ROOT, ATREE_NEXT_SELECTED) != nullptr;
  // An action pressed while nothing is selected is only pending: OnLButtonUp ends such a drag
  // without a drop.
  m_pendingActionPress = m_moveActions && !anySelected && data->IsAction();
  m_selectionCursor = anySelected;
  m_dragging = true;
  // The pane starts as the window already entered, so the first move inside it sends no enter
  // message.
  m_dragWindow = this;
  ::SetCapture(m_hWnd);
}

// SendMessage returns only after the window has answered, so the local can carry the reply. A
// window that ignores the message leaves it 0, which refuses the drop.
bool AHolbrineTree::AskDrop(CWnd* window, CPoint screenPoint) {
  CPoint client = screenPoint;
  window->ScreenToClient(&client);
  int32_t accept = 0;
  window->SendMessage(HOLB_DRAG_OVER, MAKEWPARAM(client.x, client.y), reinterpret_cast<LPARAM>(&accept));
  return accept != 0;
}

// Windows reports a hover once per request, so OnMouseMove asks again on each accepted move.
void AHolbrineTree::TrackHover(bool track) {
  TRACKMOUSEEVENT event{sizeof event, TME_HOVER | (track ? 0u : TME_CANCEL), m_hWnd, HOVER_DEFAULT};
  TrackMouseEvent(&event);
}

void AHolbrineTree::OnMouseMove(UINT flags, CPoint point) {
  ADesignerTree::OnMouseMove(flags, point);
  if (!m_dragging) return;
  CPoint screen = point;
  ClientToScreen(&screen);
  CWnd* window = CWnd::FromHandle(::WindowFromPoint(screen));
  if (window != m_dragWindow) {
    // The old window hears of the leave before the new one hears of the enter.
    if (m_dragWindow) m_dragWindow->SendMessage(HOLB_DRAG_LEAVE);
    if (window) window->SendMessage(HOLB_DRAG_ENTER);
    m_dragWindow = window;
  }
  if (window && AskDrop(window, screen)) {
    ::SetCursor(m_selectionCursor ? m_cursorSelection : m_cursorSingle);
    TrackHover(true);
    return;
  }
  ::SetCursor(m_cursorRefused);
  // Forgetting a refusing window keeps hovers from being passed to it, and the next move over it
  // enters it anew.
  m_dragWindow = nullptr;
  if (window) TrackHover(false);
}

// The dragging pane tracks the hover itself and hands it to the window under the cursor; over its
// own area it does nothing.
LRESULT AHolbrineTree::OnMouseHover(WPARAM wParam, LPARAM lParam) {
  if (m_dragging && m_dragWindow && m_dragWindow != this) {
    // The point goes over in the client co-ordinates of the window under the cursor.
    CPoint point(static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam)));
    ClientToScreen(&point);
    m_dragWindow->ScreenToClient(&point);
    m_dragWindow->SendMessage(WM_MOUSEHOVER, wParam, MAKELPARAM(point.x, point.y));
  }
  return 0;
}

void AHolbrineTree::OnLButtonUp(UINT flags, CPoint point) {
  ADesignerTree::OnLButtonUp(flags, point);
  if (!m_dragging) return;
  // Read before EndDrag, which resets it.
  const bool pending = m_pendingActionPress;
  EndDrag();
  if (pending) return;
  CPoint screen = point;
  ClientToScreen(&screen);
  CWnd* window = CWnd::FromHandle(::WindowFromPoint(screen));
  // The window is asked again for the exact point of release.
  if (!window || !AskDrop(window, screen) || !m_owner) return;
  // The panes must be set before the command arrives. It is posted, not sent, so this handler
  // returns before the copy starts.
  m_owner->SetDrop(this, window);
  if (CWnd* ownerWindow = m_owner->GetOwnerWindow())
    ownerWindow->PostMessage(WM_COMMAND, HOLB_COMMAND_DROP, 0);
}

void AHolbrineTree::CancelDrag() {
  if (!m_dragging) return;
  POINT cursor{};
  ::GetCursorPos(&cursor);
  CWnd* window = CWnd::FromHandle(::WindowFromPoint(cursor));
  if (window && window == m_dragWindow) window->SendMessage(HOLB_DRAG_LEAVE);
  EndDrag();
}

void AHolbrineTree::EndDrag() {
  // A capture that another window has taken meanwhile is left alone.
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  m_dragging = false;
  m_pendingActionPress = false;
  m_dragWindow = nullptr;
}

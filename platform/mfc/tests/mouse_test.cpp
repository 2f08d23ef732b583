// The mouse services as a drag between windows and hovering use them: a drag from a list
// row holds the capture until the button is released, the drop target under the pointer
// gets the drag messages with its client point and an accept flag, and hover tracking
// sends one WM_MOUSEHOVER unless it was cancelled; scroll bars and the wheel reach the
// owner as WM_VSCROLL.
#include <gtest/gtest.h>

#include "afxcmn.h"
#include "afxdriver.h"

namespace {

// The drag messages of the suite's panes: over (wParam: client point, y in the high
// word; lParam: address of a 32-bit accept flag), enter and leave.
constexpr UINT kDragOver = 0x8063;
constexpr UINT kDragEnter = 0x8064;
constexpr UINT kDragLeave = 0x8065;
constexpr UINT kListId = 100;

// A list that drags its rows: the capture keeps the mouse while the button is down.
class CDragList : public CListCtrl {
 public:
  bool m_accepted = false;
  bool m_captureDuringDrag = false;

 protected:
  void OnLButtonDown(UINT flags, CPoint point) {
    Default();
    m_pressed = HitTest(point) >= 0;
  }
  void OnMouseMove(UINT flags, CPoint point) {
    if (!m_pressed || !(flags & MK_LBUTTON)) return;
    if (!m_dragging) {
      m_dragging = true;
      SetCapture(m_hWnd);
    }
    m_captureDuringDrag = GetCapture() == m_hWnd;
    POINT screen = point;
    ::ClientToScreen(m_hWnd, &screen);
    HWND target = WindowFromPoint(screen);
    if (target == m_hWnd) target = nullptr;
    if (target != m_target) {
      if (m_target) ::SendMessage(m_target, kDragLeave, 0, 0);
      if (target) ::SendMessage(target, kDragEnter, 0, 0);
      m_target = target;
    }
    if (!target) return;
    POINT client = screen;
    ::ScreenToClient(target, &client);
    int32_t accept = 0;
    ::SendMessage(target, kDragOver, MAKELONG(client.x, client.y), reinterpret_cast<LPARAM>(&accept));
    m_accepted = accept != 0;
  }
  void OnLButtonUp(UINT, CPoint) {
    if (m_dragging) ReleaseCapture();
    if (m_target) ::SendMessage(m_target, kDragLeave, 0, 0);
    m_pressed = m_dragging = false;
    m_target = nullptr;
  }

  bool m_pressed = false;
  bool m_dragging = false;
  HWND m_target = nullptr;
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDragList, CListCtrl)
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

// A drop target: records the drag messages and accepts; counts hover messages.
class CDropTarget : public CWnd {
 public:
  std::vector<UINT> m_messages;
  std::vector<POINT> m_overPoints;
  int m_hovers = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kDragOver || message == kDragEnter || message == kDragLeave) {
      m_messages.push_back(message);
      if (message == kDragOver) {
        m_overPoints.push_back(POINT{(short)LOWORD(wParam), (short)HIWORD(wParam)});
        *reinterpret_cast<int32_t*>(lParam) = 1;
      }
      return 0;
    }
    if (message == WM_MOUSEHOVER) ++m_hovers;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class MouseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_source.CreateEx(0, u"DragSource", u"Source", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 150), nullptr, 0));
    ASSERT_TRUE(m_list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 150), &m_source, kListId));
    m_list.InsertColumn(0, u"Element", LVCFMT_LEFT, 200);
    m_list.InsertItem(0, u"Main form");
    m_list.InsertItem(1, u"Side form");
    ASSERT_TRUE(m_target.CreateEx(0, u"DropTarget", u"Target", WS_POPUP | WS_VISIBLE, CRect(400, 0, 600, 150), nullptr, 0));
  }
  void TearDown() override {
    m_target.DestroyWindow();
    m_source.DestroyWindow();
  }

  CScriptedDriver m_driver;
  CWnd m_source;
  CDragList m_list;
  CDropTarget m_target;
};

TEST_F(MouseTest, ADragHoldsTheCaptureAndReachesTheDropTargetUnderThePointer) {
  CDialogHandle source(m_source.GetSafeHwnd());
  RECT row{LVIR_BOUNDS, 0, 0, 0};
  ASSERT_TRUE(m_list.GetItemRect(1, &row, LVIR_BOUNDS));
  ASSERT_TRUE(source.Drag(m_list.GetSafeHwnd(), POINT{20, (row.top + row.bottom) / 2}, m_target.GetSafeHwnd(), POINT{50, 60}));
  EXPECT_TRUE(m_list.m_captureDuringDrag);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_TRUE(m_list.m_accepted);
  ASSERT_GE(m_target.m_messages.size(), 3u);
  EXPECT_EQ(m_target.m_messages.front(), kDragEnter);
  EXPECT_EQ(m_target.m_messages[1], kDragOver);
  EXPECT_EQ(m_target.m_messages.back(), kDragLeave);
  ASSERT_FALSE(m_target.m_overPoints.empty());
  EXPECT_EQ(m_target.m_overPoints.back().x, 50);
  EXPECT_EQ(m_target.m_overPoints.back().y, 60);
  EXPECT_EQ(m_driver.Finish(), "");
}

TEST_F(MouseTest, HoverTrackingSendsOneHoverUnlessCancelled) {
  CDialogHandle target(m_target.GetSafeHwnd());
  TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_HOVER, m_target.GetSafeHwnd(), 50};
  ASSERT_TRUE(TrackMouseEvent(&track));
  target.Hover(m_target.GetSafeHwnd(), POINT{10, 10}, 250);
  EXPECT_EQ(m_target.m_hovers, 1);
  target.Hover(m_target.GetSafeHwnd(), POINT{12, 10}, 150);
  EXPECT_EQ(m_target.m_hovers, 1);  // one message per request

  ASSERT_TRUE(TrackMouseEvent(&track));
  track.dwFlags = TME_HOVER | TME_CANCEL;
  ASSERT_TRUE(TrackMouseEvent(&track));
  target.Hover(m_target.GetSafeHwnd(), POINT{14, 10}, 150);
  EXPECT_EQ(m_target.m_hovers, 1);
}

TEST_F(MouseTest, ClippingKeepsThePointerInsideItsRectangle) {
  RECT clip{0, 0, 100, 100};
  ASSERT_TRUE(ClipCursor(&clip));
  CDialogHandle target(m_target.GetSafeHwnd());
  target.MoveMouse(m_target.GetSafeHwnd(), POINT{50, 50});  // screen 450,50: outside
  POINT at{};
  GetCursorPos(&at);
  EXPECT_EQ(at.x, 99);
  EXPECT_EQ(at.y, 50);
  ASSERT_TRUE(ClipCursor(nullptr));
  target.MoveMouse(m_target.GetSafeHwnd(), POINT{50, 50});
  GetCursorPos(&at);
  EXPECT_EQ(at.x, 450);
}

// A pane with a vertical scroll bar that moves its position as the messages say.
class CScrollPane : public CWnd {
 public:
  std::vector<UINT> m_codes;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_VSCROLL) return CWnd::WindowProc(message, wParam, lParam);
    UINT code = LOWORD(wParam);
    m_codes.push_back(code);
    int pos = GetScrollPos(m_hWnd, SB_VERT);
    if (code == SB_LINEDOWN) ++pos;
    if (code == SB_LINEUP) --pos;
    if (code == SB_THUMBPOSITION) pos = (short)HIWORD(wParam);
    SetScrollPos(m_hWnd, SB_VERT, pos, TRUE);
    return 0;
  }
};

TEST(ScrollBarTest, BarUseAndWheelTurnsReachTheOwnerAsVerticalScrolls) {
  CScrollPane pane;
  ASSERT_TRUE(pane.CreateEx(0, u"ScrollPane", u"", WS_POPUP | WS_VISIBLE | WS_VSCROLL, CRect(0, 0, 100, 100), nullptr, 0));
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 49, 10, 0, 0};
  SetScrollInfo(pane.GetSafeHwnd(), SB_VERT, &info, TRUE);
  CDialogHandle handle(pane.GetSafeHwnd());

  ASSERT_TRUE(handle.UseScrollBar(pane.GetSafeHwnd(), SB_VERT, SB_LINEDOWN));
  EXPECT_EQ(pane.m_codes, (std::vector<UINT>{SB_LINEDOWN, SB_ENDSCROLL}));
  EXPECT_EQ(GetScrollPos(pane.GetSafeHwnd(), SB_VERT), 1);
  // The thumb stops at the range less the page.
  ASSERT_TRUE(handle.UseScrollBar(pane.GetSafeHwnd(), SB_VERT, SB_THUMBPOSITION, 90));
  EXPECT_EQ(GetScrollPos(pane.GetSafeHwnd(), SB_VERT), 40);
  // One notch towards the user: three lines down.
  pane.m_codes.clear();
  SetScrollPos(pane.GetSafeHwnd(), SB_VERT, 0, TRUE);
  ASSERT_TRUE(handle.Wheel(pane.GetSafeHwnd(), -WHEEL_DELTA));
  EXPECT_EQ(pane.m_codes, (std::vector<UINT>{SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_ENDSCROLL}));
  EXPECT_EQ(GetScrollPos(pane.GetSafeHwnd(), SB_VERT), 3);
  // A window without the bar has none to use.
  CScriptedDriver driver;
  EXPECT_FALSE(handle.UseScrollBar(pane.GetSafeHwnd(), SB_HORZ, SB_LINEDOWN));
  EXPECT_NE(driver.Finish(), "");
  pane.DestroyWindow();
}

}  // namespace

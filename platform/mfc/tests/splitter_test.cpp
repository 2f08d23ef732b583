// A sample splitter bar built from the calls a product's splitter makes: the split
// cursor, capture and cursor clipping to the bounding frame, an inverted tracking
// rectangle on the window DC (DSTINVERT), the drag ended by left release, right release or
// Escape (which does not cancel), and message 0x7E8 with the distance to its parent.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "afxdriver.h"
#include "afxwin.h"

namespace {

constexpr UINT kDialog = 350;
constexpr UINT kFrame = 6005;
constexpr UINT kNotebook = 99;
constexpr UINT kBarId = 7001;
constexpr UINT kSplitMessage = 0x7E8;
constexpr UINT kSplitCursor = 15491;  // a horizontal bar
constexpr int kBarHeight = 5;

// The bar. Dragged, it sends the distance it moved up (what its parent takes off the pane
// above it) as wParam and its id as lParam.
class CSampleSplitter : public CWnd {
 public:
  bool Tracking() const { return m_tracking; }
  CRect m_tracker;  // in the parent's client area
  HCURSOR m_cursor = LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kSplitCursor));

 protected:
  BOOL OnSetCursor(CWnd*, UINT, UINT) {
    ::SetCursor(m_cursor);
    return TRUE;
  }
  void OnLButtonDown(UINT, CPoint point) {
    ::SetCapture(m_hWnd);
    SetFocus();
    // The pointer stays inside the frame, less the bar's height and 3 pixels (1 at the sides).
    CRect frame;
    GetParent()->GetDlgItem(kFrame)->GetWindowRect(&frame);
    CRect clip(frame.left + 1, frame.top + kBarHeight + 3, frame.right - 1, frame.bottom - kBarHeight - 3);
    ::ClipCursor(&clip);
    GetWindowRect(&m_tracker);
    GetParent()->ScreenToClient(&m_tracker);
    m_start = m_tracker.top;
    m_grab = point.y;
    m_tracking = true;
    InvertTracker();
  }
  void OnMouseMove(UINT, CPoint point) {
    if (!m_tracking) return;
    InvertTracker();
    m_tracker.MoveToY(m_start + point.y - m_grab);
    InvertTracker();
  }
  void OnLButtonUp(UINT, CPoint) { EndDrag(); }
  void OnRButtonUp(UINT, CPoint) { EndDrag(); }
  void OnKeyDown(UINT key, UINT, UINT) {
    if (key == VK_ESCAPE) EndDrag();
  }
  UINT OnGetDlgCode() { return m_tracking ? DLGC_WANTALLKEYS : 0; }

 private:
  void InvertTracker() {
    CWindowDC dc(GetParent());
    dc.PatBlt(m_tracker.left, m_tracker.top, m_tracker.Width(), m_tracker.Height(), DSTINVERT);
  }
  void EndDrag() {
    if (!m_tracking) return;
    m_tracking = false;
    InvertTracker();
    ReleaseCapture();
    ::ClipCursor(nullptr);
    int moved = m_start - m_tracker.top;
    if (moved == 0) return;
    MoveWindow(&m_tracker);
    GetParent()->SendMessage(kSplitMessage, (WPARAM)moved, (LPARAM)GetDlgCtrlID());
  }

  bool m_tracking = false;
  int m_start = 0;
  int m_grab = 0;
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSampleSplitter, CWnd)
  ON_WM_SETCURSOR()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_RBUTTONUP()
  ON_WM_KEYDOWN()
  ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

// The window: the bar below the notebook pane; a split takes the distance off the pane.
class CSplitDialog : public CDialog {
 public:
  CSplitDialog() : CDialog(kDialog) {}
  CSampleSplitter m_bar;
  std::vector<std::pair<int, LPARAM>> m_splits;

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    CRect pane;
    GetDlgItem(kNotebook)->GetWindowRect(&pane);
    ScreenToClient(&pane);
    m_bar.Create(u"KorvaneSplitter", nullptr, WS_CHILD | WS_VISIBLE, CRect(pane.left, pane.bottom, pane.right, pane.bottom + kBarHeight), this, kBarId);
    return TRUE;
  }

 protected:
  LRESULT OnSplit(WPARAM wParam, LPARAM lParam) {
    int moved = (int)wParam;
    m_splits.emplace_back(moved, lParam);
    CRect pane;
    GetDlgItem(kNotebook)->GetWindowRect(&pane);
    ScreenToClient(&pane);
    GetDlgItem(kNotebook)->MoveWindow(pane.left, pane.top, pane.Width(), pane.Height() - moved);
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSplitDialog, CDialog)
  ON_MESSAGE(kSplitMessage, &CSplitDialog::OnSplit)
END_MESSAGE_MAP()

QColor Inverted(QColor c) { return QColor(255 - c.red(), 255 - c.green(), 255 - c.blue()); }

TEST(SplitterTest, DragSendsTheDistanceAndEndsOnEscapeOrRightRelease) {
  std::filesystem::path dir = MFC_SCREENSHOT_DIR;
  std::filesystem::create_directories(dir);
  std::string tracking = (dir / "splitter_tracking.png").string();
  std::string after = (dir / "splitter_after.png").string();
  CScriptedDriver driver;
  CSplitDialog dialog;
  RECT frame{}, clipDuring{}, clipAfter{};
  CRect tracker;
  int paneHeight = 0;
  driver.ExpectDialog(kDialog, [&](CDialogHandle& d) {
    HWND bar = d.Item(kBarId);
    ::GetWindowRect(d.Item(kFrame), &frame);
    paneHeight = d.Rect(kNotebook).bottom - d.Rect(kNotebook).top;
    RECT start = d.Rect(kBarId);

    d.MoveMouse(bar, POINT{20, 2});
    ASSERT_NE(dialog.m_bar.m_cursor, nullptr);
    EXPECT_EQ(::GetCursor(), dialog.m_bar.m_cursor);
    d.PressMouse(bar, POINT{20, 2});
    EXPECT_EQ(::GetCapture(), bar);
    ::GetClipCursor(&clipDuring);
    d.MoveMouse(bar, POINT{20, -28});  // 30 pixels up
    EXPECT_TRUE(d.Screenshot(tracking));
    EXPECT_EQ(dialog.m_bar.m_tracker.top, start.top - 30);
    tracker = dialog.m_bar.m_tracker;
    d.PressKey(kBarId, VK_ESCAPE);  // ends the drag and keeps the move
    EXPECT_FALSE(dialog.m_bar.Tracking());
    EXPECT_EQ(::GetCapture(), nullptr);
    ::GetClipCursor(&clipAfter);
    EXPECT_TRUE(::IsWindowVisible(d.Hwnd()));  // Escape did not close the dialog
    EXPECT_EQ(d.Rect(kBarId).top, start.top - 30);
    EXPECT_EQ(d.Rect(kNotebook).bottom - d.Rect(kNotebook).top, paneHeight - 30);  // the parent took it off the pane
    EXPECT_TRUE(d.Screenshot(after));

    // Far down: the clipped pointer stops above the frame's bottom; a right release ends it.
    d.PressMouse(bar, POINT{20, 2});
    d.MoveMouse(bar, POINT{20, 2000});
    d.ReleaseMouse(bar, POINT{20, 2000}, true);
    EXPECT_FALSE(dialog.m_bar.Tracking());
    d.Close();
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(driver.Finish(), "");

  ASSERT_EQ(dialog.m_splits.size(), 2u);
  EXPECT_EQ(dialog.m_splits[0], (std::pair<int, LPARAM>{30, kBarId}));
  EXPECT_LT(dialog.m_splits[1].first, 0);  // moved down
  EXPECT_EQ(dialog.m_splits[1].second, (LPARAM)kBarId);
  EXPECT_EQ(clipDuring.top, frame.top + kBarHeight + 3);
  EXPECT_EQ(clipDuring.bottom, frame.bottom - kBarHeight - 3);
  EXPECT_EQ(clipDuring.left, frame.left + 1);
  EXPECT_NE(clipAfter.bottom, clipDuring.bottom);  // released

  // While tracking, the band shows what lies under it inverted (the pane above the bar);
  // after the drag the mark is gone.
  QImage during(QString::fromStdString(tracking));
  QImage done(QString::fromStdString(after));
  ASSERT_FALSE(during.isNull() || done.isNull());
  QPoint inBand(tracker.left + 40, tracker.top + 2);
  QPoint aboveBand(tracker.left + 40, tracker.top - 3);
  EXPECT_EQ(during.pixelColor(inBand), Inverted(during.pixelColor(aboveBand)));
  EXPECT_NE(done.pixelColor(inBand), during.pixelColor(inBand));
}

}  // namespace

// Scroll views: a tall drawing scrolled by the bars' codes, the wheel and the position
// calls, two views kept in step, each drawing the part of the drawing its position shows.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "afxdriver.h"
#include "afxview.h"

namespace {

constexpr int kBand = 20;  // the drawing: bands this high, each its own colour
constexpr SIZE kTotal{200, 2000};
const CRect kLeftView(10, 10, 190, 160);
const CRect kRightView(210, 10, 390, 160);

COLORREF BandColour(int band) { return RGB((band * 37) % 256, (band * 91) % 256, (band * 53) % 256); }

// A view of the bands that moves its partner along with it, as the product couples panes.
class CBandView : public CScrollView {
 public:
  CBandView* m_partner = nullptr;
  int m_erased = 0;

  void OnDraw(CDC* dc) override {
    for (int band = 0; band * kBand < kTotal.cy; ++band) {
      CRect r(0, band * kBand, kTotal.cx, (band + 1) * kBand);
      dc->FillSolidRect(&r, BandColour(band));
    }
  }
  BOOL OnScrollBy(CSize size, BOOL doScroll) override {
    BOOL moved = CScrollView::OnScrollBy(size, doScroll);
    if (moved && doScroll && m_partner && !m_following) {
      m_partner->m_following = true;
      m_partner->ScrollToPosition(GetScrollPosition());
      m_partner->m_following = false;
    }
    return moved;
  }

 protected:
  BOOL OnEraseBkgnd(CDC* dc) {
    ++m_erased;
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, RGB(255, 255, 255));
    return TRUE;
  }

 private:
  bool m_following = false;
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBandView, CScrollView)
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

class ScrollViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_host = CreateWindowW(u"KorvaneTestHost", u"Views", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 170, nullptr, nullptr, nullptr, nullptr);
    DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL;
    ASSERT_TRUE(m_left.Create(u"KorvaneBandView", nullptr, style, kLeftView, CWnd::FromHandle(m_host), 1));
    ASSERT_TRUE(m_right.Create(u"KorvaneBandView", nullptr, style, kRightView, CWnd::FromHandle(m_host), 2));
    m_left.SetScrollSizes(MM_TEXT, kTotal);
    m_right.SetScrollSizes(MM_TEXT, kTotal);
    m_left.m_partner = &m_right;
    m_right.m_partner = &m_left;
  }
  void TearDown() override { ::DestroyWindow(m_host); }

  void ExpectBoth(LONG y) {
    EXPECT_EQ(m_left.GetScrollPosition(), CPoint(0, y));
    EXPECT_EQ(m_right.GetScrollPosition(), CPoint(0, y));
  }

  HWND m_host = nullptr;
  CBandView m_left;
  CBandView m_right;
  CScriptedDriver m_driver;
};

TEST_F(ScrollViewTest, BarsWheelAndPositionsMoveBothViews) {
  CDialogHandle host(m_host);
  CRect client;
  m_left.GetClientRect(&client);  // the view less its bars
  ASSERT_LT(client.Height(), kLeftView.Height());
  LONG limit = kTotal.cy - client.Height();
  // Default steps: a page is a tenth of the drawing (200), a line a tenth of a page (20).
  struct Step {
    HWND view;
    UINT code;
    int thumb;
    LONG expected;
  } steps[] = {
      {m_left, SB_LINEDOWN, 0, 20},     {m_left, SB_PAGEDOWN, 0, 220},  {m_right, SB_LINEUP, 0, 200},
      {m_right, SB_THUMBTRACK, 1000, 1000}, {m_left, SB_BOTTOM, 0, limit}, {m_left, SB_LINEDOWN, 0, limit},
      {m_right, SB_TOP, 0, 0},          {m_right, SB_LINEUP, 0, 0},
  };
  for (const Step& s : steps) {
    host.UseScrollBar(s.view, SB_VERT, s.code, s.thumb);
    ExpectBoth(s.expected);
  }
  host.Wheel(m_right, -WHEEL_DELTA);  // one notch towards the user: three lines
  ExpectBoth(60);
  m_left.ScrollToPosition(CPoint(0, 5000));
  ExpectBoth(limit);
  EXPECT_EQ(m_driver.Finish(), "");
}

TEST_F(ScrollViewTest, EachViewDrawsThePartItsPositionShows) {
  m_left.ScrollToPosition(CPoint(0, 1010));
  ExpectBoth(1010);
  std::filesystem::path dir = MFC_SCREENSHOT_DIR;
  std::filesystem::create_directories(dir);
  std::string shot = (dir / "scroll_views.png").string();
  ASSERT_TRUE(CDialogHandle(m_host).Screenshot(shot));
  QImage image(QString::fromStdString(shot));
  ASSERT_FALSE(image.isNull());
  CRect client;
  m_left.GetClientRect(&client);
  for (const CRect& view : {kLeftView, kRightView}) {
    for (int y : {0, 9, 10, 75, int(client.Height()) - 1}) {
      COLORREF band = BandColour((1010 + y) / kBand);
      EXPECT_EQ(image.pixelColor(view.left + 5, view.top + y), QColor(GetRValue(band), GetGValue(band), GetBValue(band)))
          << "view at " << view.left << ", row " << y;
    }
  }
  EXPECT_GT(m_left.m_erased, 0);
}

}  // namespace

// Scroll bars as the user's mouse reaches them: the list view, the tree view and the list
// box draw their bars outside the client area; a click on an arrow or on the track and a
// drag of the thumb reach the control as WM_VSCROLL / WM_HSCROLL with their codes and move
// what it shows; a bar hides once everything fits.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <filesystem>
#include <map>

#include "afxcmn.h"
#include "afxdriver.h"
#include "test_lists.h"

namespace {

constexpr int kRows = 60;
constexpr int kWidth = 300;
constexpr int kHeight = 200;
constexpr int kBar = 17;

// The scroll messages each control gets, recorded on their way to its own procedure.
struct Recorded {
  WNDPROC proc = nullptr;
  std::vector<WPARAM> vertical;
  std::vector<WPARAM> horizontal;
};
std::map<HWND, Recorded> g_recorded;

LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Recorded& r = g_recorded[hwnd];
  if (message == WM_VSCROLL) r.vertical.push_back(wParam);
  if (message == WM_HSCROLL) r.horizontal.push_back(wParam);
  return CallWindowProc(r.proc, hwnd, message, wParam, lParam);
}

HWND Record(HWND control) {
  g_recorded[control].proc = reinterpret_cast<WNDPROC>(SetWindowLongPtr(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingProc)));
  return control;
}

std::vector<UINT> Codes(const std::vector<WPARAM>& messages) {
  std::vector<UINT> codes;
  for (WPARAM m : messages) codes.push_back(LOWORD(m));
  return codes;
}

HWND MakeList(HWND parent) { return MakeReportList(parent, kRows, kWidth, kHeight); }

int ListTop(HWND list) { return (int)SendMessage(list, LVM_GETTOPINDEX, 0, 0); }

HWND MakeTree(HWND parent) {
  HWND tree = CreateWindowW(WC_TREEVIEWW, u"", WS_CHILD | WS_VISIBLE | TVS_HASLINES, 0, 0, kWidth, kHeight, parent, nullptr, nullptr, nullptr);
  for (int row = 0; row < kRows; ++row) {
    TVINSERTSTRUCTW insert{};
    insert.hParent = TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<LPWSTR>(u"item");
    SendMessage(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert));
  }
  return tree;
}

// The first item shown, counted from the first root.
int TreeTop(HWND tree) {
  auto first = SendMessage(tree, TVM_GETNEXTITEM, TVGN_FIRSTVISIBLE, 0);
  int index = 0;
  for (auto item = SendMessage(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0); item && item != first; ++index) {
    item = SendMessage(tree, TVM_GETNEXTITEM, TVGN_NEXT, item);
  }
  return index;
}

HWND MakeListBox(HWND parent) {
  HWND box = CreateWindowW(u"LISTBOX", u"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER, 0, 0, kWidth, kHeight, parent, nullptr, nullptr, nullptr);
  for (int row = 0; row < kRows; ++row) SendMessage(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"entry"));
  return box;
}

int ListBoxTop(HWND box) { return (int)SendMessage(box, LB_GETTOPINDEX, 0, 0); }

int Page(HWND hwnd, int bar) {
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_PAGE, 0, 0, 0, 0, 0};
  GetScrollInfo(hwnd, bar, &info);
  return (int)info.nPage;
}

bool BarShown(HWND hwnd, int bar) {
  SCROLLBARINFO info{};
  info.cbSize = sizeof info;
  return GetScrollBarInfo(hwnd, bar == SB_VERT ? OBJID_VSCROLL : OBJID_HSCROLL, &info) && !(info.rgstate[0] & STATE_SYSTEM_INVISIBLE);
}

std::filesystem::path Shots() {
  std::filesystem::path dir = MFC_SCREENSHOT_DIR;
  std::filesystem::create_directories(dir);
  return dir;
}

class ScrollBarDriveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_frame = CreateWindowW(u"KorvaneTestFrame", u"", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(m_frame, nullptr);
  }
  void TearDown() override {
    DestroyWindow(m_frame);
    g_recorded.clear();
  }

  CScriptedDriver m_driver;
  HWND m_frame = nullptr;
};

TEST_F(ScrollBarDriveTest, ArrowsTrackAndThumbScrollEachControl) {
  struct Case {
    const char* name;  // also names the screenshot
    HWND (*make)(HWND parent);
    int (*top)(HWND control);
  };
  const Case cases[] = {{"listview", &MakeList, &ListTop}, {"treeview", &MakeTree, &TreeTop}, {"listbox", &MakeListBox, &ListBoxTop}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND control = Record(c.make(m_frame));
    CDialogHandle handle(m_frame);
    ASSERT_TRUE(BarShown(control, SB_VERT));
    RECT client{};
    GetClientRect(control, &client);
    EXPECT_EQ(client.right, kWidth - kBar);  // the bar lies outside the client area
    const int page = Page(control, SB_VERT);
    ASSERT_GT(page, 2);
    std::vector<WPARAM>& got = g_recorded[control].vertical;

    ASSERT_TRUE(handle.ClickScrollBar(control, SB_VERT, SB_LINEDOWN));
    EXPECT_EQ(Codes(got), (std::vector<UINT>{SB_LINEDOWN, SB_ENDSCROLL}));
    EXPECT_EQ(c.top(control), 1);
    got.clear();
    ASSERT_TRUE(handle.ClickScrollBar(control, SB_VERT, SB_PAGEDOWN));
    EXPECT_EQ(Codes(got), (std::vector<UINT>{SB_PAGEDOWN, SB_ENDSCROLL}));
    EXPECT_EQ(c.top(control), 1 + page);
    ASSERT_TRUE(handle.ClickScrollBar(control, SB_VERT, SB_LINEUP));
    EXPECT_EQ(c.top(control), page);

    // The thumb: tracked positions while dragged, the final one when let go.
    got.clear();
    ASSERT_TRUE(handle.DragScrollThumb(control, SB_VERT, 20));
    ASSERT_GE(got.size(), 3u);
    EXPECT_EQ(LOWORD(got.front()), SB_THUMBTRACK);
    EXPECT_EQ(LOWORD(got[got.size() - 3]), SB_THUMBTRACK);
    EXPECT_EQ(HIWORD(got[got.size() - 3]), 20);
    EXPECT_EQ(LOWORD(got[got.size() - 2]), SB_THUMBPOSITION);
    EXPECT_EQ(HIWORD(got[got.size() - 2]), 20);
    EXPECT_EQ(LOWORD(got.back()), SB_ENDSCROLL);
    EXPECT_EQ(c.top(control), 20);
    EXPECT_EQ(GetScrollPos(control, SB_VERT), 20);
    ASSERT_TRUE(handle.ClickScrollBar(control, SB_VERT, SB_PAGEUP));
    EXPECT_EQ(c.top(control), 20 - page);
    EXPECT_TRUE(AfxSaveWindowImage(control, (Shots() / (std::string("scroll_bars_") + c.name + ".png")).string()));
    DestroyWindow(control);
  }
  EXPECT_EQ(m_driver.Finish(), "");
}

TEST_F(ScrollBarDriveTest, TheListDrawsBothBarsAndHidesThemOnceAllFits) {
  HWND list = Record(MakeList(m_frame));
  CDialogHandle handle(m_frame);
  ASSERT_TRUE(BarShown(list, SB_VERT));
  ASSERT_TRUE(BarShown(list, SB_HORZ));
  RECT client{};
  GetClientRect(list, &client);
  EXPECT_EQ(client.right, kWidth - kBar);
  EXPECT_EQ(client.bottom, kHeight - kBar);

  // The side bar moves the columns by pixels.
  ASSERT_TRUE(handle.ClickScrollBar(list, SB_HORZ, SB_LINEDOWN));
  EXPECT_EQ(Codes(g_recorded[list].horizontal), (std::vector<UINT>{SB_LINERIGHT, SB_ENDSCROLL}));
  EXPECT_GT(GetScrollPos(list, SB_HORZ), 0);
  ASSERT_TRUE(handle.DragScrollThumb(list, SB_HORZ, 60));
  EXPECT_EQ(GetScrollPos(list, SB_HORZ), 60);
  ASSERT_TRUE(handle.DragScrollThumb(list, SB_VERT, 10));

  const std::string shot = (Shots() / "scroll_bars_list.png").string();
  ASSERT_TRUE(AfxSaveWindowImage(list, shot));
  QImage image(QString::fromStdString(shot));
  ASSERT_FALSE(image.isNull());
  auto colour = [&](int x, int y) {
    QColor q = image.pixelColor(x, y);
    return RGB(q.red(), q.green(), q.blue());
  };
  SCROLLBARINFO bar{};
  bar.cbSize = sizeof bar;
  ASSERT_TRUE(GetScrollBarInfo(list, OBJID_VSCROLL, &bar));
  RECT window{};
  GetWindowRect(list, &window);
  const int x = (bar.rcScrollBar.left + bar.rcScrollBar.right) / 2 - window.left;
  const int top = bar.rcScrollBar.top - window.top;
  EXPECT_EQ(colour(x, top + bar.dxyLineButton / 2), GetSysColor(COLOR_BTNTEXT));  // the arrow
  EXPECT_EQ(colour(x, top + (bar.xyThumbTop + bar.xyThumbBottom) / 2), GetSysColor(COLOR_BTNFACE));  // the thumb
  EXPECT_EQ(colour(x, top + bar.xyThumbBottom + 4), GetSysColor(COLOR_SCROLLBAR));  // the track below it
  // The thumb of page / range of the track, at position 10 of the 60 less a page.
  const int track = kHeight - kBar - 2 * bar.dxyLineButton;
  const int page = Page(list, SB_VERT);
  EXPECT_NEAR(bar.xyThumbBottom - bar.xyThumbTop, track * page / kRows, 1);
  EXPECT_NEAR(bar.xyThumbTop, bar.dxyLineButton + (track - (bar.xyThumbBottom - bar.xyThumbTop)) * 10 / (kRows - page), 1);
  // The rows stop at the bar: the column text does not run under it.
  ASSERT_TRUE(GetScrollBarInfo(list, OBJID_HSCROLL, &bar));
  EXPECT_EQ(colour(bar.rcScrollBar.left - window.left + (bar.xyThumbTop + bar.xyThumbBottom) / 2, kHeight - kBar / 2), GetSysColor(COLOR_BTNFACE));
  // A held arrow goes on scrolling after a pause, until it is let go.
  SendMessage(list, WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
  g_recorded[list].vertical.clear();
  ASSERT_TRUE(handle.ClickScrollBar(list, SB_VERT, SB_LINEDOWN, 700));
  const std::vector<UINT> held = Codes(g_recorded[list].vertical);
  ASSERT_GE(held.size(), 3u);
  EXPECT_EQ(std::count(held.begin(), held.end(), (UINT)SB_LINEDOWN), (long)held.size() - 1);
  EXPECT_EQ(held.back(), (UINT)SB_ENDSCROLL);
  EXPECT_EQ(ListTop(list), (int)held.size() - 1);

  // Once all rows fit, the vertical bar goes and the client area takes its room back.
  SendMessage(list, LVM_DELETEALLITEMS, 0, 0);
  EXPECT_FALSE(BarShown(list, SB_VERT));
  GetClientRect(list, &client);
  EXPECT_EQ(client.right, kWidth);
  EXPECT_FALSE(handle.ClickScrollBar(list, SB_VERT, SB_LINEDOWN));
  EXPECT_NE(m_driver.Finish(), "");
}

// A window painted by its owner code has the bars its style and range ask for.
TEST_F(ScrollBarDriveTest, APaintedWindowShowsItsBarAsItsRangeAndStyleAsk) {
  HWND pane = Record(CreateWindowW(u"KorvaneScrollPane", u"", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, 0, 100, 100, m_frame, nullptr, nullptr, nullptr));
  CDialogHandle handle(m_frame);
  auto clientWidth = [&] {
    RECT client{};
    GetClientRect(pane, &client);
    return client.right;
  };
  EXPECT_TRUE(BarShown(pane, SB_VERT));  // the default range scrolls
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 49, 10, 0, 0};
  SetScrollInfo(pane, SB_VERT, &info, TRUE);
  EXPECT_EQ(clientWidth(), 100 - kBar);
  ASSERT_TRUE(handle.ClickScrollBar(pane, SB_VERT, SB_PAGEDOWN));
  EXPECT_EQ(Codes(g_recorded[pane].vertical), (std::vector<UINT>{SB_PAGEDOWN, SB_ENDSCROLL}));

  struct Case {
    const char* name;
    UINT mask;
    UINT page;
    bool shown;
    bool canScroll;
  };
  const Case cases[] = {{"all fits: hidden", SIF_PAGE, 50, false, false},
                        {"all fits, kept: disabled", SIF_PAGE | SIF_DISABLENOSCROLL, 50, true, false},
                        {"scrolls again", SIF_PAGE, 10, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SCROLLINFO page{sizeof(SCROLLINFO), c.mask, 0, 0, c.page, 0, 0};
    SetScrollInfo(pane, SB_VERT, &page, TRUE);
    EXPECT_EQ(BarShown(pane, SB_VERT), c.shown);
    EXPECT_EQ(clientWidth(), c.shown ? 100 - kBar : 100);
    SCROLLBARINFO bar{};
    bar.cbSize = sizeof bar;
    GetScrollBarInfo(pane, OBJID_VSCROLL, &bar);
    EXPECT_EQ((bar.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) == 0, c.canScroll);
  }
  // The owner hides and shows the bar itself.
  ASSERT_TRUE(ShowScrollBar(pane, SB_VERT, FALSE));
  EXPECT_EQ(clientWidth(), 100);
  ASSERT_TRUE(ShowScrollBar(pane, SB_VERT, TRUE));
  EXPECT_EQ(clientWidth(), 100 - kBar);
  EXPECT_EQ(m_driver.Finish(), "");
}

}  // namespace

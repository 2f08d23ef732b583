// The report list view and its header, driven as a user drives them: rows sorted by the
// owner's compare callback show the texts and images its callbacks answer and the custom
// drawing of its rows and cells; the column order and zero-width columns hold; a hidden
// column refuses sizing through the header's veto and its divider shows no sizing cursor;
// an owner gets the header and tooltip notifications in the text form it asks for.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "afxcmn.h"
#include "afxdriver.h"
#include "test_images.h"
#include "test_lists.h"

namespace {

constexpr UINT kListId = 4027;
constexpr int kBarColumn = 4;
constexpr int kHiddenColumn = 8;
constexpr COLORREF kBarColour = RGB(0, 0, 230);
constexpr COLORREF kBarBackground = RGB(230, 230, 230);
constexpr COLORREF kMarkedText = RGB(200, 0, 0);

struct Element {
  std::u16string name;
  std::u16string kind;
  double percent;
  int image;
  bool marked;  // drawn in the bold font and red
};

const char16_t* const kHeadings[] = {u"Name", u"Kind", u"Owner", u"Modified", u"Share", u"Version", u"Status", u"Note", u"Hidden"};

// The list of the product: hidden columns (width 0) refuse sizing; a row's tooltip shows
// its name, kind and row on three lines.
class CElementList : public CListCtrl {
 public:
  INT_PTR OnToolHitTest(CPoint point, TOOLINFOW* info) const override {
    int row = HitTest(point);
    if (row < 0) return -1;
    GetItemRect(row, &info->rect, LVIR_BOUNDS);
    info->hwnd = m_hWnd;
    info->uId = (UINT_PTR)row;
    info->lpszText = LPSTR_TEXTCALLBACKW;
    return row;
  }
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    auto* tip = reinterpret_cast<NMTTDISPINFOW*>(lParam);
    if (tip->hdr.code != TTN_NEEDTEXTW) return CListCtrl::OnNotify(wParam, lParam, result);
    ::SendMessage(tip->hdr.hwndFrom, TTM_SETMAXTIPWIDTH, 0, 255);
    int row = (int)tip->hdr.idFrom;
    m_tip = std::u16string(GetItemText(row, 0)) + u"\n" + std::u16string(GetItemText(row, 1)) + u"\nrow " + char16_t(u'0' + row);
    tip->lpszText = m_tip.data();
    return TRUE;
  }

 protected:
  void OnBeginTrack(NMHDR* header, LRESULT* result) {
    int column = reinterpret_cast<NMHEADERW*>(header)->iItem;
    *result = GetColumnWidth(column) == 0 ? 1 : 0;
    ++m_refusals;
  }

 public:
  int m_refusals = 0;
  std::u16string m_tip;
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CElementList, CListCtrl)
  ON_NOTIFY(HDN_BEGINTRACKW, 0, &CElementList::OnBeginTrack)
END_MESSAGE_MAP()

// Its header: no sizing cursor over the divider of a hidden column.
class CElementHeader : public CHeaderCtrl {
 protected:
  LRESULT OnNcHitTest(CPoint screen) {
    POINT at = screen;
    ::ScreenToClient(m_hWnd, &at);
    HDHITTESTINFO hit{at, 0, -1};
    SendMessage(HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    RECT item{};
    m_overHiddenDivider = (hit.flags & HHT_ONDIVIDER) && GetItemRect(hit.iItem, &item) && item.right == item.left;
    return CWnd::OnNcHitTest(screen);
  }
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    return m_overHiddenDivider ? TRUE : CWnd::OnSetCursor(wnd, hitTest, message);
  }
  bool m_overHiddenDivider = false;
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CElementHeader, CHeaderCtrl)
  ON_WM_NCHITTEST()
  ON_WM_SETCURSOR()
END_MESSAGE_MAP()

// The list's owner: answers the callbacks and draws the marked rows and the share bar.
class CListHost : public CWnd {
 public:
  std::vector<Element> m_elements;
  CElementList m_list;
  CElementHeader m_header;
  HFONT m_bold = nullptr;
  HIMAGELIST m_images = nullptr;
  std::vector<std::pair<int, int>> m_columnClicks;
  std::vector<int> m_beginDrags;                  // columns whose title drag began
  std::vector<std::pair<int, int>> m_endDrags;    // column, new order index

  ~CListHost() override {
    DestroyWindow();
    if (m_bold) DeleteObject(m_bold);
    if (m_images) ImageList_Destroy(m_images);
  }

  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header->idFrom != kListId) return CWnd::OnNotify(wParam, lParam, result);
    switch (header->code) {
      case LVN_GETDISPINFOW: AnswerDispInfo(*reinterpret_cast<NMLVDISPINFOW*>(lParam)); return TRUE;
      case NM_CUSTOMDRAW: *result = CustomDraw(*reinterpret_cast<NMLVCUSTOMDRAW*>(lParam)); return TRUE;
      case LVN_COLUMNCLICK: m_columnClicks.push_back({reinterpret_cast<NMLISTVIEW*>(lParam)->iSubItem, 0}); return TRUE;
      // The name column stays first: its title may not be dragged.
      case HDN_BEGINDRAG: {
        auto* drag = reinterpret_cast<NMHEADERW*>(lParam);
        m_beginDrags.push_back(drag->iItem);
        *result = drag->iItem == 0;
        return TRUE;
      }
      case HDN_ENDDRAG: {
        auto* drag = reinterpret_cast<NMHEADERW*>(lParam);
        m_endDrags.push_back({drag->iItem, drag->pitem->iOrder});
        *result = 0;
        return TRUE;
      }
      default: return CWnd::OnNotify(wParam, lParam, result);
    }
  }

  static int CALLBACK_ByName(LPARAM a, LPARAM b, LPARAM descending) {
    const auto* x = reinterpret_cast<const Element*>(a);
    const auto* y = reinterpret_cast<const Element*>(b);
    int order = x->name < y->name ? -1 : x->name > y->name ? 1 : 0;
    return descending ? -order : order;
  }

 private:
  void AnswerDispInfo(NMLVDISPINFOW& info) {
    const auto* e = reinterpret_cast<const Element*>(info.item.lParam);
    if (info.item.mask & LVIF_IMAGE) info.item.iImage = e->image;
    if (!(info.item.mask & LVIF_TEXT)) return;
    if (info.item.iSubItem == 0) {
      info.item.pszText = const_cast<LPWSTR>(e->name.c_str());  // the row's own text
      return;
    }
    std::u16string text = info.item.iSubItem == 1 ? e->kind : u"c" + std::u16string(1, u'0' + info.item.iSubItem);
    int n = std::min<int>((int)text.size(), info.item.cchTextMax - 1);
    std::copy_n(text.data(), n, info.item.pszText);
    info.item.pszText[n] = 0;
  }

  LRESULT CustomDraw(NMLVCUSTOMDRAW& draw) {
    if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
    const auto* e = reinterpret_cast<const Element*>(draw.nmcd.lItemlParam);
    if (draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
      if (e->marked) {
        SelectObject(draw.nmcd.hdc, m_bold);
        draw.clrText = kMarkedText;
      }
      return CDRF_NEWFONT | CDRF_NOTIFYSUBITEMDRAW;
    }
    if (draw.nmcd.dwDrawStage != (CDDS_ITEMPREPAINT | CDDS_SUBITEM) || draw.iSubItem != kBarColumn) return CDRF_DODEFAULT;
    DrawShareBar(draw.nmcd.hdc, draw.nmcd.rc, e->percent);
    return CDRF_SKIPDEFAULT;
  }

  // A bar of the cell's width times the share (at least one pixel), the share written
  // over it in white on the bar and black beside it.
  static void DrawShareBar(HDC dc, RECT cell, double percent) {
    int width = std::max(1, (int)((cell.right - cell.left) * percent / 100));
    RECT bar{cell.left, cell.top, cell.left + width, cell.bottom};
    HBRUSH back = CreateSolidBrush(kBarBackground);
    HBRUSH front = CreateSolidBrush(kBarColour);
    FillRect(dc, &cell, back);
    FillRect(dc, &bar, front);
    DeleteObject(back);
    DeleteObject(front);
    char text[32];
    std::snprintf(text, sizeof text, "%.2f%%", percent);
    std::u16string label(text, text + std::strlen(text));
    SetBkMode(dc, TRANSPARENT);
    for (bool onBar : {true, false}) {
      int saved = SaveDC(dc);
      if (onBar) IntersectClipRect(dc, bar.left, bar.top, bar.right, bar.bottom);
      else IntersectClipRect(dc, bar.right, cell.top, cell.right, cell.bottom);
      SetTextColor(dc, onBar ? RGB(255, 255, 255) : RGB(0, 0, 0));
      RECT r = cell;
      DrawTextW(dc, label.c_str(), (int)label.size(), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      RestoreDC(dc, saved);
    }
  }
};

class ListViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_host.m_elements = {{u"Delta", u"Form", 12.5, 0, false},
                         {u"Alpha", u"View", 100.0, 1, true},
                         {u"Charlie", u"Agent", 0.0, 2, false},
                         {u"Bravo", u"Page", 57.25, 3, false}};
    ASSERT_TRUE(m_host.CreateEx(0, u"ListHost", u"Elements", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, CRect(0, 0, 760, 200), nullptr, 0));
    ASSERT_TRUE(m_host.m_list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, CRect(0, 0, 760, 200), &m_host, kListId));
    ASSERT_TRUE(m_host.m_header.SubclassWindow(m_host.m_list.GetHeaderCtrl()->GetSafeHwnd()));
    CListCtrl& list = m_host.m_list;
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
    m_host.m_list.EnableToolTips(TRUE);
    m_host.m_images = MakeColourCells(14, 13, {RGB(200, 0, 0), RGB(0, 150, 0), RGB(0, 0, 200), RGB(200, 150, 0)}, RGB(0, 204, 0));
    list.SetImageList(m_host.m_images, LVSIL_SMALL);
    LOGFONTW bold{};
    bold.lfHeight = -12;
    bold.lfWeight = FW_BOLD;
    m_host.m_bold = CreateFontIndirectW(&bold);
    for (int c = 0; c < 9; ++c) list.InsertColumn(c, kHeadings[c], LVCFMT_LEFT, c == kHiddenColumn ? 0 : 80);
    for (Element& e : m_host.m_elements) {
      LVITEMW item{};
      item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
      item.iItem = list.GetItemCount();
      item.pszText = LPSTR_TEXTCALLBACKW;
      item.iImage = I_IMAGECALLBACK;
      item.lParam = reinterpret_cast<LPARAM>(&e);
      int row = list.InsertItem(&item);
      for (int c = 1; c < 9; ++c) list.SetItemText(row, c, LPSTR_TEXTCALLBACKW);
    }
    ASSERT_TRUE(list.SortItems(&CListHost::CALLBACK_ByName, 0));
  }

  int ListHeaderBottom() {
    RECT header{};
    ::GetClientRect(m_host.m_list.GetHeaderCtrl()->GetSafeHwnd(), &header);
    return header.bottom;
  }

  static std::filesystem::path Shots() {
    std::filesystem::path dir = MFC_SCREENSHOT_DIR;
    std::filesystem::create_directories(dir);
    return dir;
  }

  CScriptedDriver m_driver;
  CListHost m_host;
};

TEST_F(ListViewTest, SortedRowsShowTheCallbackTextsImagesAndCustomDrawing) {
  CDialogHandle host(m_host.GetSafeHwnd());
  // Sorted through the compare callback; the texts as drawn come from the callbacks.
  const std::u16string sorted[] = {u"Alpha", u"Bravo", u"Charlie", u"Delta"};
  for (int row = 0; row < 4; ++row) EXPECT_EQ(host.CellText(kListId, row, 0), sorted[row]);
  EXPECT_EQ(host.CellText(kListId, 0, 1), u"View");
  EXPECT_EQ(host.CellText(kListId, 2, 7), u"c7");
  EXPECT_EQ(host.CellImage(kListId, 0), 1);
  EXPECT_EQ(host.CellImage(kListId, 3), 0);

  std::string shot = (Shots() / "listview_report.png").string();
  ASSERT_TRUE(host.Screenshot(shot));
  QImage image(QString::fromStdString(shot));
  ASSERT_FALSE(image.isNull());
  RECT header{};
  SendMessage(m_host.m_list.GetHeaderCtrl()->GetSafeHwnd(), HDM_GETITEMRECT, kBarColumn, reinterpret_cast<LPARAM>(&header));
  auto rowY = [&](int row) {
    RECT r{LVIR_BOUNDS, 0, 0, 0};
    m_host.m_list.GetItemRect(row, &r, LVIR_BOUNDS);
    return (r.top + r.bottom) / 2;
  };
  auto colour = [&](int x, int y) {
    QColor c = image.pixelColor(x, y);
    return RGB(c.red(), c.green(), c.blue());
  };
  // Bravo's share is 57.25%: the bar ends near 57% of the cell, the rest is grey.
  int y = rowY(1);
  int barEnd = header.left + (header.right - header.left) * 5725 / 10000;
  EXPECT_EQ(colour(header.left + 2, y - 4), kBarColour);
  EXPECT_EQ(colour(header.right - 2, y - 6), kBarBackground);
  EXPECT_EQ(colour(barEnd - 2, y - 6), kBarColour);
  // The text over the bar is white, beside it black (glyph cores; edges are smoothed).
  bool white = false, black = false;
  for (int x = header.left; x < header.right; ++x) {
    for (int dy = -4; dy <= 4; ++dy) {
      QColor c = image.pixelColor(x, y + dy);
      if (x < barEnd && c.red() > 200 && c.green() > 200 && c.blue() > 200) white = true;
      if (x > barEnd && c.red() < 90 && c.green() < 90 && c.blue() < 90) black = true;
    }
  }
  EXPECT_TRUE(white);
  EXPECT_TRUE(black);
  // Charlie's share is 0%: still a one-pixel bar.
  EXPECT_EQ(colour(header.left, rowY(2) - 5), kBarColour);
  // The marked row (Alpha) is drawn in red; the others are not.
  auto hasColour = [&](int row, COLORREF wanted) {
    RECT title{};
    SendMessage(m_host.m_list.GetHeaderCtrl()->GetSafeHwnd(), HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&title));
    for (int x = title.left; x < title.right; ++x) {
      for (int dy = -5; dy <= 5; ++dy) {
        if (colour(x, rowY(row) + dy) == wanted) return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(hasColour(0, kMarkedText));
  EXPECT_FALSE(hasColour(3, kMarkedText));
}

TEST_F(ListViewTest, ColumnOrderAndZeroWidthColumnsHold) {
  CDialogHandle host(m_host.GetSafeHwnd());
  int order[9] = {1, 0, 2, 3, 4, 5, 6, 7, 8};
  ASSERT_TRUE(m_host.m_list.SetColumnOrderArray(9, order));
  EXPECT_EQ(host.ColumnOrder(kListId), std::vector<int>(order, order + 9));
  int bad[9] = {1, 1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_FALSE(m_host.m_list.SetColumnOrderArray(9, bad));
  EXPECT_EQ(host.ColumnWidth(kListId, kHiddenColumn), 0);

  // Column 1 is now leftmost: a click there picks the row, a click on its title sorts.
  EXPECT_TRUE(host.ClickCell(kListId, 2, 1));
  EXPECT_EQ(host.SelectedRows(kListId), std::vector<int>{2});
  EXPECT_EQ(host.FocusedRow(kListId), 2);
  EXPECT_TRUE(host.ClickCell(kListId, 0, 0, true));
  EXPECT_EQ(host.SelectedRows(kListId), (std::vector<int>{0, 2}));
  EXPECT_TRUE(host.ClickColumnHeader(kListId, 1));
  ASSERT_EQ(m_host.m_columnClicks.size(), 1u);
  EXPECT_EQ(m_host.m_columnClicks[0].first, 1);
  // A hidden column shows no title to click.
  EXPECT_FALSE(host.ClickColumnHeader(kListId, kHiddenColumn));
  m_driver.Finish();
  EXPECT_TRUE(host.Screenshot((Shots() / "listview_order.png").string()));
}

TEST_F(ListViewTest, ADraggedTitleMovesItsColumnUnlessTheOwnerRefuses) {
  CDialogHandle host(m_host.GetSafeHwnd());
  // The fourth title dragged left past the middle of the second: its column comes second.
  ASSERT_TRUE(host.DragColumnTitle(kListId, 3, -170));
  EXPECT_EQ(host.ColumnOrder(kListId), (std::vector<int>{0, 3, 1, 2, 4, 5, 6, 7, 8}));
  EXPECT_EQ(m_host.m_endDrags, (std::vector<std::pair<int, int>>{{3, 1}}));
  EXPECT_TRUE(m_host.m_columnClicks.empty());  // a drag is no click
  EXPECT_EQ(GetCapture(), nullptr);
  LVHITTESTINFO hit{};
  hit.pt = POINT{120, ListHeaderBottom() + 5};
  m_host.m_list.SubItemHitTest(&hit);
  EXPECT_EQ(hit.iSubItem, 3);  // the cells follow their title
  // The owner keeps the name column first; without the style no title moves.
  ASSERT_TRUE(host.DragColumnTitle(kListId, 0, 200));
  EXPECT_EQ(m_host.m_beginDrags, (std::vector<int>{3, 0}));
  m_host.m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
  ASSERT_TRUE(host.DragColumnTitle(kListId, 2, 200));
  EXPECT_EQ(m_host.m_beginDrags.size(), 2u);
  EXPECT_EQ(m_host.m_endDrags.size(), 1u);
  EXPECT_EQ(host.ColumnOrder(kListId), (std::vector<int>{0, 3, 1, 2, 4, 5, 6, 7, 8}));
  EXPECT_EQ(m_driver.Finish(), "");
}

TEST_F(ListViewTest, AHiddenColumnRefusesSizingAndShowsNoSizingCursor) {
  CDialogHandle host(m_host.GetSafeHwnd());
  HCURSOR sizing = LoadCursorW(nullptr, IDC_SIZEWE);
  // A visible column's divider: sizing cursor, and a drag sizes the column.
  ASSERT_TRUE(host.PointAtDivider(kListId, 2));
  EXPECT_EQ(GetCursor(), sizing);
  ASSERT_TRUE(host.DragDivider(kListId, 2, 30));
  EXPECT_EQ(host.ColumnWidth(kListId, 2), 110);
  EXPECT_EQ(GetCapture(), nullptr);
  // Over a title the arrow comes back.
  RECT title{};
  HWND header = m_host.m_list.GetHeaderCtrl()->GetSafeHwnd();
  SendMessage(header, HDM_GETITEMRECT, 7, reinterpret_cast<LPARAM>(&title));
  ASSERT_TRUE(host.MoveMouse(header, POINT{title.left + 20, 5}));
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW));
  // The hidden column sits on the last divider: no sizing cursor, and the owner's veto
  // leaves it hidden.
  ASSERT_TRUE(host.PointAtDivider(kListId, kHiddenColumn));
  EXPECT_NE(GetCursor(), sizing);
  int refusalsBefore = m_host.m_list.m_refusals;
  ASSERT_TRUE(host.DragDivider(kListId, kHiddenColumn, 40));
  EXPECT_EQ(m_host.m_list.m_refusals, refusalsBefore + 1);
  EXPECT_EQ(host.ColumnWidth(kListId, kHiddenColumn), 0);
  EXPECT_EQ(host.ColumnWidth(kListId, 7), 80);
  EXPECT_EQ(m_driver.Finish(), "");
}

TEST_F(ListViewTest, ARowsTooltipShowsThreeLinesAndNoRowShowsNone) {
  CDialogHandle host(m_host.GetSafeHwnd());
  HWND list = m_host.m_list.GetSafeHwnd();
  RECT row{LVIR_BOUNDS, 0, 0, 0};
  ASSERT_TRUE(m_host.m_list.GetItemRect(1, &row, LVIR_BOUNDS));
  std::u16string tip = host.ToolTipAt(list, POINT{30, (row.top + row.bottom) / 2});
  EXPECT_EQ(tip, u"Bravo\nPage\nrow 1");
  EXPECT_EQ(std::count(tip.begin(), tip.end(), u'\n'), 2);
  HWND tipWindow = FindWindowW(TOOLTIPS_CLASSW, nullptr);
  ASSERT_NE(tipWindow, nullptr);
  EXPECT_EQ(SendMessage(tipWindow, TTM_GETMAXTIPWIDTH, 0, 0), 255);
  RECT shown{};
  GetWindowRect(tipWindow, &shown);
  EXPECT_LE(shown.right - shown.left, 255);
  EXPECT_TRUE(AfxSaveWindowImage(tipWindow, (Shots() / "listview_tooltip.png").string()));
  // Below the rows there is no tool: the tip goes.
  EXPECT_EQ(host.ToolTipAt(list, POINT{30, 180}), u"");
  // A tip waits for the initial delay when none showed, for the shorter reshow delay when
  // another tool's tip shows, and goes after the auto-pop delay; the user waits them out.
  const int defaults[][2] = {{TTDT_INITIAL, 500}, {TTDT_RESHOW, 100}, {TTDT_AUTOPOP, 5000}};
  for (const auto& d : defaults) EXPECT_EQ(SendMessage(tipWindow, TTM_GETDELAYTIME, d[0], 0), d[1]);
  SendMessage(tipWindow, TTM_SETDELAYTIME, TTDT_INITIAL, 600);
  SendMessage(tipWindow, TTM_SETDELAYTIME, TTDT_RESHOW, 20);
  SendMessage(tipWindow, TTM_SETDELAYTIME, TTDT_AUTOPOP, 1000);
  ASSERT_TRUE(m_host.m_list.GetItemRect(0, &row, LVIR_BOUNDS));
  POINT first{30, (row.top + row.bottom) / 2};
  ASSERT_TRUE(host.MoveMouse(list, first));
  host.Wait(100);
  EXPECT_FALSE(IsWindowVisible(tipWindow));
  EXPECT_EQ(host.ToolTipAt(list, first), u"Alpha\nView\nrow 0");
  ASSERT_TRUE(m_host.m_list.GetItemRect(2, &row, LVIR_BOUNDS));
  ASSERT_TRUE(host.MoveMouse(list, POINT{30, (row.top + row.bottom) / 2}));
  host.Wait(100);  // past the reshow delay, well before the initial one
  char16_t shownText[64] = {};
  GetWindowTextW(tipWindow, shownText, 64);
  EXPECT_TRUE(IsWindowVisible(tipWindow));
  EXPECT_EQ(std::u16string(shownText), u"Charlie\nAgent\nrow 2");
  host.Wait(1300);
  EXPECT_FALSE(IsWindowVisible(tipWindow));
  // The automatic delay sets all three from the default.
  SendMessage(tipWindow, TTM_SETDELAYTIME, TTDT_AUTOMATIC, MAKELPARAM(-1, 0));
  for (const auto& d : defaults) EXPECT_EQ(SendMessage(tipWindow, TTM_GETDELAYTIME, d[0], 0), d[1]);
}

}  // namespace

namespace {

// A list that passes its vertical scrolls on to a partner, as views shown side by side do.
HWND g_partner = nullptr;
WNDPROC g_listProc = nullptr;
LRESULT ScrollInStepProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_VSCROLL && g_partner) SendMessage(g_partner, message, wParam, lParam);
  return CallWindowProc(g_listProc, hwnd, message, wParam, lParam);
}

}  // namespace

TEST(PlainListView, WheelAndBarScrollTwoListsInStep) {
  HWND frame = CreateWindowW(u"KorvaneTestFrame", u"", WS_OVERLAPPEDWINDOW, 0, 0, 420, 200, nullptr, nullptr, nullptr, nullptr);
  HWND left = MakeReportList(frame, 50);
  HWND right = MakeReportList(frame, 50);
  g_partner = right;
  g_listProc = reinterpret_cast<WNDPROC>(SetWindowLongPtr(left, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ScrollInStepProc)));
  SendMessage(left, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);  // three rows down
  EXPECT_EQ(SendMessage(left, LVM_GETTOPINDEX, 0, 0), 3);
  EXPECT_EQ(SendMessage(right, LVM_GETTOPINDEX, 0, 0), 3);
  EXPECT_EQ(GetScrollPos(left, SB_VERT), 3);
  SendMessage(left, WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
  const LRESULT last = SendMessage(left, LVM_GETTOPINDEX, 0, 0);
  EXPECT_EQ(last + SendMessage(left, LVM_GETCOUNTPERPAGE, 0, 0), 50);  // the last page is full
  EXPECT_EQ(SendMessage(right, LVM_GETTOPINDEX, 0, 0), last);
  SendMessage(left, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 7), 0);
  EXPECT_EQ(SendMessage(right, LVM_GETTOPINDEX, 0, 0), 7);
  g_partner = nullptr;
  DestroyWindow(frame);
}

// Auto-sizing fits a column's texts (the first column's after its image), and its title too
// when asked with the header.
TEST(PlainListView, AutoSizingFitsTheTextsAndTheTitle) {
  HWND frame = CreateWindowW(u"KorvaneTestFrame", u"", WS_OVERLAPPEDWINDOW, 0, 0, 420, 200, nullptr, nullptr, nullptr, nullptr);
  CListCtrl list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 120), CWnd::FromHandle(frame), 1));
  list.InsertColumn(0, u"A rather long title", LVCFMT_LEFT, 10);
  list.InsertColumn(1, u"T", LVCFMT_LEFT, 10);
  const auto fitted = [&](int column, int how) {
    list.SetColumnWidth(column, how);
    return list.GetColumnWidth(column);
  };
  const int titleOnly = fitted(0, LVSCW_AUTOSIZE_USEHEADER);
  EXPECT_GT(titleOnly, 10);
  list.InsertItem(0, u"short");
  list.SetItemText(0, 1, u"a text much wider than its title T");
  EXPECT_EQ(fitted(0, LVSCW_AUTOSIZE_USEHEADER), titleOnly);
  EXPECT_LT(fitted(0, LVSCW_AUTOSIZE), titleOnly);
  const int wide = fitted(1, LVSCW_AUTOSIZE);
  EXPECT_GT(wide, titleOnly);
  EXPECT_EQ(fitted(1, LVSCW_AUTOSIZE_USEHEADER), wide);
  const int plain = fitted(0, LVSCW_AUTOSIZE);
  CImageList images;
  ASSERT_TRUE(images.Create(16, 16, ILC_COLOR32, 1, 0));
  list.SetImageList(images, LVSIL_SMALL);
  EXPECT_GE(fitted(0, LVSCW_AUTOSIZE), plain + 16);  // the image's room
  DestroyWindow(frame);
}

TEST(PlainListView, SideScrollsMoveTheColumnsAndTheirHitTests) {
  HWND frame = CreateWindowW(u"KorvaneTestFrame", u"", WS_OVERLAPPEDWINDOW, 0, 0, 420, 200, nullptr, nullptr, nullptr, nullptr);
  HWND list = MakeReportList(frame, 20);
  RECT headerRect{};
  GetClientRect(reinterpret_cast<HWND>(SendMessage(list, LVM_GETHEADER, 0, 0)), &headerRect);
  const int header = headerRect.bottom;
  auto columnAt = [&](int x) {
    LVHITTESTINFO hit{};
    hit.pt = POINT{x, header + 2};
    SendMessage(list, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    return hit.iSubItem;
  };
  EXPECT_EQ(columnAt(140), 0);
  EXPECT_TRUE(SendMessage(list, LVM_SCROLL, 20, 0));  // pixels across
  EXPECT_EQ(GetScrollPos(list, SB_HORZ), 20);
  EXPECT_EQ(columnAt(140), 1);
  RECT cell{};
  cell.top = 1;
  SendMessage(list, LVM_GETSUBITEMRECT, 0, reinterpret_cast<LPARAM>(&cell));
  EXPECT_EQ(cell.left, 150 - 20);
  SendMessage(list, WM_MOUSEHWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);  // a turn to the right
  EXPECT_GT(GetScrollPos(list, SB_HORZ), 20);
  SendMessage(list, WM_HSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
  EXPECT_EQ(GetScrollPos(list, SB_HORZ), 0);
  DestroyWindow(frame);
}

namespace {

// An owner that refuses selecting the row it is told to, and counts the changes it hears of.
int g_refusedRow = -1;
int g_changes = 0;
WNDPROC g_frameProc = nullptr;
LRESULT RefusingOwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY) {
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
    if (change->hdr.code == LVN_ITEMCHANGING) return change->iItem == g_refusedRow && (change->uNewState & LVIS_SELECTED);
    if (change->hdr.code == LVN_ITEMCHANGED) ++g_changes;
  }
  return CallWindowProc(g_frameProc, hwnd, message, wParam, lParam);
}

UINT RowState(HWND list, int row) { return (UINT)SendMessage(list, LVM_GETITEMSTATE, row, LVIS_SELECTED | LVIS_FOCUSED); }

}  // namespace

TEST(PlainListView, TheOwnerVetoesAStateChange) {
  HWND frame = CreateWindowW(u"KorvaneTestFrame", u"", WS_OVERLAPPEDWINDOW, 0, 0, 420, 200, nullptr, nullptr, nullptr, nullptr);
  HWND list = MakeReportList(frame, 5);
  g_frameProc = reinterpret_cast<WNDPROC>(SetWindowLongPtr(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RefusingOwnerProc)));
  g_refusedRow = 2;
  g_changes = 0;
  LVITEMW select{};
  select.stateMask = LVIS_SELECTED;
  select.state = LVIS_SELECTED;
  SendMessage(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&select));
  EXPECT_EQ(RowState(list, 1), (UINT)LVIS_SELECTED);
  EXPECT_EQ(g_changes, 1);
  SendMessage(list, LVM_SETITEMSTATE, 2, reinterpret_cast<LPARAM>(&select));
  EXPECT_EQ(RowState(list, 2), 0u);  // refused: no change and no change notice
  EXPECT_EQ(g_changes, 1);
  DestroyWindow(frame);
}

TEST(PlainListView, GridLinesAndStateImagesAreDrawn) {
  HWND frame = CreateWindowW(u"KorvaneTestFrame", u"", WS_OVERLAPPEDWINDOW, 0, 0, 420, 200, nullptr, nullptr, nullptr, nullptr);
  HWND list = MakeReportList(frame, 3);
  const COLORREF ticked = RGB(0, 160, 0);
  HIMAGELIST states = MakeColourCells(13, 13, {RGB(255, 0, 255), ticked}, RGB(255, 0, 255));
  SendMessage(list, LVM_SETIMAGELIST, LVSIL_STATE, reinterpret_cast<LPARAM>(states));
  SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_GRIDLINES, LVS_EX_GRIDLINES);
  LVITEMW item{};
  item.stateMask = LVIS_STATEIMAGEMASK;
  item.state = INDEXTOSTATEIMAGEMASK(1);
  SendMessage(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&item));
  EXPECT_EQ((UINT)SendMessage(list, LVM_GETITEMSTATE, 1, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1));
  RECT first{}, second{};
  SendMessage(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
  SendMessage(list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
  const std::string path = (std::filesystem::temp_directory_path() / ("list_grid_" + std::to_string(getpid()) + ".png")).string();
  ASSERT_TRUE(AfxSaveWindowImage(list, path));
  QImage shot(QString::fromStdString(path));
  std::filesystem::remove(path);
  ASSERT_FALSE(shot.isNull());
  auto colour = [&](int x, int y) {
    QColor c = shot.pixelColor(x, y);
    return RGB(c.red(), c.green(), c.blue());
  };
  const COLORREF grid = GetSysColor(COLOR_BTNFACE);
  ASSERT_NE(grid, GetSysColor(COLOR_WINDOW));
  const int middle = (second.top + second.bottom) / 2;
  EXPECT_EQ(colour(100, first.bottom - 1), grid);  // under a row
  EXPECT_EQ(colour(149, middle), grid);            // at the first column's right edge
  EXPECT_EQ(colour(second.left + 8, middle), ticked);
  EXPECT_NE(colour(first.left + 8, (first.top + first.bottom) / 2), ticked);  // no state image
  // Below the last row the lines go on down to the bottom of the client area.
  RECT client{};
  GetClientRect(list, &client);
  const int height = second.bottom - second.top;
  ASSERT_LT(second.bottom + 2 * height, client.bottom);
  EXPECT_EQ(colour(100, second.bottom + 2 * height - 1), grid);
  EXPECT_EQ(colour(149, client.bottom - 2), grid);
  EXPECT_NE(colour(100, second.bottom + 2 * height - 3), grid);
  // The state image, the label and below the rows, as hit tests tell them apart.
  struct Hit {
    POINT at;
    int row;
    UINT flags;
  };
  const Hit hits[] = {{{second.left + 8, middle}, 1, LVHT_ONITEMSTATEICON},
                      {{second.left + 40, middle}, 1, LVHT_ONITEMLABEL},
                      {{160, middle}, 1, LVHT_ONITEMLABEL},
                      {{100, client.bottom - 2}, -1, LVHT_NOWHERE}};
  for (const Hit& h : hits) {
    for (UINT message : {LVM_HITTEST, LVM_SUBITEMHITTEST}) {
      LVHITTESTINFO hit{};
      hit.pt = h.at;
      EXPECT_EQ(SendMessage(list, message, 0, reinterpret_cast<LPARAM>(&hit)), h.row);
      EXPECT_EQ(hit.flags, h.flags);
    }
  }
  DestroyWindow(frame);
  ImageList_Destroy(states);
}

namespace {

// An owner that records the drags the list asks it to start.
std::vector<NMLISTVIEW> g_drags;
LRESULT DragOwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == LVN_BEGINDRAG) g_drags.push_back(*reinterpret_cast<const NMLISTVIEW*>(lParam));
  return CallWindowProc(g_frameProc, hwnd, message, wParam, lParam);
}

}  // namespace

TEST(PlainListView, APressMovedPastTheThresholdBeginsOneDrag) {
  HWND frame = CreateWindowW(u"KorvaneTestFrame", u"", WS_OVERLAPPEDWINDOW, 0, 0, 420, 200, nullptr, nullptr, nullptr, nullptr);
  HWND list = MakeReportList(frame, 5);
  g_frameProc = reinterpret_cast<WNDPROC>(SetWindowLongPtr(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DragOwnerProc)));
  g_drags.clear();
  RECT row{};
  ASSERT_TRUE(SendMessage(list, LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&row)));
  const POINT press{row.left + 10, (row.top + row.bottom) / 2};
  const int reach = GetSystemMetrics(SM_CXDRAG);
  auto at = [&](int dx) { return MAKELPARAM(press.x + dx, press.y); };
  SendMessage(list, WM_LBUTTONDOWN, MK_LBUTTON, at(0));
  SendMessage(list, WM_MOUSEMOVE, MK_LBUTTON, at(reach));  // within the threshold
  EXPECT_TRUE(g_drags.empty());
  SendMessage(list, WM_MOUSEMOVE, MK_LBUTTON, at(reach + 1));
  SendMessage(list, WM_MOUSEMOVE, MK_LBUTTON, at(reach + 8));  // one drag per press
  ASSERT_EQ(g_drags.size(), 1u);
  EXPECT_EQ(g_drags[0].iItem, 2);
  EXPECT_EQ(g_drags[0].ptAction.x, press.x);
  EXPECT_EQ(g_drags[0].ptAction.y, press.y);
  // A press let go before moving, or moves without the button, begin nothing.
  SendMessage(list, WM_LBUTTONDOWN, MK_LBUTTON, at(0));
  SendMessage(list, WM_LBUTTONUP, 0, at(0));
  SendMessage(list, WM_MOUSEMOVE, MK_LBUTTON, at(reach + 8));
  SendMessage(list, WM_MOUSEMOVE, 0, at(reach + 8));
  EXPECT_EQ(g_drags.size(), 1u);
  DestroyWindow(frame);
}

namespace {

// The owner of an owner-data list: row r, column c reads "r.c"; it records the rows asked
// for and the deletion notices it hears.
std::vector<int> g_askedRows;
std::vector<UINT> g_deletions;
std::u16string g_answer;
LRESULT OwnerDataProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY) {
    auto* info = reinterpret_cast<NMLVDISPINFOW*>(lParam);
    if (info->hdr.code == LVN_GETDISPINFOW) {
      g_askedRows.push_back(info->item.iItem);
      const std::string text = std::to_string(info->item.iItem) + "." + std::to_string(info->item.iSubItem);
      g_answer.assign(text.begin(), text.end());
      if (info->item.mask & LVIF_TEXT) info->item.pszText = g_answer.data();
      return 0;
    }
    if (info->hdr.code == LVN_DELETEITEM || info->hdr.code == LVN_DELETEALLITEMS) g_deletions.push_back(info->hdr.code);
  }
  return CallWindowProc(g_frameProc, hwnd, message, wParam, lParam);
}

}  // namespace

TEST(PlainListView, AnOwnerDataListAsksForTheRowsShownOnlyAndKeepsTheirStates) {
  HWND frame = CreateWindowW(u"KorvaneTestFrame", u"", WS_OVERLAPPEDWINDOW, 0, 0, 420, 200, nullptr, nullptr, nullptr, nullptr);
  g_frameProc = reinterpret_cast<WNDPROC>(SetWindowLongPtr(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&OwnerDataProc)));
  CListCtrl list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA, CRect(0, 0, 300, 120), CWnd::FromHandle(frame), 1));
  list.InsertColumn(0, u"Name", LVCFMT_LEFT, 100);
  list.InsertColumn(1, u"Kind", LVCFMT_LEFT, 100);
  ASSERT_TRUE(list.SetItemCountEx(10000));
  EXPECT_EQ(list.GetItemCount(), 10000);
  g_askedRows.clear();
  const std::string path = (std::filesystem::temp_directory_path() / ("list_owner_data_" + std::to_string(getpid()) + ".png")).string();
  ASSERT_TRUE(AfxSaveWindowImage(list.GetSafeHwnd(), path));
  std::filesystem::remove(path);
  ASSERT_FALSE(g_askedRows.empty());
  EXPECT_LE(*std::max_element(g_askedRows.begin(), g_askedRows.end()), list.GetCountPerPage());
  EXPECT_EQ(std::u16string(list.GetItemText(7654, 1)), u"7654.1");
  // The owner keeps the rows: the list inserts, sorts and takes texts or data of none.
  EXPECT_EQ(list.InsertItem(0, u"row"), -1);
  EXPECT_FALSE(list.SetItemText(3, 1, u"text"));
  EXPECT_FALSE(list.SortItems([](LPARAM, LPARAM, LPARAM) { return 0; }, 0));
  list.SetItemData(3, 42);
  EXPECT_EQ(list.GetItemData(3), 0u);
  // States are the list's: kept for the rows a smaller count keeps, gone with the others.
  list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
  list.SetItemState(9000, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(list.GetSelectedCount(), 2);
  list.SetItemCount(5000);
  EXPECT_EQ(list.GetItemCount(), 5000);
  EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 3);
  EXPECT_EQ(list.GetSelectedCount(), 1);
  // Deleting every row is one notice, none per row.
  g_deletions.clear();
  EXPECT_TRUE(list.DeleteAllItems());
  EXPECT_EQ(list.GetItemCount(), 0);
  EXPECT_EQ(g_deletions, std::vector<UINT>{LVN_DELETEALLITEMS});
  DestroyWindow(frame);
}

namespace {

// A list that answers WM_NOTIFYFORMAT as an ANSI or a Unicode window, records the codes
// its header sends, vetoes every column sizing and answers its tooltip in either form.
class CFormatList : public CListCtrl {
 public:
  bool m_ansi = false;
  std::vector<UINT> m_headerCodes;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NOTIFYFORMAT && lParam == NF_QUERY) return m_ansi ? NFR_ANSI : NFR_UNICODE;
    return CListCtrl::WindowProc(message, wParam, lParam);
  }
  INT_PTR OnToolHitTest(CPoint, TOOLINFOW* info) const override {
    info->hwnd = m_hWnd;
    info->uId = 1;
    info->lpszText = LPSTR_TEXTCALLBACKW;
    return 1;
  }
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (hdr->code == TTN_NEEDTEXTA) {
      std::snprintf(reinterpret_cast<NMTTDISPINFOA*>(lParam)->szText, 80, "Caf\xe9 table");  // ANSI code page
      return TRUE;
    }
    if (hdr->code == TTN_NEEDTEXTW) {
      reinterpret_cast<NMTTDISPINFOW*>(lParam)->lpszText = const_cast<LPWSTR>(u"Unicode table");
      return TRUE;
    }
    if (hdr->hwndFrom != GetHeaderCtrl()->GetSafeHwnd()) return CListCtrl::OnNotify(wParam, lParam, result);
    m_headerCodes.push_back(hdr->code);
    *result = hdr->code == HDN_BEGINTRACKA || hdr->code == HDN_BEGINTRACKW;
    return TRUE;
  }
};

TEST(NotifyFormatTest, AnOwnerGetsTheHeaderAndTooltipNotificationsInTheFormItAsksFor) {
  struct Case {
    bool ansi;
    std::vector<UINT> headerCodes;  // the refused sizing, then the release over the next title
    std::u16string tip;
  };
  const Case cases[] = {{true, {HDN_BEGINTRACKA, HDN_ITEMCLICKA}, u"Caf\u00e9 table"},
                        {false, {HDN_BEGINTRACKW, HDN_ITEMCLICKW}, u"Unicode table"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ansi ? "ANSI owner" : "Unicode owner");
    CScriptedDriver driver;
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, u"FormatHost", u"Formats", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, CRect(0, 0, 300, 150), nullptr, 0));
    CFormatList list;
    list.m_ansi = c.ansi;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 150), &host, 7));
    list.InsertColumn(0, u"Name", LVCFMT_LEFT, 80);
    list.InsertColumn(1, u"Kind", LVCFMT_LEFT, 80);
    list.EnableToolTips(TRUE);
    CDialogHandle handle(host.GetSafeHwnd());
    // The veto of the sizing holds in either form.
    ASSERT_TRUE(handle.DragDivider(7, 0, 30));
    EXPECT_EQ(list.m_headerCodes, c.headerCodes);
    EXPECT_EQ(handle.ColumnWidth(7, 0), 80);
    EXPECT_EQ(handle.ToolTipAt(list.GetSafeHwnd(), POINT{40, 100}), c.tip);
    EXPECT_EQ(driver.Finish(), "");
    host.DestroyWindow();
  }
}

}  // namespace

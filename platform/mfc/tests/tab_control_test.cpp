// The tab control: its items, selection and display area through its messages, and a
// notebook dialog whose pages are dialog templates made children, switched by the user's
// clicks on the tabs (the owner may refuse a change; the window follows the page's size).
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "afxcmn.h"
#include "afxdriver.h"

namespace {

constexpr UINT kNotebook = 310;
constexpr UINT kNamesPage = 311;
constexpr UINT kFilterPage = 312;
constexpr UINT kTabId = 99;
constexpr UINT kNameEdit = 1201;
constexpr UINT kFilterEdit = 1202;

std::filesystem::path Shots() {
  std::filesystem::path dir = MFC_SCREENSHOT_DIR;
  std::filesystem::create_directories(dir);
  return dir;
}

// The product's notebook: each page is made a child of the dialog, its tab's data is the
// page window; the shown page sits in the tab's display area and the tab and the window
// grow or shrink with it (tab = page + 8 x page + 27; window = page + 36 x page + 75).
// Leaving the names page is refused while the name is empty.
class CNotebookDialog : public CDialog {
 public:
  CNotebookDialog() : CDialog(kNotebook) {}

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    m_tab.SubclassDlgItem(kTabId, this);
    AddPage(m_names, u"Names");
    AddPage(m_filter, u"Filter");
    ShowPage(0);
    return FALSE;  // the page's control has the focus
  }

  CWnd* Page(int index) const { return CWnd::FromHandle(reinterpret_cast<HWND>(m_tab.GetItemData(index))); }

  CTabCtrl m_tab;
  CDialog m_names{kNamesPage};
  CDialog m_filter{kFilterPage};
  int m_shown = -1;
  int m_refusals = 0;

 protected:
  void AddPage(CDialog& page, LPCWSTR title) {
    ASSERT_TRUE(page.Create(page.GetTemplateId(), this));
    page.ModifyStyle(WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_CHILD);
    page.SetParent(this);
    m_tab.InsertItem(TCIF_TEXT | TCIF_PARAM, m_tab.GetItemCount(), title, 0, reinterpret_cast<LPARAM>(page.GetSafeHwnd()));
  }

  void ShowPage(int index) {
    if (m_shown >= 0) Page(m_shown)->ShowWindow(SW_HIDE);
    CWnd* page = Page(index);
    CRect size;
    page->GetWindowRect(&size);
    m_tab.SetWindowPos(nullptr, 0, 0, size.Width() + 8, size.Height() + 27, SWP_NOMOVE | SWP_NOZORDER);
    SetWindowPos(nullptr, 0, 0, size.Width() + 36, size.Height() + 75, SWP_NOMOVE | SWP_NOZORDER);
    CRect display;
    m_tab.GetWindowRect(&display);
    ScreenToClient(&display);
    m_tab.AdjustRect(FALSE, &display);
    page->SetWindowPos(nullptr, display.left, display.top, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    if (CWnd* first = page->GetWindow(GW_CHILD)) {
      while (first && !(first->GetStyle() & WS_TABSTOP)) first = first->GetWindow(GW_HWNDNEXT);
      if (first) first->SetFocus();
    }
    m_shown = index;
  }

  void OnSelChanging(NMHDR*, LRESULT* result) {
    CString name;
    m_names.GetDlgItemText(kNameEdit, name);
    *result = m_shown == 0 && name.IsEmpty();
    m_refusals += (int)*result;
  }

  void OnSelChange(NMHDR*, LRESULT* result) {
    ShowPage(m_tab.GetCurSel());
    *result = 0;
  }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CNotebookDialog, CDialog)
  ON_NOTIFY(TCN_SELCHANGING, kTabId, &CNotebookDialog::OnSelChanging)
  ON_NOTIFY(TCN_SELCHANGE, kTabId, &CNotebookDialog::OnSelChange)
END_MESSAGE_MAP()

SIZE SizeOf(HWND hwnd) {
  RECT r{};
  ::GetWindowRect(hwnd, &r);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

// The page, tab and window sizes the notebook keeps, the page inside the display area, and
// the focus on its control (0: not checked).
void ExpectPageShown(CNotebookDialog& notebook, int index, UINT focusedControl) {
  HWND page = notebook.Page(index)->GetSafeHwnd();
  HWND other = notebook.Page(1 - index)->GetSafeHwnd();
  EXPECT_TRUE(::IsWindowVisible(page));
  EXPECT_FALSE(::IsWindowVisible(other));
  EXPECT_EQ(notebook.m_tab.GetCurSel(), index);
  if (focusedControl) EXPECT_EQ(::GetFocus(), ::GetDlgItem(page, (int)focusedControl));
  SIZE p = SizeOf(page), t = SizeOf(notebook.m_tab), w = SizeOf(notebook.GetSafeHwnd());
  EXPECT_EQ(t.cx, p.cx + 8);
  EXPECT_EQ(t.cy, p.cy + 27);
  EXPECT_EQ(w.cx, p.cx + 36);
  EXPECT_EQ(w.cy, p.cy + 75);
  CRect display;
  notebook.m_tab.GetWindowRect(&display);
  notebook.m_tab.AdjustRect(FALSE, &display);
  CRect shown;
  ::GetWindowRect(page, &shown);
  EXPECT_EQ(shown.left, display.left);
  EXPECT_EQ(shown.top, display.top);
}

TEST(TabControlTest, ItemsSelectionAndDisplayArea) {
  HWND host = CreateWindowW(u"KorvaneTestHost", u"", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
  CTabCtrl tab;
  ASSERT_TRUE(tab.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 110), CWnd::FromHandle(host), 5));
  EXPECT_EQ(tab.GetCurSel(), -1);
  EXPECT_EQ(tab.InsertItem(0, u"First"), 0);
  EXPECT_EQ(tab.GetCurSel(), 0);  // the first tab becomes current
  EXPECT_EQ(tab.InsertItem(TCIF_TEXT | TCIF_PARAM, 0, u"Before", 0, 77), 0);
  EXPECT_EQ(tab.GetCurSel(), 1);  // the current tab moved along
  EXPECT_EQ(tab.GetItemData(0), 77);
  EXPECT_EQ(tab.GetItemData(5), 0);

  // Setting the text leaves the data alone.
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<LPWSTR>(u"Renamed");
  EXPECT_TRUE(tab.SetItem(0, &item));
  char16_t text[4]{};
  item = TCITEMW{};
  item.mask = TCIF_TEXT | TCIF_PARAM;
  item.pszText = text;
  item.cchTextMax = 4;
  EXPECT_TRUE(tab.GetItem(0, &item));
  EXPECT_EQ(std::u16string(text), u"Ren");  // cut to the buffer
  EXPECT_EQ(item.lParam, 77);

  EXPECT_EQ(tab.SetCurSel(0), 1);
  EXPECT_EQ(tab.SetCurSel(9), -1);
  EXPECT_TRUE(tab.DeleteItem(0));
  EXPECT_EQ(tab.GetCurSel(), -1);  // the current tab went
  EXPECT_EQ(tab.GetItemCount(), 1);

  // The display area and back.
  CRect area(0, 0, 200, 100);
  tab.AdjustRect(FALSE, &area);
  EXPECT_EQ(area, CRect(4, 23, 196, 96));
  tab.AdjustRect(TRUE, &area);
  EXPECT_EQ(area, CRect(0, 0, 200, 100));

  // Tabs lie side by side in the row; a hit test finds them.
  tab.InsertItem(1, u"Second");
  CRect first, second;
  ASSERT_TRUE(tab.GetItemRect(0, &first));
  ASSERT_TRUE(tab.GetItemRect(1, &second));
  EXPECT_EQ(second.left, first.right);
  TCHITTESTINFO hit{second.CenterPoint(), 0};
  EXPECT_EQ(tab.HitTest(&hit), 1);
  EXPECT_EQ(hit.flags, (UINT)TCHT_ONITEM);
  hit.pt = CPoint(5, 60);
  EXPECT_EQ(tab.HitTest(&hit), -1);
  EXPECT_EQ(hit.flags, (UINT)TCHT_NOWHERE);
  ::DestroyWindow(host);
}

TEST(TabControlTest, ClickedTabShowsPlacesAndFocusesItsPage) {
  CScriptedDriver driver;
  CNotebookDialog notebook;
  RECT edit{};
  std::string shot = (Shots() / "tab_pages.png").string();
  driver.ExpectDialog(kNotebook, [&](CDialogHandle& d) {
    ExpectPageShown(notebook, 0, kNameEdit);
    SIZE small = SizeOf(d.Hwnd());

    // The owner refuses to leave an empty name: the page stays (the click focused the tabs).
    d.ClickTab(kTabId, 1);
    EXPECT_EQ(notebook.m_refusals, 1);
    ExpectPageShown(notebook, 0, 0);
    EXPECT_EQ(::GetFocus(), notebook.m_tab.GetSafeHwnd());

    ::SetWindowTextW(notebook.m_names.GetDlgItem(kNameEdit)->GetSafeHwnd(), u"Ada");
    d.ClickTab(kTabId, 1);
    ExpectPageShown(notebook, 1, kFilterEdit);
    SIZE large = SizeOf(d.Hwnd());
    EXPECT_GT(large.cx, small.cx);
    EXPECT_GT(large.cy, small.cy);
    EXPECT_TRUE(d.Screenshot(shot));
    ::GetWindowRect(notebook.m_filter.GetDlgItem(kFilterEdit)->GetSafeHwnd(), &edit);
    ::ScreenToClient(d.Hwnd(), reinterpret_cast<POINT*>(&edit.left));

    d.ClickTab(kTabId, 0);
    ExpectPageShown(notebook, 0, kNameEdit);
    d.Close();
  });
  EXPECT_EQ(notebook.DoModal(), IDCANCEL);
  EXPECT_EQ(driver.Finish(), "");

  // The screenshot shows the page over the tab: its edit's white field.
  QImage image(QString::fromStdString(shot));
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.pixelColor(edit.left + 10, edit.top + 6), QColor(Qt::white));
}

}  // namespace

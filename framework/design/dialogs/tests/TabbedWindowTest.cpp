// The tabbed window under the scripted driver: its tabs, switching and sizing, Enter, the
// first page's OK, Cancel and clicks, the design page's label and help, and the module's
// active window.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "DesignTreeFixture.h"
#include "afxdriver.h"
#include "win/shell.h"
#include "screenshots.h"

namespace {

// The test pages' templates and controls.
enum : UINT { IDD_LARGE_PAGE = 901, IDD_SMALL_PAGE = 902, IDC_FIND = 1005, IDC_CASE = 1100 };

// A page that counts its default button's commands and its data exchanges.
class TestPage : public CKRVDialogEx {
 public:
  TestPage(UINT templateId, const char* label) : CKRVDialogEx(templateId, nullptr, "pendax/using") {
    m_tabLabel = CKRVString(label);
    m_caption = CKRVString("Pendax");
  }
  BOOL CreateChild(CWnd* parent) override { return Create(m_nIDTemplate, parent); }
  int finds = 0;
  int saves = 0;

 protected:
  void DoDataExchange(CDataExchange* exchange) override {
    CKRVDialogEx::DoDataExchange(exchange);
    if (exchange->m_bSaveAndValidate) ++saves;
  }
  afx_msg void OnFind() { ++finds; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestPage, CKRVDialogEx)
  ON_COMMAND(IDC_FIND, &TestPage::OnFind)
  ON_COMMAND(IDC_PAGE_HELP, &CKRVHelpDialog::OnHelp)
END_MESSAGE_MAP()

std::string TabText(HWND tabs, int index) {
  char16_t text[128] = {};
  TCITEMW item = {};
  item.mask = TCIF_TEXT;
  item.pszText = reinterpret_cast<LPWSTR>(text);
  item.cchTextMax = 128;
  SendMessage(tabs, TCM_GETITEMW, index, reinterpret_cast<LPARAM>(&item));
  return FromWideString(text).GetText();
}

class TabbedWindow : public DesignTreeFixture {
 protected:
  void SetUp() override {
    DesignTreeFixture::SetUp();
    AddFiveNotes();
    ASSERT_EQ(CKRVNoteSet::Create(m_db, NOTESET_BY_SEARCH, &m_set), 0u);
    m_selection.SetDefaults();
    m_large.m_userValue = reinterpret_cast<intptr_t>(&m_selection);
    m_large.m_defaultButton = IDC_FIND;
    m_large.m_focusControl = 1000;
  }
  // Runs the window with the test pages; `script` runs inside its loop.
  INT_PTR Run(int flags, CScriptedDriver::DialogScript script) {
    CKRVDialogEx* pages[] = {&m_large, &m_small};
    m_tabbed.SetPages(pages, 2);
    m_tabbed.m_noteSet = m_set.get();
    m_tabbed.m_flags = flags;
    m_tabbed.m_helpKey = CKRVString("pendax/design");
    CScriptedDriver driver;
    driver.ExpectDialog(IDD_TABBED_MAIN, std::move(script));
    const INT_PTR result = m_tabbed.DoModal();
    EXPECT_EQ(driver.Finish(), "");
    return result;
  }
  HWND Tabs() { return m_tabbed.GetDlgItem(IDC_TABBED_TABS)->GetSafeHwnd(); }
  int TabCount() { return static_cast<int>(SendMessage(Tabs(), TCM_GETITEMCOUNT, 0, 0)); }
  CRect WindowRect() {
    CRect rect;
    m_tabbed.GetWindowRect(&rect);
    return rect;
  }
  // Ends the window as a button of the first page would.
  void EndThroughFirstPage(UINT command) { m_large.PostMessage(WM_COMMAND, command, 0); }

  DesignTypeSelection m_selection;
  TestPage m_large{IDD_LARGE_PAGE, "Search"};
  TestPage m_small{IDD_SMALL_PAGE, "Options"};
  CTabbedMainEx m_tabbed;
};

TEST_F(TabbedWindow, TabsFromThePagesAndTheWindowFollowsThePageShown) {
  const INT_PTR result = Run(0, [&](CDialogHandle& window) {
    EXPECT_EQ(TabCount(), 3);
    EXPECT_EQ(TabText(Tabs(), 0), "Search");
    EXPECT_EQ(TabText(Tabs(), 1), "Options");
    EXPECT_EQ(TabText(Tabs(), 2), "Design Notes (All)");
    EXPECT_EQ(std::string(m_tabbed.m_helpKey.GetText()), "pendax/design");
    EXPECT_TRUE(m_large.IsWindowVisible());
    const CRect large = WindowRect();
    ASSERT_TRUE(window.ClickTab(IDC_TABBED_TABS, 1));
    EXPECT_EQ(m_tabbed.GetCurrentIndex(), 1);
    EXPECT_TRUE(m_small.IsWindowVisible());
    EXPECT_FALSE(m_large.IsWindowVisible());
    const CRect small = WindowRect();
    EXPECT_LT(small.Width(), large.Width());
    EXPECT_LT(small.Height(), large.Height());
    ASSERT_TRUE(window.ClickTab(IDC_TABBED_TABS, 0));
    EXPECT_EQ(WindowRect().Size(), large.Size());
    ASSERT_TRUE(window.ClickTab(IDC_TABBED_TABS, 2));
    window.Screenshot(ScreenshotPath("tabbed_window_design_page.png"));
    EndThroughFirstPage(IDOK);
  });
  EXPECT_EQ(result, IDOK);
}

TEST_F(TabbedWindow, FlagOneShowsOnlyThePagesGiven) {
  const INT_PTR result = Run(TABBED_NO_DESIGN_PAGE, [&](CDialogHandle&) {
    EXPECT_EQ(TabCount(), 2);
    EXPECT_EQ(m_tabbed.GetPageCount(), 2);
    EndThroughFirstPage(IDCANCEL);
  });
  EXPECT_EQ(result, IDCANCEL);
}

TEST_F(TabbedWindow, EnterTriggersTheDefaultButtonOnlyWhileEnabled) {
  Run(TABBED_NO_DESIGN_PAGE, [&](CDialogHandle& window) {
    CDialogHandle first(m_large.GetSafeHwnd());
    ASSERT_TRUE(first.PressKey(1000, VK_RETURN));
    window.Wait(50);
    const int enabled = m_large.finds;
    m_large.GetDlgItem(IDC_FIND)->EnableWindow(FALSE);
    m_tabbed.SendMessage(WM_COMMAND, IDC_TABBED_ENTER, 0);
    window.Wait(50);
    EXPECT_EQ(m_large.finds, enabled);
    EXPECT_EQ(enabled, 1);
    EndThroughFirstPage(IDCANCEL);
  });
}

TEST_F(TabbedWindow, AClickOnTheFirstPageRefreshesEveryPage) {
  Run(0, [&](CDialogHandle&) {
    CDialogHandle first(m_large.GetSafeHwnd());
    const int before = m_small.saves;
    m_selection.typeFlags[DESIGN_KIND_FORM] = 1;
    auto* design = static_cast<CDesignTreeDlgEx*>(m_tabbed.GetPage(2));
    m_tree = &design->Tree();
    Tree().SetTick(Child(Tree().GetRoot(), "Forms"), false);
    ASSERT_TRUE(first.Click(IDC_FIND));
    EXPECT_EQ(m_large.finds, 1);
    EXPECT_EQ(m_small.saves, before + 1);
    // The design page wrote its ticks into the first page's selection.
    EXPECT_EQ(m_selection.typeFlags[DESIGN_KIND_FORM], 0);
    EndThroughFirstPage(IDCANCEL);
  });
}

TEST_F(TabbedWindow, TheDesignTabCountsTheTickedNotes) {
  Run(0, [&](CDialogHandle&) {
    auto* design = static_cast<CDesignTreeDlgEx*>(m_tabbed.GetPage(2));
    m_tree = &design->Tree();
    Tree().SetTick(Tree().GetRoot(), false);
    EXPECT_EQ(TabText(Tabs(), 2), "Design Notes (None)");
    Tree().SetTick(Child(Child(Tree().GetRoot(), "Views"), "All"), true);
    EXPECT_EQ(TabText(Tabs(), 2), "Design Notes (1 of 5)");
    EndThroughFirstPage(IDCANCEL);
  });
}

TEST_F(TabbedWindow, HelpOnAPageOpensItsKeyForThisRelease) {
  win::shell::ClearRequests();
  Run(TABBED_DESIGN_PAGE_HELP, [&](CDialogHandle&) {
    CDialogHandle first(m_large.GetSafeHwnd());
    ASSERT_TRUE(first.Click(IDC_PAGE_HELP));
    m_tabbed.GetPage(2)->SendMessage(WM_COMMAND, IDC_PAGE_HELP_BUTTON, 0);
    EndThroughFirstPage(IDCANCEL);
  });
  const auto requests = win::shell::Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].file, u"https://help.korvane.example/35.0/pendax/using");
  EXPECT_EQ(requests[1].file, u"https://help.korvane.example/35.0/pendax/design");
  win::shell::ClearRequests();
}

TEST_F(TabbedWindow, NoActiveWindowIsLeftOnceTheWindowIsGone) {
  Run(0, [&](CDialogHandle&) {
    EXPECT_EQ(CTabbedMainEx::ActiveWindow(), &m_tabbed);
    EndThroughFirstPage(IDOK);
  });
  EXPECT_EQ(CTabbedMainEx::ActiveWindow(), nullptr);

  // Destroyed while active, without a deactivation first.
  CTabbedMainEx modeless;
  TestPage page(IDD_SMALL_PAGE, "Only");
  CKRVDialogEx* pages[] = {&page};
  modeless.SetPages(pages, 1);
  modeless.m_flags = TABBED_NO_DESIGN_PAGE;
  ASSERT_TRUE(modeless.Create(IDD_TABBED_MAIN, nullptr));
  EXPECT_EQ(CTabbedMainEx::ActiveWindow(), &modeless);
  modeless.DestroyWindow();
  EXPECT_EQ(CTabbedMainEx::ActiveWindow(), nullptr);
}

}  // namespace

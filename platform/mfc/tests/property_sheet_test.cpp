// Property sheets driven as a user drives them: page values are stored when a page is
// left and on OK; a page refusing to be left or applied keeps the sheet open on it; no
// Apply button with PSH_NOAPPLYNOW; Help reaches the shown page.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "afxdriver.h"
#include "afxpropsheet.h"

namespace {

constexpr UINT kGeneralPage = 320;
constexpr UINT kLimitsPage = 321;
constexpr UINT kCaption = 322;
constexpr UINT kOwnerEdit = 1301;
constexpr UINT kMaximumEdit = 1302;

// The owner's name; the sheet may not be applied while the owner is "nobody".
class CGeneralPage : public CPropertyPage {
 public:
  CGeneralPage() : CPropertyPage(kGeneralPage) {}
  void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, kOwnerEdit, m_owner); }
  BOOL OnApply() override {
    ++m_applied;
    return m_owner != u"nobody" && CPropertyPage::OnApply();
  }
  CString m_owner = u"-";
  int m_applied = 0;
};

// A maximum of 1 to 99, checked when the page is left; Help is counted.
class CLimitsPage : public CPropertyPage {
 public:
  CLimitsPage() : CPropertyPage(kLimitsPage) { m_psp.dwFlags |= PSP_HASHELP; }
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, kMaximumEdit, m_maximum);
    DDV_MinMaxInt(dx, m_maximum, 1, 99);
  }
  void OnHelp() { ++m_helps; }
  int m_maximum = 10;
  int m_helps = 0;
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CLimitsPage, CPropertyPage)
  ON_COMMAND(ID_HELP, &CLimitsPage::OnHelp)
END_MESSAGE_MAP()

class PropertySheetTest : public ::testing::Test {
 protected:
  PropertySheetTest() : m_sheet(kCaption) {
    m_sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
    m_sheet.AddPage(&m_general);
    m_sheet.AddPage(&m_limits);
  }
  // The page shown now, as the user sees it.
  CDialogHandle Shown() { return CDialogHandle(m_sheet.GetActivePage()->GetSafeHwnd()); }
  void ExpectShown(int index) {
    EXPECT_EQ(m_sheet.GetActiveIndex(), index);
    EXPECT_EQ(m_sheet.GetTabControl()->GetCurSel(), index);
    EXPECT_TRUE(::IsWindowVisible(m_sheet.GetPage(index)->GetSafeHwnd()));
    HWND other = m_sheet.GetPage(1 - index)->GetSafeHwnd();
    EXPECT_TRUE(!other || !::IsWindowVisible(other));
  }

  CScriptedDriver m_driver;
  CGeneralPage m_general;
  CLimitsPage m_limits;
  CPropertySheet m_sheet;
};

TEST_F(PropertySheetTest, RefusingPageKeepsTheSheetAndOkStoresEveryPage) {
  std::filesystem::path dir = MFC_SCREENSHOT_DIR;
  std::filesystem::create_directories(dir);
  std::string shot = (dir / "property_sheet.png").string();
  m_driver.ExpectDialog(kCaption, [&](CDialogHandle& d) {
    EXPECT_EQ(d.Text(0), u"Preferences");
    EXPECT_EQ(::GetDlgItem(d.Hwnd(), ID_APPLY_NOW), nullptr);
    EXPECT_TRUE(d.IsVisible(IDHELP));
    ExpectShown(0);
    EXPECT_EQ(Shown().Text(kOwnerEdit), u"-");
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(Shown().Hwnd(), kOwnerEdit));

    // Leaving a page stores its values.
    Shown().Type(kOwnerEdit, u"Ada");
    d.ClickTab(AFX_IDC_TAB_CONTROL, 1);
    ExpectShown(1);
    EXPECT_EQ(m_general.m_owner, u"Ada");

    // A value the page refuses keeps it shown, for a tab click and for OK alike.
    Shown().Type(kMaximumEdit, u"150");
    m_driver.ExpectBox(IDOK);
    d.ClickTab(AFX_IDC_TAB_CONTROL, 0);
    ExpectShown(1);
    m_driver.ExpectBox(IDOK);
    d.Click(IDOK);
    EXPECT_TRUE(::IsWindowVisible(d.Hwnd()));
    ExpectShown(1);
    EXPECT_EQ(m_general.m_applied, 0);
    EXPECT_TRUE(d.Screenshot(shot));

    d.Click(IDHELP);
    EXPECT_EQ(m_limits.m_helps, 1);
    Shown().Type(kMaximumEdit, u"42");
    d.Click(IDOK);
  });
  EXPECT_EQ(m_sheet.DoModal(), IDOK);
  EXPECT_EQ(m_driver.Finish(), "");
  EXPECT_EQ(m_general.m_owner, u"Ada");
  EXPECT_EQ(m_limits.m_maximum, 42);
  EXPECT_EQ(m_general.m_applied, 1);

  QImage image(QString::fromStdString(shot));
  EXPECT_FALSE(image.isNull());
}

TEST_F(PropertySheetTest, PageRefusingToApplyIsShownAgain) {
  m_driver.ExpectDialog(kCaption, [&](CDialogHandle& d) {
    Shown().Type(kOwnerEdit, u"nobody");
    d.ClickTab(AFX_IDC_TAB_CONTROL, 1);
    Shown().Type(kMaximumEdit, u"5");
    d.Click(IDOK);
    ExpectShown(0);  // the general page refused and is shown again
    EXPECT_TRUE(::IsWindowVisible(d.Hwnd()));
    Shown().Type(kOwnerEdit, u"Bea");
    d.Click(IDOK);
  });
  EXPECT_EQ(m_sheet.DoModal(), IDOK);
  EXPECT_EQ(m_driver.Finish(), "");
  EXPECT_EQ(m_general.m_owner, u"Bea");
  EXPECT_EQ(m_limits.m_maximum, 5);
  EXPECT_EQ(m_general.m_applied, 2);
}

TEST_F(PropertySheetTest, CancelEndsWithoutApplying) {
  m_sheet.m_psh.dwFlags &= ~PSH_NOAPPLYNOW;
  m_driver.ExpectDialog(kCaption, [&](CDialogHandle& d) {
    EXPECT_FALSE(d.IsEnabled(ID_APPLY_NOW));  // nothing changed yet
    d.Close();
  });
  EXPECT_EQ(m_sheet.DoModal(), IDCANCEL);
  EXPECT_EQ(m_driver.Finish(), "");
  EXPECT_EQ(m_general.m_applied, 0);
  EXPECT_EQ(m_general.m_owner, u"-");
}

}  // namespace

// The small controls the suite's dialogs share: wait cursors, link labels, the help
// dialog base, and the dialogs' utilities.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "afxdriver.h"
#include "afxwin.h"
#include "core/controls/DialogUtilities.h"
#include "core/controls/HLinkCtrl.h"
#include "core/controls/KRVHelpDialog.h"
#include "core/controls/ScintillaCtrl.h"
#include "core/controls/WaitCursor.h"
#include "core/messages/FrameworkMessages.h"
#include "core/settings/SuiteSettings.h"
#include "data_dir.h"
#include "win/shell.h"

namespace {

// Records the application's wait-cursor calls.
class CRecordingApp : public CWinApp {
 public:
  CRecordingApp() : CWinApp(u"Test") {}
  // Notes the code before passing it on. The base call is needed because the tests also check the
  // nesting count that it keeps.
  void DoWaitCursor(int code) override {
    m_calls.push_back(code);
    CWinApp::DoWaitCursor(code);
  }
  // Codes in the order of the calls: 1 begins a level, 0 restores the cursor and -1 ends a level.
  std::vector<int> m_calls;
};

TEST(WaitCursor, NestedCursorsKeepTheWaitCursorUntilBothAreGone) {
  CRecordingApp app;
  {
    // Held through the base class, so the destructor that ends the level is reached by a virtual
    // call.
    std::unique_ptr<CICPLWaitCursorImpl> outer = std::make_unique<CICPLWindowsWaitCursor>();
    {
      std::unique_ptr<CICPLWaitCursorImpl> inner = std::make_unique<CICPLWindowsWaitCursor>();
      // Restoring shows the cursor again without opening a level, so the depth stays at 2.
      inner->Restore();
      EXPECT_EQ(AfxGetWaitCursorDepth(), 2);
    }
    EXPECT_EQ(AfxGetWaitCursorDepth(), 1);
    EXPECT_EQ(app.GetWaitCursorCount(), 1);
  }
  EXPECT_EQ(AfxGetWaitCursorDepth(), 0);
  // Two begins, the restore by the inner object, then one end for each object as its scope closes.
  EXPECT_EQ(app.m_calls, (std::vector<int>{1, 1, 0, -1, -1}));
}

TEST(WaitCursor, EndWaitCursorGlobalEndsALevelBegunOnTheApplication) {
  CRecordingApp app;
  app.BeginWaitCursor();
  app.BeginWaitCursor();
  // No cursor object is involved here: the global function ends a level that was begun directly on
  // the application, taking the count from 2 to 1 and then to 0.
  EndWaitCursorGlobal();
  EXPECT_EQ(app.GetWaitCursorCount(), 1);
  EndWaitCursorGlobal();
  EXPECT_EQ(AfxGetWaitCursorDepth(), 0);
}

TEST(WaitCursor, WithoutAnApplicationTheLayerKeepsTheLevel) {
  // The test means something only while no application object exists, so this is asserted first.
  ASSERT_EQ(AfxGetApp(), nullptr);
  {
    CICPLWindowsWaitCursor cursor;
    EXPECT_EQ(AfxGetWaitCursorDepth(), 1);
  }
  EXPECT_EQ(AfxGetWaitCursorDepth(), 0);
  EndWaitCursorGlobal();  // nothing to end: no crash, no level below zero
  EXPECT_EQ(AfxGetWaitCursorDepth(), 0);
}

// A product dialog: a link label over static 100 and help on button 1037.
class CLinkedDialog : public CKRVHelpDialog {
 public:
  CLinkedDialog() : CKRVHelpDialog(9240, nullptr, "varix/using") {}
  CHLinkCtrl m_link;
  // This and the fields below hold what OnInitDialog measures. The windows are gone once DoModal
  // returns, so the test can only check stored values.
  LOGFONTW m_linkFont{};
  LRESULT m_hitTest = 0;
  LRESULT m_linkBrush = 0;
  COLORREF m_linkColor = 0;
  int m_linkBackground = 0;

 protected:
  BOOL OnInitDialog() override {
    // The base class sets up the dialog first; the label is taken over after that.
    CKRVHelpDialog::OnInitDialog();
    EXPECT_TRUE(m_link.SubclassDlgItem(100, this));
    m_link.GetFont()->GetLogFont(&m_linkFont);
    // A plain static lets mouse hits pass through to its parent. The label has to answer HTCLIENT
    // to receive clicks itself.
    m_hitTest = m_link.SendMessage(WM_NCHITTEST, 0, 0);
    CClientDC dc(&m_link);
    // Plays the part of a parent that reflects the colour request to the control. The label sets
    // text colour and background mode on the passed device context, so both are read from it
    // afterwards, and the brush is the return value.
    m_linkBrush = m_link.SendMessage(WM_REFLECT_BASE + WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.GetSafeHdc()),
                                     reinterpret_cast<LPARAM>(m_link.GetSafeHwnd()));
    m_linkColor = dc.GetTextColor();
    m_linkBackground = dc.GetBkMode();
    return TRUE;
  }
  DECLARE_MESSAGE_MAP()
};

// The help button's command is routed to the handler inherited from the base class.
BEGIN_MESSAGE_MAP(CLinkedDialog, CKRVHelpDialog)
  ON_COMMAND(ID_KRV_HELP_BUTTON, &CKRVHelpDialog::OnHelp)
END_MESSAGE_MAP()

class LinksAndHelp : public ::testing::Test {
 protected:
  // The recorded shell requests are shared by the whole process, so they are cleared before and
  // after each test.
  void SetUp() override {
    SelectMessageLanguage(MESSAGE_LANGUAGE_ENGLISH);
    win::shell::ClearRequests();
  }
  void TearDown() override { win::shell::ClearRequests(); }
};

TEST_F(LinksAndHelp, ALinkLabelOpensItsTextAndTheHelpButtonItsTopic) {
  CScriptedDriver driver;
  // The script must be in place before DoModal, which plays it. Its last click closes the dialog,
  // and without it the modal loop would not end.
  driver.ExpectDialog(9240, [](CDialogHandle& d) {
    d.Click(100);
    d.Click(ID_KRV_HELP_BUTTON);
    d.Click(IDOK);
  });
  CLinkedDialog dialog;
  dialog.DoModal();
  // An empty answer means that the driver has nothing to report about the expected dialog.
  EXPECT_EQ(driver.Finish(), "");
  EXPECT_EQ(dialog.m_link.GetTarget(), u"mailto:someone@example.org");
  EXPECT_NE(dialog.m_link.GetLinkCursor(), nullptr);
  EXPECT_EQ(dialog.m_linkFont.lfUnderline, 1);
  EXPECT_EQ(dialog.m_hitTest, HTCLIENT);
  EXPECT_EQ(dialog.m_linkColor, RGB(0, 0, 255));
  EXPECT_EQ(dialog.m_linkBackground, TRANSPARENT);
  EXPECT_EQ(dialog.m_linkBrush, reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH)));
  const auto requests = win::shell::Requests();
  // Asserted before indexing. The requests stand in click order, the link first and the help topic
  // second.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].verb, u"");  // the shell's default verb
  EXPECT_EQ(requests[0].file, u"mailto:someone@example.org");
  EXPECT_EQ(requests[1].verb, u"open");
  EXPECT_EQ(requests[1].file, u"https://help.korvane.example/35.0/varix/using");
}

TEST(ScintillaCtrl, ACreatedControlTakesThePlaceholdersPlaceInTheTabOrder) {
  CDialog host;
  ASSERT_TRUE(host.Create(9241, nullptr));
  // Handle and rectangle are taken now, because the placeholder is destroyed when the control
  // replaces it.
  const HWND placeholder = host.GetDlgItem(20)->GetSafeHwnd();
  CRect placeholderRect;
  ::GetWindowRect(placeholder, &placeholderRect);
  {
    CScintillaCtrl source;
    // The failed attempt must leave the object usable, since the same object is created
    // successfully on the next line.
    EXPECT_FALSE(source.CreateOverControl(99, &host));  // no such placeholder
    ASSERT_TRUE(source.CreateOverControl(20, &host));
    EXPECT_FALSE(IsWindow(placeholder));
    EXPECT_EQ(host.GetDlgItem(20)->GetSafeHwnd(), source.GetSafeHwnd());
    // The tab order follows the window order, so the new control must stand exactly between items
    // 10 and 30. It also takes over the ID 20.
    EXPECT_EQ(GetWindow(host.GetDlgItem(10)->GetSafeHwnd(), GW_HWNDNEXT), source.GetSafeHwnd());
    EXPECT_EQ(GetWindow(source.GetSafeHwnd(), GW_HWNDNEXT), host.GetDlgItem(30)->GetSafeHwnd());
    EXPECT_TRUE(source.GetStyle() & WS_VISIBLE);
    CRect rect;
    source.GetWindowRect(&rect);
    EXPECT_EQ(rect, placeholderRect);
    EXPECT_STREQ(source.GetRuntimeClass()->m_lpszClassName, "CScintillaCtrl");

    // Messages go through the direct function; text is UTF-8.
    EXPECT_EQ(source.SendScintilla(SCI_GETCODEPAGE), SC_CP_UTF8);
    source.SendScintilla(SCI_SETTEXT, 0, reinterpret_cast<sptr_t>("caf\xC3\xA9"));
    // The length counts bytes: three letters plus two bytes for the accented one.
    EXPECT_EQ(source.SendScintilla(SCI_GETLENGTH), 5);
  }
  EXPECT_EQ(host.GetDlgItem(20), nullptr);  // the wrapper's window went with it
  host.DestroyWindow();
}

TEST(DialogUtilities, WideToUtf8String) {
  EXPECT_EQ(WideToUtf8String(u"", -1), "");
  // A length of -1 reads up to the closing NUL. The accented letters take two bytes each and the
  // last character three, so with the two plain ones the result has 9 bytes.
  EXPECT_EQ(WideToUtf8String(u"\u00e9t\u00e9 \u65e5", -1), "\xc3\xa9t\xc3\xa9 \xe6\x97\xa5");
  // A given length counts characters of the wide input and cuts the text there.
  EXPECT_EQ(WideToUtf8String(u"abcdef", 3), "abc");
  EXPECT_EQ(WideToUtf8String(u"ab\0cd", 5), "ab");  // up to the first NUL
}

class DialogFiles : public rivov::testkit::PlatformTest {};

TEST_F(DialogFiles, WindowPlacementIsSavedInTheProductSection) {
  WINDOWPLACEMENT placement{};
  // A RECT lists left, top, right, bottom, while the stored text is top, left, bottom, right. So
  // 10, 20, 310, 420 is saved as "20,10,420,310", followed by 1 for a maximized window and 0 for a
  // normal one.
  placement.rcNormalPosition = RECT{10, 20, 310, 420};
  placement.showCmd = SW_SHOWNORMAL;
  ASSERT_EQ(SaveWindowPlacement(placement, "NOLVA"), 0u);
  CKRVString value;
  ASSERT_TRUE(ReadIniString("NOLVA", "WindowInfo", &value));
  EXPECT_STREQ(value, "20,10,420,310,0");
  placement.showCmd = SW_SHOWMAXIMIZED;
  // The third argument replaces the default key "WindowInfo".
  ASSERT_EQ(SaveWindowPlacement(placement, "Samrel", "ProfileWindow"), 0u);
  ASSERT_TRUE(ReadIniString("Samrel", "ProfileWindow", &value));
  EXPECT_STREQ(value, "20,10,420,310,1");
}

// A remembered placement is applied only when it lies on the screen and is large enough.
TEST_F(DialogFiles, WindowPlacementIsRestoredWhenItFits) {
  HWND window = CreateWindowW(u"STATIC", u"Frame", WS_OVERLAPPEDWINDOW, 10, 20, 300, 200, nullptr, nullptr, nullptr,
                              nullptr);
  ASSERT_NE(window, nullptr);
  // The right edge of the whole virtual screen, across all monitors. One case below starts 20
  // pixels left of it, so only a narrow strip would be visible and the placement is refused.
  const int screenRight = GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN);
  // In the stored order, "50,40,350,440" runs from left 40 to right 440. That is a width of 400,
  // which passes without a minimum and fails a minimum of 401.
  const struct {
    std::string stored;
    int minimumWidth;
    bool applied;
  } cases[] = {
      {"50,40,350,440,0", 0, true},
      {"50,40,350,440,0", 401, false},                                             // narrower than the minimum
      {"50," + std::to_string(screenRight - 20) + ",350," + std::to_string(screenRight + 400) + ",0", 0, false},
      {"50,40,350", 0, false},                                                     // four numbers missing one
      {"", 0, false},
  };
  for (const auto& c : cases) {
    WriteIniString("Pendax", "WindowInfo", CKRVString(c.stored.c_str()));
    EXPECT_EQ(RestoreWindowPlacement(window, "Pendax", c.minimumWidth, 0), c.applied) << c.stored;
  }
  WriteIniString("Pendax", "WindowInfo", CKRVString("60,30,360,530,1"));
  ASSERT_TRUE(RestoreWindowPlacement(window, "Pendax", 0, 0));
  WINDOWPLACEMENT placement{};
  ASSERT_TRUE(GetWindowPlacement(window, &placement));
  // Windows keeps the normal position apart from the maximized state, so the stored left edge 30
  // and bottom edge 360 can be read even though the window is maximized.
  EXPECT_EQ(placement.rcNormalPosition.left, 30);
  EXPECT_EQ(placement.rcNormalPosition.bottom, 360);
  EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
  DestroyWindow(window);
}

TEST_F(DialogFiles, DeleteFileByNameAnswersWhetherTheFileWent) {
  const std::string path = data_dir_.File("old report.txt");
  // The stream is a temporary that closes at the end of this statement, so the file is not held
  // open when it is deleted.
  std::ofstream(path) << "x";
  EXPECT_TRUE(DeleteFileByName(CKRVString(path.c_str())));
  EXPECT_FALSE(std::filesystem::exists(path));
  // The file is already gone, so the second call answers false.
  EXPECT_FALSE(DeleteFileByName(CKRVString(path.c_str())));
}

}  // namespace

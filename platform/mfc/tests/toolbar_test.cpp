// A toolbar inside a dialog, loaded from the toolbar resources: laid out above the
// dialog's controls by RepositionBars, a click sends its command, its tooltip shows the
// string table's text in either text form, and a button command UI disables sends nothing.
#include <gtest/gtest.h>

#include <QImage>
#include <cstring>
#include <filesystem>

#include "afxdriver.h"
#include "afxext.h"
#include "afxpriv.h"

namespace {

constexpr UINT kDialog = 340;
constexpr UINT kToolbar = 106;
constexpr UINT kEdit = 1501;
constexpr UINT kOpen = 40001;
constexpr UINT kDelete = 40003;
constexpr UINT kRename = 40004;
constexpr UINT kGrid = 40013;
constexpr UINT kLast = 40106;

// The product's dialog toolbar: made in OnInitDialog (a failure fails the dialog), the
// controls moved down by its height, its buttons updated on the dialog's idle time.
class CToolbarDialog : public CDialog {
 public:
  CToolbarDialog() : CDialog(kDialog) {}
  CToolBar m_bar;
  bool m_canDelete = false;
  bool m_grid = true;
  bool m_ansi = false;
  std::vector<UINT> m_commands;

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    if (!m_bar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY) || !m_bar.LoadToolBar(kToolbar)) {
      EndDialog(-1);
      return TRUE;
    }
    CRect start, now;
    GetClientRect(&start);
    RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, 0, reposQuery, &now);
    int down = now.top - start.top;
    for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
      if (child == &m_bar) continue;
      CRect r;
      child->GetWindowRect(&r);
      ScreenToClient(&r);
      child->MoveWindow(r.left, r.top + down, r.Width(), r.Height());
    }
    CRect window;
    GetWindowRect(&window);
    SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() + down, SWP_NOMOVE | SWP_NOZORDER);
    RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, 0);
    return TRUE;
  }

  // The tip is the part of the command's string after the newline.
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header->code != TTN_NEEDTEXTW && header->code != TTN_NEEDTEXTA) return CDialog::OnNotify(wParam, lParam, result);
    CString text;
    text.LoadString((UINT)header->idFrom);
    std::u16string tip(text.GetString());
    tip = tip.substr(tip.find(u'\n') + 1);
    if (header->code == TTN_NEEDTEXTW) {
      tip.copy(reinterpret_cast<NMTTDISPINFOW*>(lParam)->szText, 79);
    } else {
      std::string ansi(tip.begin(), tip.end());  // the tips are ASCII
      std::strncpy(reinterpret_cast<NMTTDISPINFOA*>(lParam)->szText, ansi.c_str(), 79);
    }
    return TRUE;
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NOTIFYFORMAT && lParam == NF_QUERY) return m_ansi ? NFR_ANSI : NFR_UNICODE;
    return CDialog::WindowProc(message, wParam, lParam);
  }
  LRESULT OnKickIdle(WPARAM, LPARAM) {
    SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    return 0;
  }
  void OnUpdateDelete(CCmdUI* ui) { ui->Enable(m_canDelete); }
  void OnUpdateGrid(CCmdUI* ui) { ui->SetCheck(m_grid ? 1 : 0); }
  void OnButton(UINT id) { m_commands.push_back(id); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CToolbarDialog, CDialog)
  ON_MESSAGE(WM_KICKIDLE, &CToolbarDialog::OnKickIdle)
  ON_UPDATE_COMMAND_UI(kDelete, &CToolbarDialog::OnUpdateDelete)
  ON_UPDATE_COMMAND_UI(kGrid, &CToolbarDialog::OnUpdateGrid)
  ON_COMMAND_RANGE(kOpen, kLast, &CToolbarDialog::OnButton)
END_MESSAGE_MAP()

LRESULT ButtonState(HWND bar, UINT message, UINT command) { return ::SendMessage(bar, message, command, 0); }

TEST(ToolbarTest, ClicksTipsAndCommandUiStates) {
  std::filesystem::path dir = MFC_SCREENSHOT_DIR;
  std::filesystem::create_directories(dir);
  std::string shot = (dir / "toolbar.png").string();
  std::string enabledShot = (dir / "toolbar_delete_enabled.png").string();
  CRect deleteButton;
  CScriptedDriver driver;
  CToolbarDialog dialog;
  driver.ExpectDialog(kDialog, [&](CDialogHandle& d) {
    HWND bar = d.Item(AFX_IDW_TOOLBAR);
    EXPECT_EQ(dialog.m_bar.GetCount(), 21);  // 14 buttons, 7 separators
    EXPECT_EQ(dialog.m_bar.GetItemID(1), 0u);
    CRect button;
    dialog.m_bar.GetItemRect(0, &button);
    EXPECT_EQ(button.Size(), CSize(31, 29));
    // The bar along the top; the edit moved below it.
    EXPECT_EQ(d.Rect(AFX_IDW_TOOLBAR).top, 0);
    EXPECT_GE(d.Rect(kEdit).top, d.Rect(AFX_IDW_TOOLBAR).bottom);

    d.Wait(50);  // idle time: the buttons take their command-UI states
    EXPECT_EQ(ButtonState(bar, TB_ISBUTTONENABLED, kDelete), 0);
    EXPECT_EQ(ButtonState(bar, TB_ISBUTTONENABLED, kRename), 1);
    EXPECT_EQ(ButtonState(bar, TB_ISBUTTONCHECKED, kGrid), 1);
    EXPECT_TRUE(d.Screenshot(shot));
    dialog.m_bar.GetItemRect(dialog.m_bar.CommandToIndex(kDelete), &deleteButton);

    d.ClickToolButton(AFX_IDW_TOOLBAR, kOpen);
    d.ClickToolButton(AFX_IDW_TOOLBAR, kDelete);  // disabled: nothing arrives
    EXPECT_EQ(dialog.m_commands, std::vector<UINT>{kOpen});
    dialog.m_canDelete = true;
    dialog.m_grid = false;
    d.Wait(50);
    EXPECT_EQ(ButtonState(bar, TB_ISBUTTONCHECKED, kGrid), 0);
    EXPECT_TRUE(d.Screenshot(enabledShot));
    d.ClickToolButton(AFX_IDW_TOOLBAR, kDelete);
    EXPECT_EQ(dialog.m_commands, (std::vector<UINT>{kOpen, kDelete}));

    EXPECT_EQ(d.ToolButtonTip(AFX_IDW_TOOLBAR, kOpen), u"Open");
    dialog.m_ansi = true;
    EXPECT_EQ(d.ToolButtonTip(AFX_IDW_TOOLBAR, kRename), u"Rename");
    d.Click(IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(driver.Finish(), "");

  // The Delete button's picture is drawn differently (blended) while it is disabled.
  QImage disabled(QString::fromStdString(shot));
  QImage enabled(QString::fromStdString(enabledShot));
  ASSERT_FALSE(disabled.isNull() || enabled.isNull());
  QPoint centre(deleteButton.CenterPoint().x, deleteButton.CenterPoint().y);
  EXPECT_NE(disabled.pixelColor(centre), enabled.pixelColor(centre));
}

TEST(ToolbarTest, MissingToolbarResourceFailsTheLoad) {
  HWND host = CreateWindowW(u"KorvaneTestHost", u"", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
  CToolBar bar;
  ASSERT_TRUE(bar.Create(CWnd::FromHandle(host)));
  EXPECT_FALSE(bar.LoadToolBar(999));
  EXPECT_EQ(bar.GetCount(), 0);
  ::DestroyWindow(host);
}

}  // namespace

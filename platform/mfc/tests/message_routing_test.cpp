// Message maps and routing: commands, ranges, notifications, reflection to the control's
// object, command-state updates, procedure chains through subclassing, dynamic creation,
// and a dialog read from a resource script.
#include <gtest/gtest.h>

#include "afxdriver.h"
#include "afxwin.h"

namespace {

// A control that handles its own click by reflection, unless told not to.
class CReflectingButton : public CButton {
 public:
  bool takeClick = true;
  int clicks = 0;

 protected:
  afx_msg void OnClickedReflect() { ++clicks; }
  // With takeClick false the base is never called, so the reflect entry in this class's map is not
  // consulted. The FALSE result means the notification was not taken here, and it goes on to the
  // parent's own map.
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    return takeClick && CButton::OnChildNotify(message, wParam, lParam, result);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectingButton, CButton)
  ON_CONTROL_REFLECT(BN_CLICKED, &CReflectingButton::OnClickedReflect)
END_MESSAGE_MAP()

class CHost : public CWnd {
  // Registers the class by name with a way to construct it, which is what CRuntimeClass::FromName
  // and CreateObject rely on below. It needs a constructor without arguments.
  DECLARE_DYNCREATE(CHost)

 public:
  std::vector<std::string> calls;
  // Read by OnUpdatePaste only while a popup is being opened; changing it does not touch a menu
  // item by itself.
  bool allowPaste = false;

 protected:
  afx_msg void OnCopy() { calls.push_back("copy"); }
  afx_msg void OnRange(UINT id) { calls.push_back("range " + std::to_string(id)); }
  afx_msg void OnButton() { calls.push_back("button"); }
  afx_msg LRESULT OnCustom(WPARAM wParam, LPARAM lParam) { return (LRESULT)(wParam + lParam); }
  // The value put in result becomes what SendMessage returns for the WM_NOTIFY.
  afx_msg void OnDrop(NMHDR* header, LRESULT* result) {
    calls.push_back("notify " + std::to_string(header->idFrom));
    *result = 7;
  }
  afx_msg void OnUpdatePaste(CCmdUI* ui) { ui->Enable(allowPaste); }
  DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CHost, CWnd)

BEGIN_MESSAGE_MAP(CHost, CWnd)
  ON_COMMAND(1313, &CHost::OnCopy)
  ON_COMMAND_RANGE(60001, 60003, &CHost::OnRange)
  ON_BN_CLICKED(20, &CHost::OnButton)
  ON_MESSAGE(WM_APP + 1, &CHost::OnCustom)
  ON_NOTIFY(0x8063, 30, &CHost::OnDrop)
  ON_UPDATE_COMMAND_UI(1314, &CHost::OnUpdatePaste)
END_MESSAGE_MAP()

TEST(MessageRoutingTest, MapsRouteCommandsRangesMessagesAndNotifications) {
  CHost host;
  ASSERT_TRUE(host.CreateEx(0, u"KorvaneTestHost", u"Host", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100), nullptr, 0));
  // With lParam 0 and a zero high word in wParam this is a menu command, not a control's
  // notification. The ids up to 60004 still fit in the low word.
  host.SendMessage(WM_COMMAND, 1313);
  host.SendMessage(WM_COMMAND, 60002);
  host.SendMessage(WM_COMMAND, 60004);  // outside the range: nobody
  EXPECT_EQ(host.SendMessage(WM_APP + 1, 2, 3), 5);
  // The map entry matches on the code 0x8063 together with the id 30, so both must be in the
  // header; OnDrop then reads the id from it.
  NMHDR header{nullptr, 30, 0x8063};
  EXPECT_EQ(host.SendMessage(WM_NOTIFY, 30, reinterpret_cast<LPARAM>(&header)), 7);
  // Order matters here. OnCustom leaves no entry, since its only trace is the returned sum 2 + 3 =
  // 5.
  std::vector<std::string> expected{"copy", "range 60002", "notify 30"};
  EXPECT_EQ(host.calls, expected);
}

TEST(MessageRoutingTest, ReflectionLetsTheControlTakeItsOwnNotification) {
  CHost host;
  ASSERT_TRUE(host.CreateEx(0, u"KorvaneTestHost", u"Host", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100), nullptr, 0));
  CReflectingButton button;
  // Id 20 is also the one in the host's ON_BN_CLICKED entry, so both objects have a handler for
  // the same click and the test shows which one gets it.
  ASSERT_TRUE(button.Create(u"Go", WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 40, 20), &host, 20));
  button.SendMessage(BM_CLICK);
  EXPECT_EQ(button.clicks, 1);
  EXPECT_TRUE(host.calls.empty());
  button.takeClick = false;
  button.SendMessage(BM_CLICK);
  EXPECT_EQ(host.calls, std::vector<std::string>{"button"});
}

TEST(MessageRoutingTest, CommandStateComesFromUpdateHandlersWhenAPopupOpens) {
  CHost host;
  ASSERT_TRUE(host.CreateEx(0, u"KorvaneTestHost", u"Host", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100), nullptr, 0));
  CMenu popup;
  popup.CreatePopupMenu();
  popup.AppendMenu(MF_STRING, 1313, u"&Copy");
  popup.AppendMenu(MF_STRING, 1314, u"&Paste");
  // Sent by hand in place of opening the popup: the host looks up an update handler for the items
  // and sets their state from it.
  host.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup.GetSafeHmenu()), 0);
  EXPECT_EQ(popup.GetMenuState(1314, MF_BYCOMMAND) & MF_GRAYED, (UINT)MF_GRAYED);
  host.allowPaste = true;
  // The state is worked out afresh on each opening, so the message has to be sent again before the
  // new allowPaste shows in the menu.
  host.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup.GetSafeHmenu()), 0);
  EXPECT_EQ(popup.GetMenuState(1314, MF_BYCOMMAND) & MF_GRAYED, 0u);
}

// Subclassing keeps the control's own procedure as the default: an edit subclassed by an
// object that filters characters still edits.
class CDigitsOnly : public CEdit {
 protected:
  // A character outside 0 to 9 is dropped by not passing it to the base. Only WM_CHAR is filtered;
  // text set through SetWindowText or ReplaceSel does not come this way.
  afx_msg void OnChar(UINT ch, UINT repeat, UINT flags) {
    if (ch >= '0' && ch <= '9') CEdit::OnChar(ch, repeat, flags);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDigitsOnly, CEdit)
  ON_WM_CHAR()
END_MESSAGE_MAP()

TEST(MessageRoutingTest, SubclassedControlsKeepTheirOwnProcedureBehindTheObject) {
  HWND frame = CreateWindowW(u"KorvaneTestHost", u"", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
  // For a child window the menu argument carries the control id, here 5.
  HWND edit = CreateWindowW(u"EDIT", u"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, frame, reinterpret_cast<HMENU>(5), nullptr, nullptr);
  WNDPROC before = reinterpret_cast<WNDPROC>(GetWindowLongPtr(edit, GWLP_WNDPROC));
  {
    // The inner scope ends the object while the window lives on, so the checks after it see the
    // edit without its wrapper.
    CDigitsOnly digits;
    ASSERT_TRUE(digits.SubclassWindow(edit));
    EXPECT_NE(reinterpret_cast<WNDPROC>(GetWindowLongPtr(edit, GWLP_WNDPROC)), before);
    digits.SetWindowText(u"12");
    // Selects the whole text, so that ReplaceSel replaces "12" instead of adding "34" to it.
    digits.SetSel(0, -1);
    digits.ReplaceSel(u"34");  // default procedure behind the object
    CString text;
    digits.GetWindowText(text);
    EXPECT_EQ(text, u"34");
    EXPECT_EQ(CWnd::FromHandlePermanent(edit), &digits);
    EXPECT_EQ(digits.UnsubclassWindow(), edit);
  }
  EXPECT_TRUE(IsWindow(edit));  // unsubclassed objects leave the window alone
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtr(edit, GWLP_WNDPROC)), before);
  EXPECT_NE(CWnd::FromHandle(edit), nullptr);  // a temporary wrapper
  EXPECT_EQ(CWnd::FromHandlePermanent(edit), nullptr);
  DestroyWindow(frame);
}

TEST(MessageRoutingTest, ClassesAreCreatedByName) {
  const CRuntimeClass* cls = CRuntimeClass::FromName("CHost");
  ASSERT_NE(cls, nullptr);
  // CreateObject hands over a heap object that the caller must delete. Only the object is made; no
  // window is created for it.
  std::unique_ptr<CObject> object(cls->CreateObject());
  EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CWnd)));
  EXPECT_FALSE(object->IsKindOf(RUNTIME_CLASS(CDialog)));
  EXPECT_EQ(CRuntimeClass::FromName("CNoSuchClass"), nullptr);
}

TEST(MessageRoutingTest, DialogsComeFromTheModulesResourceScript) {
  CScriptedDriver driver;
  // The script must be registered before DoModal, which does not return until the dialog is
  // closed.
  driver.ExpectDialog(300, [](CDialogHandle& d) {
    EXPECT_EQ(d.Text(0), u"Rename");
    EXPECT_FALSE(d.IsVisible(2011));  // no WS_VISIBLE in the script
    EXPECT_FALSE(IsWindowVisible(d.Item(2011)));
    EXPECT_TRUE(d.IsVisible(1100));
    d.Type(1100, u"Snapshot");
    d.Click(IDOK);
  });
  class CRename : public CDialog {
   public:
    CRename() : CDialog(300) {}
    CString name;
    // One exchange serves both directions: it fills the edit when the dialog opens and copies the
    // typed text into name on OK.
    void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, 1100, name); }
  } dialog;
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.name, u"Snapshot");
  EXPECT_EQ(driver.Finish(), "");
  // No template has this id, so DoModal fails with -1 before a dialog appears and no script is
  // needed.
  CDialog missing(999);
  EXPECT_EQ(missing.DoModal(), -1);
}

// The rename dialog asking for a number instead.
class CCount : public CDialog {
 public:
  CCount() : CDialog(300) {}
  int count = 5;
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, 1100, count);
    // Must directly follow the DDX_Text for the same field, as it checks the value just read and a
    // failure sends the user back to that control.
    DDV_MinMaxInt(dx, count, 1, 99);
  }
};

TEST(MessageRoutingTest, NumbersThatDoNotParseOrFitKeepTheDialogOpen) {
  CScriptedDriver driver;
  // "12a" fails in DDX_Text, "120" parses but exceeds 99, and each failure shows a box and leaves
  // the dialog open. " 42 " passes because spaces around the number are accepted.
  driver.ExpectDialog(300, [](CDialogHandle& d) {
    EXPECT_EQ(d.Text(1100), u"5");
    d.Type(1100, u"12a");
    d.Click(IDOK);
    d.Type(1100, u"120");
    d.Click(IDOK);
    EXPECT_TRUE(IsWindowVisible(d.Hwnd()));
    d.Type(1100, u" 42 ");
    d.Click(IDOK);
  });
  driver.ExpectBox(IDOK, u"Please enter an integer.");
  driver.ExpectBox(IDOK, u"between 1 and 99");
  CCount dialog;
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.count, 42);
  EXPECT_EQ(driver.Finish(), "");
}

// A dialog made into a page of another window, taking Delete before its controls do.
class CPage : public CDialog {
 public:
  CPage() : CDialog(300) {}
  int deletes = 0;
  // TRUE ends the message before it is dispatched, so the focused control never sees the Delete
  // key.
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message != WM_KEYDOWN || msg->wParam != VK_DELETE) return FALSE;
    ++deletes;
    return TRUE;
  }
};

TEST(MessageRoutingTest, DialogsBecomeChildPagesAndPreTranslateKeys) {
  HWND host = CreateWindowW(u"KorvaneTestHost", u"Tabs", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
  CPage page;
  ASSERT_TRUE(page.Create(300, CWnd::FromHandle(host)));
  // The child style is set before SetParent; a window still styled as a popup would not be treated
  // as a child of its new parent.
  page.ModifyStyle(WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_CHILD);
  page.SetParent(CWnd::FromHandle(host));
  // The position now counts from the host's client area. SWP_NOSIZE makes the two zeros for width
  // and height ignored.
  page.SetWindowPos(nullptr, 5, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  page.ShowWindow(SW_SHOW);
  EXPECT_EQ(GetParent(page.GetSafeHwnd()), host);
  EXPECT_EQ(GetAncestor(page.GetSafeHwnd(), GA_ROOT), host);
  EXPECT_TRUE(page.GetStyle() & WS_CHILD);
  EXPECT_FALSE(page.GetStyle() & WS_CAPTION);
  RECT r{};
  page.GetWindowRect(&r);
  EXPECT_EQ(r.left, 5);
  EXPECT_EQ(r.top, 30);
  CDialogHandle d(page.GetSafeHwnd());
  // The key is aimed at the edit, yet the page counts it, since its PreTranslateMessage runs
  // first.
  d.PressKey(1100, VK_DELETE);
  EXPECT_EQ(page.deletes, 1);
  DestroyWindow(host);
  EXPECT_EQ(page.GetSafeHwnd(), nullptr);  // the page went with its new parent
}

}  // namespace

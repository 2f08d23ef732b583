// Windows without dialogs: the handle table, geometry and deferred moves, posted messages,
// timers, procedure chains, menus with command state, placement, the wait cursor and
// check boxes whose text wraps.
#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <set>
#include <vector>

#include "afxdriver.h"
#include "afxwin.h"
#include "processthreadsapi.h"
#include "win/window_list.h"

namespace {

// Records the messages a window receives, then passes them on.
std::vector<UINT>* g_seen = nullptr;
// The replaced procedure of the window under test. Both procedures in these tests that stand in
// for a window's own forward through it, so only one window can be hooked at a time.
WNDPROC g_previous = nullptr;

// With g_seen null it merely forwards. Tests clear g_seen before their local vector goes away,
// because the hooked window may still receive messages while it is destroyed.
LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (g_seen) g_seen->push_back(message);
  return CallWindowProc(g_previous, hwnd, message, wParam, lParam);
}

// Created hidden at 10,20. The geometry tests count on that position.
HWND MakeTopLevel() { return CreateWindowW(u"KorvaneTestFrame", u"Frame", WS_OVERLAPPEDWINDOW, 10, 20, 300, 200, nullptr, nullptr, nullptr, nullptr); }

// A child window's id travels in the menu parameter. A style passed in replaces the default
// WS_VISIBLE, so callers must repeat that flag if they want a visible child. The size of 50 by 20
// is checked by a later test.
HWND MakeChild(HWND parent, UINT id, LPCWSTR cls, DWORD style = WS_VISIBLE) {
  return CreateWindowW(cls, u"", WS_CHILD | style, 5, 6, 50, 20, parent, reinterpret_cast<HMENU>((uintptr_t)id), nullptr, nullptr);
}

TEST(WindowTest, HandleTableFollowsCreationAndDestruction) {
  HWND frame = MakeTopLevel();
  HWND edit = MakeChild(frame, 10, u"EDIT");
  HWND button = MakeChild(frame, 11, u"BUTTON");
  ASSERT_TRUE(IsWindow(frame) && IsWindow(edit) && IsWindow(button));
  EXPECT_EQ(GetDlgItem(frame, 11), button);
  EXPECT_EQ(GetParent(edit), frame);
  // Siblings are linked in the order of creation, so edit is the first child and button follows
  // it.
  EXPECT_EQ(GetWindow(frame, GW_CHILD), edit);
  EXPECT_EQ(GetWindow(edit, GW_HWNDNEXT), button);
  EXPECT_EQ(GetAncestor(button, GA_ROOT), frame);
  EXPECT_TRUE(SetWindowTextW(edit, u"text"));
  // Room for two characters and the null. The returned length leaves out the null, so "text" gives
  // 2 and "te".
  char16_t buffer[3];
  EXPECT_EQ(GetWindowTextW(edit, buffer, 3), 2);  // cut to the buffer
  EXPECT_EQ(std::u16string(buffer), u"te");
  EXPECT_TRUE(DestroyWindow(frame));
  // Only the frame was destroyed, and its children have to go with it.
  EXPECT_FALSE(IsWindow(frame) || IsWindow(edit) || IsWindow(button));
  EXPECT_EQ(SendMessage(edit, WM_GETTEXTLENGTH, 0, 0), 0);  // a stale handle answers nothing
}

TEST(WindowTest, MovesSendSizeMessagesAndDeferredMovesApplyTogether) {
  HWND frame = MakeTopLevel();
  HWND a = MakeChild(frame, 1, u"STATIC");
  HWND b = MakeChild(frame, 2, u"STATIC");
  std::vector<UINT> seen;
  g_seen = &seen;
  // Only a is hooked, so the WM_SIZE found below can come only from its own resize.
  g_previous = reinterpret_cast<WNDPROC>(SetWindowLongPtr(a, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingProc)));
  HDWP batch = BeginDeferWindowPos(2);
  // DeferWindowPos may return a different handle, so the result must replace batch each time.
  // SWP_NOZORDER makes the null "insert after" window irrelevant.
  batch = DeferWindowPos(batch, a, nullptr, 10, 10, 80, 30, SWP_NOZORDER);
  // SWP_NOSIZE makes the zero width and height ignored, so b keeps the width of 50 that is checked
  // below.
  batch = DeferWindowPos(batch, b, nullptr, 0, 50, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
  EXPECT_TRUE(seen.empty());  // nothing moves before the batch ends
  EXPECT_TRUE(EndDeferWindowPos(batch));
  g_seen = nullptr;
  EXPECT_NE(std::find(seen.begin(), seen.end(), (UINT)WM_SIZE), seen.end());
  RECT r{};
  GetWindowRect(a, &r);
  EXPECT_EQ(r.left, 10 + 10);  // frame at x 10 on the screen
  EXPECT_EQ(r.right - r.left, 80);
  GetClientRect(b, &r);
  EXPECT_EQ(r.right, 50);
  POINT p{0, 0};
  ClientToScreen(b, &p);
  // b now lies at 0,50 in the frame, so its origin on the screen is 10 + 0 and 20 + 50 = 70. The
  // sums contain no caption or border.
  EXPECT_EQ(p.x, 10);
  EXPECT_EQ(p.y, 20 + 50);
  DestroyWindow(frame);
}

TEST(WindowTest, PostedMessagesArriveOnlyWhenTheLoopRuns) {
  HWND frame = MakeTopLevel();
  std::vector<UINT> seen;
  g_seen = &seen;
  g_previous = reinterpret_cast<WNDPROC>(SetWindowLongPtr(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingProc)));
  EXPECT_TRUE(PostMessage(frame, WM_USER + 5, 0, 0));
  EXPECT_EQ(std::count(seen.begin(), seen.end(), (UINT)(WM_USER + 5)), 0);
  // A loop written for the original queue ends once the waiting messages ran.
  MSG msg{};
  // The null window takes messages for every window of the thread. PeekMessage returns FALSE on an
  // empty queue instead of waiting, and that ends the loop.
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  EXPECT_EQ(std::count(seen.begin(), seen.end(), (UINT)(WM_USER + 5)), 1);
  // A window destroyed before its posted message is delivered gets nothing.
  PostMessage(frame, WM_USER + 6, 0, 0);
  DestroyWindow(frame);
  // Recording is still on while the queue is emptied, so a delivery to the destroyed window would
  // be seen.
  PumpWaitingMessages();
  g_seen = nullptr;
  EXPECT_EQ(std::count(seen.begin(), seen.end(), (UINT)(WM_USER + 6)), 0);
  EXPECT_FALSE(PostMessage(frame, WM_USER, 0, 0));
}

// EnumWindows hands its LPARAM through unchanged, here a pointer to the vector. Returning TRUE
// continues the enumeration.
BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM windows) {
  reinterpret_cast<std::vector<HWND>*>(windows)->push_back(hwnd);
  return TRUE;
}

bool Listed(HWND hwnd) {
  std::vector<HWND> windows;
  EnumWindows(&CollectWindow, reinterpret_cast<LPARAM>(&windows));
  return std::find(windows.begin(), windows.end(), hwnd) != windows.end();
}

TEST(WindowTest, OwnTopLevelWindowsAreListedAndCloseOnRequest) {
  HWND frame = MakeTopLevel();
  HWND child = MakeChild(frame, 1, u"STATIC");
  EXPECT_TRUE(Listed(frame));
  EXPECT_FALSE(Listed(child));
  DWORD process = 0;
  EXPECT_EQ(GetWindowThreadProcessId(frame, &process), GetCurrentThreadId());
  EXPECT_EQ(process, GetCurrentProcessId());
  const auto windows = win::TopLevelWindows();
  const auto entry = std::find_if(windows.begin(), windows.end(), [&](const auto& w) { return w.handle == frame; });
  // Stops the test before entry is dereferenced in case the frame was not found.
  ASSERT_NE(entry, windows.end());
  EXPECT_EQ(entry->className, u"KorvaneTestFrame");
  EXPECT_FALSE(win::RequestWindowClose(child));
  // The request is posted: the window closes when the loop runs.
  EXPECT_TRUE(win::RequestWindowClose(frame));
  // Nothing has run the queue yet, so the window must still exist after a successful request.
  EXPECT_TRUE(win::WindowExists(frame));
  PumpWaitingMessages();
  EXPECT_FALSE(win::WindowExists(frame) || IsWindow(frame) || Listed(frame));
}

TEST(WindowTest, MenusKeepStateAndPopupCommandsReachTheOwner) {
  CScriptedDriver driver;
  CMenu menu;
  ASSERT_TRUE(menu.LoadMenu(301));  // from the test program's resource script
  CMenu* popup = menu.GetSubMenu(0);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->GetMenuItemCount(), 4);
  // The state combines several flags, so the one of interest is masked out before comparing.
  EXPECT_EQ(popup->GetMenuState(32775, MF_BYCOMMAND) & MF_CHECKED, (UINT)MF_CHECKED);
  EXPECT_EQ(popup->GetMenuState(32774, MF_BYCOMMAND) & MF_GRAYED, (UINT)MF_GRAYED);
  popup->CheckMenuItem(32775, MF_UNCHECKED);
  EXPECT_EQ(popup->GetMenuState(32775, MF_BYCOMMAND) & MF_CHECKED, 0u);
  CString text;
  popup->GetMenuString(0, text, MF_BYPOSITION);
  EXPECT_EQ(text, u"&Roll back");
  // Removing by command leaves the separator before it, as on the original.
  EXPECT_TRUE(popup->DeleteMenu(32774, MF_BYCOMMAND));
  EXPECT_EQ(popup->GetMenuItemCount(), 3);

  HWND frame = MakeTopLevel();
  std::vector<UINT> seen;
  g_seen = &seen;
  g_previous = reinterpret_cast<WNDPROC>(SetWindowLongPtr(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingProc)));
  // The choice has to be scripted before the menu opens, because TrackPopupMenu returns only after
  // a choice has been made.
  driver.ExpectMenu(32771);
  // TPM_RETURNCMD makes the call return the chosen command. The call below leaves the flag out, so
  // its command reaches the frame as WM_COMMAND.
  EXPECT_EQ(popup->TrackPopupMenu(TPM_RIGHTBUTTON | TPM_RETURNCMD, 5, 5, CWnd::FromHandle(frame)), 32771);
  EXPECT_NE(std::find(seen.begin(), seen.end(), (UINT)WM_INITMENUPOPUP), seen.end());
  driver.ExpectMenu(32775);
  popup->TrackPopupMenu(TPM_RIGHTBUTTON, 5, 5, CWnd::FromHandle(frame));
  PumpWaitingMessages();  // the chosen command is posted
  g_seen = nullptr;
  EXPECT_NE(std::find(seen.begin(), seen.end(), (UINT)WM_COMMAND), seen.end());
  EXPECT_EQ(driver.Finish(), "");
  DestroyWindow(frame);
}

TEST(WindowTest, PlacementRoundTripsAndMetricsDescribeTheScreen) {
  HWND frame = MakeTopLevel();
  WINDOWPLACEMENT placement{};
  ASSERT_TRUE(GetWindowPlacement(frame, &placement));
  EXPECT_EQ(placement.showCmd, (UINT)SW_SHOWNORMAL);
  placement.rcNormalPosition = RECT{40, 50, 440, 350};
  // A normal show state makes rcNormalPosition the position that applies at once.
  placement.showCmd = SW_SHOWNORMAL;
  ASSERT_TRUE(SetWindowPlacement(frame, &placement));
  WINDOWPLACEMENT back{};
  GetWindowPlacement(frame, &back);
  EXPECT_EQ(back.rcNormalPosition.left, 40);
  EXPECT_EQ(back.rcNormalPosition.bottom, 350);
  EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
  // The virtual screen spans all monitors, so it is at least as wide as the primary one.
  EXPECT_GE(GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
  EXPECT_LE(GetSystemMetrics(SM_CYFULLSCREEN), GetSystemMetrics(SM_CYSCREEN));
  DestroyWindow(frame);
}

class CLimited : public CWnd {
 protected:
  // Overrides only the smallest size and leaves the other limits as they came in.
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* info) { info->ptMinTrackSize = POINT{400, 170}; }
  DECLARE_MESSAGE_MAP()
};

// The handler is reached through this map. Without the entry WM_GETMINMAXINFO would go to the base
// class.
BEGIN_MESSAGE_MAP(CLimited, CWnd)
  ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()

TEST(WindowTest, ResizableWindowsKeepTheirMinimumTrackSize) {
  CLimited window;
  ASSERT_TRUE(window.CreateEx(0, u"KorvaneTestFrame", u"Limited", WS_OVERLAPPEDWINDOW, CRect(0, 0, 500, 300), nullptr, 0));
  // Asks for 100 by 100, below the minimum in both directions, so the width is raised to 400 and
  // the height to 170.
  window.SetWindowPos(nullptr, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER);
  CRect r;
  window.GetClientRect(&r);
  EXPECT_EQ(r.Width(), 400);
  EXPECT_EQ(r.Height(), 170);
}

TEST(WindowTest, WaitCursorNests) {
  // Constructing the application object registers it as the current one, which is what AfxGetApp
  // returns.
  CWinApp app(u"Test");
  EXPECT_EQ(AfxGetApp(), &app);
  {
    CWaitCursor outer;
    {
      CWaitCursor inner;
      // The depth follows the lifetimes of the two objects: 2 while both live, 1 after the inner
      // block and 0 after the outer one.
      EXPECT_EQ(AfxGetWaitCursorDepth(), 2);
    }
    EXPECT_EQ(AfxGetWaitCursorDepth(), 1);
    EXPECT_EQ(app.GetWaitCursorCount(), 1);
  }
  EXPECT_EQ(AfxGetWaitCursorDepth(), 0);
}


// The text lines a button shows: bands of rows holding dark pixels right of the indicator.
int TextLines(const QImage& image, const RECT& button) {
  // A set keeps the rows sorted and free of duplicates, which the band count below needs.
  std::set<int> rows;
  for (int y = button.top; y < button.bottom; ++y)
    for (int x = button.left + 20; x < button.right; ++x)
      if (image.pixelColor(x, y).lightness() < 100) rows.insert(y);
  int bands = 0;
  // A row starts a new band when it does not directly follow the previous one. Rows 3, 4, 5, 12,
  // 13 give two bands, starting at 3 and 12. The test for begin comes first because std::prev has
  // nothing before it there.
  for (auto it = rows.begin(); it != rows.end(); ++it)
    if (it == rows.begin() || *it > *std::prev(it) + 1) ++bands;
  return bands;
}

TEST(WindowTest, MultilineCheckBoxesWrapTheirTextAndPlainOnesDoNot) {
  HWND frame = CreateWindowW(u"KorvaneTestFrame", u"Frame", WS_OVERLAPPEDWINDOW, 10, 20, 320, 200, nullptr, nullptr,
                             nullptr, nullptr);
  const char16_t* text = u"Use a separate response document for every change";
  const DWORD check = WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX;
  // Both boxes have the same text and size, so BS_MULTILINE alone accounts for a different number
  // of lines.
  HWND wrapped = CreateWindowW(u"BUTTON", text, check | BS_MULTILINE, 10, 10, 140, 60, frame, nullptr, nullptr, nullptr);
  HWND plain = CreateWindowW(u"BUTTON", text, check, 10, 90, 140, 60, frame, nullptr, nullptr, nullptr);
  // The frame was created without WS_VISIBLE, so it is shown before the picture is taken.
  ShowWindow(frame, SW_SHOW);
  const std::filesystem::path dir = MFC_SCREENSHOT_DIR;
  std::filesystem::create_directories(dir);
  const std::string shot = (dir / "checkbox_multiline.png").string();
  ASSERT_TRUE(CDialogHandle(frame).Screenshot(shot));
  QImage image(QString::fromStdString(shot));
  ASSERT_FALSE(image.isNull());
  RECT wrappedRect{}, plainRect{};
  GetWindowRect(wrapped, &wrappedRect);
  GetWindowRect(plain, &plainRect);
  POINT origin{0, 0};
  ClientToScreen(frame, &origin);
  // GetWindowRect answers in screen coordinates, while the picture starts at the frame's client
  // origin. Subtracting the origin turns the rectangles into picture coordinates.
  for (RECT* r : {&wrappedRect, &plainRect}) OffsetRect(r, -origin.x, -origin.y);
  // The exact number of lines depends on the font, so the test asks only for a wrap.
  EXPECT_GE(TextLines(image, wrappedRect), 2);
  EXPECT_EQ(TextLines(image, plainRect), 1);
  // The window's own text is the text as given.
  char16_t back[64] = {};
  // The text has 49 characters, so it fits in 64 with its null and the comparison sees all of it.
  GetWindowTextW(wrapped, back, 64);
  EXPECT_EQ(std::u16string(back), text);
  DestroyWindow(frame);
}


// An in-place editor ends itself when it loses the focus: the focus moves on and the
// parent hears of nothing from the destroyed window.
LRESULT DestroyOnKillFocusProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KILLFOCUS) {
    // The previous procedure must run while the window still exists. Its result is kept in a
    // local, since nothing may be asked of the window after the next line.
    const LRESULT result = CallWindowProc(g_previous, hwnd, message, wParam, lParam);
    DestroyWindow(hwnd);
    return result;
  }
  return CallWindowProc(g_previous, hwnd, message, wParam, lParam);
}

TEST(WindowTest, AWindowMayDestroyItselfWhenItLosesTheFocus) {
  HWND frame = MakeTopLevel();
  // The style argument replaces the helper's default, hence the repeated WS_VISIBLE.
  HWND combo = MakeChild(frame, 20, u"COMBOBOX", WS_VISIBLE | CBS_DROPDOWNLIST);
  HWND edit = MakeChild(frame, 21, u"EDIT");
  g_previous = reinterpret_cast<WNDPROC>(
      SetWindowLongPtr(combo, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DestroyOnKillFocusProc)));
  // The combo box must hold the focus first, or moving it to the edit would send no WM_KILLFOCUS.
  SetFocus(combo);
  // The combo box is destroyed inside this call. The change of focus must still complete and leave
  // the focus on edit.
  SetFocus(edit);
  EXPECT_FALSE(IsWindow(combo));
  EXPECT_EQ(GetFocus(), edit);
  DestroyWindow(frame);
}

}  // namespace

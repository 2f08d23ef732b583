// The scripted driver running real dialogs offscreen: typing, picking and clicking reach
// the dialog through its message routing, data exchange returns the values, and
// anything the script did not expect fails instead of hanging.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "afxcmn.h"
#include "afxdriver.h"
#include "afxgdi.h"
#include "afxmodal.h"
#include "sample_dialog.h"
#include "test_lists.h"

namespace {

// Runs the sample dialog, message boxes and a progress window against a scripted driver. A test
// queues its expectations first, then opens the dialog; the matching script runs inside DoModal,
// works the controls through a CDialogHandle and has to close the dialog itself. After that the
// test reads the dialog's members and calls Finish, whose report is empty if everything went as
// scripted. The fixture gives each test a fresh driver and a folder of its own for screenshots.
class DialogDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = std::filesystem::temp_directory_path() /
            ("mfc_driver_" + std::to_string(getpid()) + "_" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Process ids are reused, so a folder kept by an earlier run could have the same name; its old
    // pictures must not pass for new ones.
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_dir);
  }
  void TearDown() override {
    // The variable only has to exist; even an empty value keeps the folder.
    if (!std::getenv("MFC_KEEP_SCREENSHOTS")) std::filesystem::remove_all(m_dir);
  }

  std::filesystem::path m_dir;
  CScriptedDriver m_driver;
};

TEST_F(DialogDriverTest, ScriptedEntriesComeBackThroughDataExchange) {
  std::string shot = (m_dir / "sample.png").string();
  CSampleDialog dialog;
  int changesBeforeTyping = -1;
  // Capturing by reference works because the script runs inside DoModal below, while dialog, shot
  // and the counter are still in scope.
  m_driver.ExpectDialog(IDD_SAMPLE, [&](CDialogHandle& d) {
    EXPECT_FALSE(d.IsEnabled(IDOK));  // no name yet
    EXPECT_EQ(d.Text(IDC_COLOUR), u"Green");
    EXPECT_EQ(d.Count(IDC_FRUITS), 4);
    // Filling the controls at the start may already count as changes, so the count is taken just
    // before typing. The check after the dialog then sees the typing alone.
    changesBeforeTyping = dialog.m_nameChanges;
    d.Type(IDC_NAME, u"Ada");
    EXPECT_TRUE(d.IsEnabled(IDOK));
    d.SelectText(IDC_COLOUR, u"Blue");
    EXPECT_TRUE(d.Check(IDC_LOUD, BST_CHECKED));
    EXPECT_TRUE(d.Check(IDC_LOUD, BST_CHECKED));  // already so: no click
    d.Click(IDC_LARGE);
    EXPECT_EQ(d.CheckState(IDC_SMALL), BST_UNCHECKED);
    EXPECT_EQ(d.CheckState(IDC_LARGE), BST_CHECKED);
    d.Select(IDC_FRUITS, 1);
    EXPECT_EQ(d.Text(IDC_CHOSEN), u"Chosen: Fig");
    // Has to come before the click on OK, which closes the window.
    EXPECT_TRUE(d.Screenshot(shot));
    d.Click(IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(m_driver.Finish(), "");
  EXPECT_EQ(dialog.m_name, u"Ada");
  EXPECT_EQ(dialog.m_colour, u"Blue");
  EXPECT_EQ(dialog.m_loud, BST_CHECKED);
  // The group of radio buttons is exchanged as an index from zero, so 1 is the second button,
  // IDC_LARGE.
  EXPECT_EQ(dialog.m_size, 1);
  EXPECT_EQ(dialog.m_fruit, u"Fig");
  // Typing the three letters counts as a single change.
  EXPECT_EQ(dialog.m_nameChanges, changesBeforeTyping + 1);
  // Sorted through the owner's compare; painted rows went to the owner-drawn list.
  EXPECT_GT(dialog.m_fruits.compares, 0);
  bool selectedRowDrawn = false;
  // Looks through the recorded rows for item 1, the one the script selected, painted at least once
  // in the selected state. The other rows and repeated paints do not matter.
  for (const CFruitList::Drawn& row : dialog.m_fruits.drawn) selectedRowDrawn |= row.itemID == 1 && (row.itemState & ODS_SELECTED);
  EXPECT_TRUE(selectedRowDrawn);
  ASSERT_TRUE(std::filesystem::exists(shot));
  EXPECT_GT(std::filesystem::file_size(shot), 100u);
}

TEST_F(DialogDriverTest, OverlappingControlsAreNamedUnlessHiddenOrHeldByTheirGroupBox) {
  CSampleDialog dialog;
  m_driver.ExpectDialog(IDD_SAMPLE, [&](CDialogHandle& d) {
    EXPECT_EQ(d.OverlappingControls(), std::vector<std::string>{}) << "the radio buttons inside their group box";
    const RECT name = d.Rect(IDC_NAME);
    // Moves the check box 4 pixels right and 2 down from the name field's corner, so that the two
    // overlap. The zero sizes are ignored because of SWP_NOSIZE.
    SetWindowPos(d.Item(IDC_LOUD), nullptr, name.left + 4, name.top + 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(d.OverlappingControls(), std::vector<std::string>{"1001 () / 1003 (&Loud)"});
    // Hiding the control leaves its position as it was, so the empty list that follows is due to
    // visibility alone.
    ShowWindow(d.Item(IDC_LOUD), SW_HIDE);
    EXPECT_EQ(d.OverlappingControls(), std::vector<std::string>{});
    d.Click(IDCANCEL);
  });
  dialog.DoModal();
  EXPECT_EQ(m_driver.Finish(), "");
}

// The picture strip of the tests' resources (IDB_STRIP).
constexpr UINT kStripId = 302;

// A window painting a picture and then a text over it.
LRESULT PaintPictureUnderText(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProc(hwnd, message, wParam, lParam);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(hwnd, &paint);
  CImageList pictures;
  // Cuts the strip into pictures 16 pixels wide and treats the given green as transparent.
  pictures.Create(kStripId, 16, 0, RGB(0, 204, 0));
  pictures.Draw(CDC::FromHandle(dc), 0, CPoint(0, 0), ILD_NORMAL);
  // The text starts at x = 4 and the picture spans 0 to 15, so the first letters share pixels with
  // it.
  RECT text{4, 2, 120, 20};
  DrawTextW(dc, u"Covered", -1, &text, DT_SINGLELINE | DT_NOPREFIX);
  EndPaint(hwnd, &paint);
  return 0;
}

TEST_F(DialogDriverTest, TextThatDoesNotFitItsControlIsNamed) {
  CSampleDialog dialog;
  m_driver.ExpectDialog(IDD_SAMPLE, [&](CDialogHandle& d) {
    EXPECT_EQ(d.OverlappingControls(), std::vector<std::string>{}) << "the sample's text fits";
    HWND parent = d.Hwnd();
    // A label too long for its lines, a check box and a button narrowed, a group box, a
    // list column, a tree and a painted window too small for their texts; a list column
    // past the list's width.
    SetDlgItemTextW(parent, IDC_CHOSEN, u"Chosen: a fruit whose name runs on past the end of the label's one line, twice over");
    // Narrows the control to 24 pixels and passes its present height back, because SetWindowPos
    // can only keep both sizes or neither.
    SetWindowPos(d.Item(IDC_LOUD), nullptr, 0, 0, 24, d.Rect(IDC_LOUD).bottom - d.Rect(IDC_LOUD).top, SWP_NOMOVE | SWP_NOZORDER);
    SetWindowPos(d.Item(IDOK), nullptr, 0, 0, 12, d.Rect(IDOK).bottom - d.Rect(IDOK).top, SWP_NOMOVE | SWP_NOZORDER);
    CreateWindowW(u"BUTTON", u"A title wider than its box", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 300, 0, 60, 40, parent,
                  reinterpret_cast<HMENU>(2001), nullptr, nullptr);
    HWND list = MakeReportList(parent, 1);
    SetWindowPos(list, nullptr, 300, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // At 14 pixels the column is too narrow for its heading as well as for its rows, which gives
    // two of the expected entries.
    SendMessage(list, LVM_SETCOLUMNWIDTH, 0, 14);
    HWND tree = CreateWindowW(WC_TREEVIEWW, u"", WS_CHILD | WS_VISIBLE, 300, 180, 50, 60, parent, reinterpret_cast<HMENU>(2003), nullptr, nullptr);
    TVINSERTSTRUCTW insert{};
    insert.hParent = TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<LPWSTR>(u"An item wider than the tree");
    SendMessage(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert));
    HWND painted = CreateWindowW(u"KorvaneTestFrame", u"", WS_CHILD | WS_VISIBLE, 300, 250, 100, 20, parent,
                                 reinterpret_cast<HMENU>(2004), nullptr, nullptr);
    // Replacing the procedure after creation makes this window's painting go through
    // PaintPictureUnderText while the class stays as it is.
    SetWindowLongPtrW(painted, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PaintPictureUnderText));

    const std::vector<std::string> found = d.OverlappingControls();
    std::string all;
    // Joined into one text so that the expected pieces can be found in any order and a failure can
    // print the whole list.
    for (const std::string& fault : found) all += fault + "\n";
    // Several pieces stop at "needs", before the measured sizes, which depend on the font.
    for (const char* expected : {"1007 (Chosen: a fruit", "down", "1003 (&Loud): \"Loud\" needs", "1 (OK): \"OK\" needs",
                                 "2001 (A title wider than its box): \"A title wider than its box\" needs", "\"row\" needs",
                                 "\"Column\" needs", "column \"Column\" from 164 to 314 px is cut by its list",
                                 "2003 (): \"An item wider than the tree\" needs",
                                 "2004 (): a picture covers \"Covered\""})
      EXPECT_NE(all.find(expected), std::string::npos) << expected << " not in:\n" << all;
    d.Click(IDCANCEL);
  });
  dialog.DoModal();
  EXPECT_EQ(m_driver.Finish(), "");
}

TEST_F(DialogDriverTest, EscapeCancelsAndEnterPressesTheDefaultButton) {
  m_driver.ExpectDialog(IDD_SAMPLE, [](CDialogHandle& d) {
    EXPECT_EQ(d.CheckState(IDC_LARGE), BST_CHECKED);  // loaded from m_size
    d.Type(IDC_NAME, u"ignored");
    d.PressKey(IDC_NAME, VK_ESCAPE);
  });
  // Scripts are used up in the order they were queued: the first belongs to the dialog that is
  // cancelled, this one to the dialog that is accepted.
  m_driver.ExpectDialog(IDD_SAMPLE, [](CDialogHandle& d) {
    d.Type(IDC_NAME, u"Bo");
    d.PressKey(IDC_NAME, VK_RETURN);
  });
  CSampleDialog cancelled;
  cancelled.m_size = 1;
  EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
  // Cancel skips the data exchange, so the typed text does not reach the member.
  EXPECT_EQ(cancelled.m_name, u"");
  CSampleDialog accepted;
  EXPECT_EQ(accepted.DoModal(), IDOK);
  EXPECT_EQ(accepted.m_name, u"Bo");
  EXPECT_EQ(m_driver.Finish(), "");
}

TEST_F(DialogDriverTest, FailedValidationKeepsTheDialogOpen) {
  m_driver.ExpectDialog(IDD_SAMPLE, [](CDialogHandle& d) {
    // Typing stops at the limit the exchange set; text set by a program does not.
    d.Type(IDC_NAME, u"a name that is far too long");
    // These are exactly 20 characters, the limit of the field; the remaining seven were not
    // accepted.
    EXPECT_EQ(d.Text(IDC_NAME), u"a name that is far t");
    // Text set this way passes the typing limit, which is how all 27 characters get into the field
    // and OK has something to reject.
    SetDlgItemTextW(d.Hwnd(), IDC_NAME, u"a name that is far too long");
    // The validation shows a message box, which the driver answers from the expectation queued
    // below. The click then returns with the dialog still open and the focus back in the field.
    d.Click(IDOK);
    EXPECT_TRUE(IsWindowVisible(d.Hwnd()));
    EXPECT_EQ(GetFocus(), GetDlgItem(d.Hwnd(), IDC_NAME));
    // Type replaces what is in the field, as the final value "short" shows.
    d.Type(IDC_NAME, u"short");
    d.Click(IDOK);
  });
  m_driver.ExpectBox(IDOK, u"no more than 20 characters");
  CSampleDialog dialog;
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.m_name, u"short");
  EXPECT_EQ(m_driver.Finish(), "");
}

TEST_F(DialogDriverTest, ControlsArePlacedFromDialogUnits) {
  m_driver.ExpectDialog(IDD_SAMPLE, [](CDialogHandle& d) {
    const DLGTEMPLATEDEF* t = AfxFindDialogTemplate(IDD_SAMPLE);
    ASSERT_NE(t, nullptr);
    RECT client{};
    GetClientRect(d.Hwnd(), &client);
    // The template's size describes the client area; caption and border come on top of it, so the
    // client rectangle is compared and not the window's.
    RECT expected{0, 0, t->cx, t->cy};
    MapDialogRect(d.Hwnd(), &expected);
    EXPECT_EQ(client.right, expected.right);
    EXPECT_EQ(client.bottom, expected.bottom);
    for (int i = 0; i < t->itemCount; ++i) {
      const DLGITEMDEF& item = t->items[i];
      // Static texts without an id of their own share this value, so they cannot be looked up by
      // id.
      if (item.id == 0xFFFF) continue;
      // The corners are converted, not the width and height, so the right and bottom edges are
      // rounded as positions.
      RECT want{item.x, item.y, item.x + item.cx, item.y + item.cy};
      MapDialogRect(d.Hwnd(), &want);
      RECT shown = d.Rect(item.id);
      EXPECT_EQ(shown.left, want.left) << item.id;
      EXPECT_EQ(shown.top, want.top) << item.id;
      EXPECT_EQ(shown.right, want.right) << item.id;
      // A combo box keeps the height of its field; the template's includes the list.
      if (item.id == IDC_COLOUR) {
        EXPECT_LT(shown.bottom, want.bottom);
      } else {
        EXPECT_EQ(shown.bottom, want.bottom) << item.id;
      }
    }
    // Base units of an 8-point dialog font at 96 dpi are about 6 x 13 pixels.
    LONG units = GetDialogBaseUnits();
    EXPECT_GE(LOWORD(units), 5);
    EXPECT_LE(LOWORD(units), 8);
    EXPECT_GE(HIWORD(units), 11);
    EXPECT_LE(HIWORD(units), 16);
    EXPECT_EQ(SendMessage(GetDlgItem(d.Hwnd(), IDC_FRUITS), LB_GETITEMHEIGHT, 0, 0), (LRESULT)kFruitRowHeight);
    d.Click(IDCANCEL);
  });
  CSampleDialog dialog;
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(m_driver.Finish(), "");
}

// A dialog whose OK opens another dialog first, as choosers inside dialogs do.
class COpener : public CSampleDialog {
 public:
  CString inner;

 protected:
  void OnOK() override {
    // Passing this as the parent makes the outer dialog the owner, which stays disabled while the
    // inner one runs.
    CSampleDialog second(this);
    if (second.DoModal() == IDOK) inner = second.m_name;
    // The outer dialog exchanges its data and closes only after the inner one has ended. If the
    // inner dialog is cancelled, inner stays empty and the outer still goes through OK.
    CSampleDialog::OnOK();
  }
};

TEST_F(DialogDriverTest, NestedDialogsRunTheirOwnScriptsInOrder) {
  m_driver.ExpectDialog(IDD_SAMPLE, [](CDialogHandle& d) {
    d.Type(IDC_NAME, u"outer");
    // The click does not return until the inner dialog has run its own script, so the next line
    // already sees the outer dialog hidden.
    d.Click(IDOK);  // runs the inner dialog before returning
    EXPECT_FALSE(IsWindowVisible(d.Hwnd()));
  });
  m_driver.ExpectDialog(IDD_SAMPLE, [](CDialogHandle& d) {
    EXPECT_FALSE(IsWindowEnabled(GetParent(d.Hwnd())));  // the owner waits
    d.Type(IDC_NAME, u"inner");
    d.Click(IDOK);
  });
  COpener dialog;
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.m_name, u"outer");
  EXPECT_EQ(dialog.inner, u"inner");
  EXPECT_EQ(m_driver.Finish(), "");
}

TEST_F(DialogDriverTest, UnexpectedDialogFailsAtOnceWithItsIdAndTexts) {
  CSampleDialog dialog;
  // With nothing queued the driver cancels the dialog instead of leaving DoModal waiting for
  // input.
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  std::string report = m_driver.Finish();
  EXPECT_NE(report.find("unexpected dialog 100"), std::string::npos) << report;
  EXPECT_NE(report.find("&Colour:"), std::string::npos) << report;
}

TEST_F(DialogDriverTest, DialogLeftOpenByItsScriptFailsAfterTheTimeout) {
  // Shortens the wait after which a dialog its script did not close is given up, so the test ends
  // soon.
  m_driver.SetLeftOpenTimeoutMs(50);
  // An empty script closes nothing, so the timeout has to cancel the dialog. The second
  // expectation is for an id that is not opened, and the report must name both.
  m_driver.ExpectDialog(IDD_SAMPLE, [](CDialogHandle&) {});
  m_driver.ExpectDialog(42, [](CDialogHandle&) {});
  CSampleDialog dialog;
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  std::string report = m_driver.Finish();
  EXPECT_NE(report.find("dialog 100 left open"), std::string::npos) << report;
  EXPECT_NE(report.find("expected dialog 42 never opened"), std::string::npos) << report;
}

TEST_F(DialogDriverTest, BoxesAreAnsweredFromTheScriptAndRecorded) {
  m_driver.ExpectBox(IDNO, u"Save");
  EXPECT_EQ(MessageBoxW(nullptr, u"Save changes?", u"Korvane", MB_YESNO | MB_SYSTEMMODAL), IDNO);
  ASSERT_EQ(m_driver.Boxes().size(), 1u);
  EXPECT_EQ(m_driver.Boxes()[0].caption, u"Korvane");
  EXPECT_EQ(m_driver.Boxes()[0].type, (UINT)(MB_YESNO | MB_SYSTEMMODAL));
  EXPECT_EQ(m_driver.Finish(), "");
  // A box nobody expected fails, and takes the answer that does the least.
  EXPECT_EQ(MessageBoxW(nullptr, u"Delete?", u"Korvane", MB_YESNO), IDNO);
  // The report was already taken once, so this one holds just the box that came afterwards; the
  // driver goes on answering after Finish.
  EXPECT_NE(m_driver.Finish().find("unexpected message box"), std::string::npos);
}

// A modeless progress window like the framework's, with its repaint timer.
const DLGITEMDEF kProgressItems[] = {
    {2035, PROGRESS_CLASS, u"", WS_VISIBLE | WS_BORDER, 0, 7, 7, 180, 10},
    {2036, u"STATIC", u"Working", SS_LEFT | WS_VISIBLE, 0, 7, 22, 180, 8},
};
// The final 2 is the number of entries in kProgressItems and must be changed together with that
// array.
const DLGTEMPLATEDEF kProgressTemplate = {654, DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 0, 194, 36,
                                          u"Korvane Progress", 8, u"MS Shell Dlg", 0, kProgressItems, 2};

class CTimedProgress : public CDialog {
 public:
  int ticks = 0;

 protected:
  afx_msg void OnTimer(UINT_PTR id) {
    // The handler receives every timer of the window, so the id picks out the one the test starts.
    if (id == 1234) ++ticks;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTimedProgress, CDialog)
  ON_WM_TIMER()
END_MESSAGE_MAP()

TEST_F(DialogDriverTest, ModelessProgressTakesRangePositionAndStep) {
  CTimedProgress progress;
  ASSERT_TRUE(progress.CreateIndirect(&kProgressTemplate));
  // A modeless dialog gets no handle from a script, so the test makes its own to use the same
  // helpers.
  CDialogHandle d(progress.GetSafeHwnd());
  EXPECT_TRUE(progress.IsWindowVisible());
  CProgressCtrl bar;
  // Attaches the object to the control the template already created, so its calls act on that
  // window and no second bar appears.
  ASSERT_TRUE(bar.SubclassDlgItem(2035, &progress));
  bar.SetRange32(0, 200);
  bar.SetPos(50);
  EXPECT_EQ(d.ProgressPos(2035), 50);
  bar.SetStep(25);
  // StepIt returns the position before the step: 50 comes back and the bar moves by 25 to 75.
  // OffsetPos below works the same way, returning 75 and moving to 76.
  EXPECT_EQ(bar.StepIt(), 50);
  EXPECT_EQ(d.ProgressPos(2035), 75);
  EXPECT_EQ(bar.OffsetPos(1), 75);
  EXPECT_EQ(bar.GetPos(), 76);
  bar.SetPos(500);
  EXPECT_EQ(d.ProgressPos(2035), 200);  // clamped to the range
  int low = -1, high = -1;
  bar.GetRange(low, high);
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 200);

  progress.SetTimer(1234, 10);
  // The timer's messages arrive only while messages are handled, which Wait does. The loop stops
  // at two ticks or after 200 waits of 5 ms, about a second.
  for (int i = 0; i < 200 && progress.ticks < 2; ++i) d.Wait(5);
  EXPECT_GE(progress.ticks, 2);
  progress.KillTimer(1234);
  EXPECT_TRUE(d.Screenshot((m_dir / "progress.png").string()));
  progress.DestroyWindow();
  EXPECT_FALSE(IsWindow(d.Hwnd()));
  // Destroying the dialog takes its controls with it, and the attached object must drop its handle
  // then.
  EXPECT_EQ(bar.GetSafeHwnd(), nullptr);
  EXPECT_EQ(m_driver.Finish(), "");
}

TEST_F(DialogDriverTest, AModelessDialogWaitsInAModalLoopTheScriptAnswers) {
  CSampleDialog dialog;
  ASSERT_TRUE(dialog.Create(IDD_SAMPLE));
  m_driver.ExpectDialog(IDD_SAMPLE, [](CDialogHandle& d) {
    d.Type(IDC_NAME, u"Ada");
    d.Click(IDOK);
  });
  // The script runs inside this loop, and its click on OK ends the loop with the button's id, as
  // it would for DoModal.
  EXPECT_EQ(AfxRunModalLoop(&dialog), IDOK);
  EXPECT_EQ(m_driver.Finish(), "");
  // The loop ends the wait, not the window.
  EXPECT_TRUE(IsWindow(dialog.GetSafeHwnd()));
  EXPECT_FALSE(dialog.IsWindowVisible());
  // A modeless dialog is hidden when it ends, so the caller has to destroy the window.
  dialog.DestroyWindow();
  CSampleDialog never;
  // A dialog without a window cannot be waited for, so the loop returns -1 at once, a value no
  // button has.
  EXPECT_EQ(AfxRunModalLoop(&never), -1);
}

}  // namespace

// The source-text control: created over a placeholder of a dialog, driven by its message
// numbers through the direct function, with its notifications reaching the dialog.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "SciLexer.h"
#include "Scintilla.h"
#include "afxdriver.h"
#include "afxwin.h"
#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>

#include "winbase.h"
#include "winclipboard.h"

namespace {

// Puts a Scintilla control in the place of a dialog's edit box and checks it from both sides: what
// it answers to messages, and what the dialog hears from it. The fixture creates a modeless
// CPaneHost, then CreateOverPlaceholder swaps the edit for the control under the same id, so the
// host's message map and GetDlgItem find the new window. Tests then call the control through Pane,
// which needs the direct function and its pointer fetched first, or through ordinary window
// messages. The host keeps notifications, keys and clicks in its members for the tests to compare.
// The last test replaces the control's window procedure and uses globals to reach a second pane.
constexpr UINT kBefore = 10, kPane = 20, kAfter = 30;

// The order of the items is the tab order, so the pane's neighbours are kBefore and kAfter. The
// pane's row is only a placeholder edit that gives the control its id, position and size.
const DLGITEMDEF kPaneItems[] = {
    {kBefore, u"EDIT", u"", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, 7, 7, 246, 12},
    {kPane, u"EDIT", u"", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_MULTILINE, 0, 7, 24, 246, 100},
    {kAfter, u"EDIT", u"", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, 7, 130, 120, 12},
    {IDOK, u"BUTTON", u"OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 149, 130, 50, 14},
    {IDCANCEL, u"BUTTON", u"Cancel", WS_VISIBLE | WS_TABSTOP, 0, 203, 130, 50, 14},
};
// The closing 5 is the number of rows in kPaneItems and has to change with them.
const DLGTEMPLATEDEF kPaneTemplate = {655, DS_SETFONT | WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 0, 260, 150,
                                      u"Source", 8, u"MS Shell Dlg", 0, kPaneItems, 5};

// The style the dialog gives the text it is asked to style.
constexpr int kContainerStyle = 11;

// A dialog hosting a pane, recording what reaches it from the pane.
class CPaneHost : public CDialog {
 public:
  // Whole copies, because the notification is only good for the duration of the handler.
  std::vector<SCNotification> styleRequests;
  std::vector<UINT> paneCommands;
  // Key codes of the key-down messages aimed at the pane, in order. Typed characters arrive with
  // code 0, other keys with their virtual key.
  std::vector<UINT> keysOffered;
  std::vector<CPoint> contextMenus;
  int cancels = 0;
  int oks = 0;
  int changes = 0;

  // Returning FALSE lets the key go on to its normal handling, so recording does not change what
  // the pane or the dialog does with it. The pane is looked up by id at each message, which finds
  // the control once the placeholder is gone.
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message == WM_KEYDOWN && msg->hwnd == GetDlgItem(kPane)->GetSafeHwnd()) keysOffered.push_back((UINT)msg->wParam);
    return FALSE;
  }

 protected:
  // Neither this nor OnCancel calls the base class, so the dialog stays open and a test can go on
  // after Enter or Escape.
  void OnOK() override { ++oks; }
  void OnCancel() override { ++cancels; }
  // The cast works because the NMHDR is the first member of SCNotification. The handler does the
  // lexer's work: it styles from the end of the styled part up to the position asked for, and
  // SCI_SETSTYLING moves that end forward. For a new text of 23 bytes it styles 23 bytes from 0.
  afx_msg void OnStyleNeeded(NMHDR* header, LRESULT*) {
    const auto* request = reinterpret_cast<const SCNotification*>(header);
    styleRequests.push_back(*request);
    HWND pane = header->hwndFrom;
    LRESULT from = ::SendMessage(pane, SCI_GETENDSTYLED, 0, 0);
    ::SendMessage(pane, SCI_STARTSTYLING, (WPARAM)from, 0);
    ::SendMessage(pane, SCI_SETSTYLING, (WPARAM)(request->position - from), kContainerStyle);
  }
  // The handler gets no argument, so each of the two focus handlers records its own code; the
  // order in paneCommands is the order of arrival.
  afx_msg void OnPaneFocus() { paneCommands.push_back(SCEN_SETFOCUS); }
  afx_msg void OnPaneBlur() { paneCommands.push_back(SCEN_KILLFOCUS); }
  afx_msg void OnPaneChange() { ++changes; }
  // Clicks on the other controls are left out, and the window may be null.
  afx_msg void OnContextMenu(CWnd* wnd, CPoint point) {
    if (wnd && wnd->GetDlgCtrlID() == (int)kPane) contextMenus.push_back(point);
  }
  DECLARE_MESSAGE_MAP()
};

// The styling request comes as a WM_NOTIFY with a structure; focus and change come as WM_COMMAND
// codes that carry nothing more.
BEGIN_MESSAGE_MAP(CPaneHost, CDialog)
  ON_NOTIFY(SCN_STYLENEEDED, kPane, &CPaneHost::OnStyleNeeded)
  ON_CONTROL(SCEN_SETFOCUS, kPane, &CPaneHost::OnPaneFocus)
  ON_CONTROL(SCEN_KILLFOCUS, kPane, &CPaneHost::OnPaneBlur)
  ON_CONTROL(SCEN_CHANGE, kPane, &CPaneHost::OnPaneChange)
  ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

// The control over a placeholder, made as the framework's wrapper makes it.
struct Pane {
  // Not owned here: the control is a child of the dialog and is destroyed with it.
  HWND hwnd = nullptr;
  // The function and the pointer belong together: both are fetched from the same window, and the
  // pointer tells the function which control is meant.
  SciFnDirect direct = nullptr;
  sptr_t pointer = 0;

  // Goes straight into the control without passing its window procedure, so a replaced procedure
  // does not see these calls.
  sptr_t Call(unsigned int message, uptr_t wParam = 0, sptr_t lParam = 0) const { return direct(pointer, message, wParam, lParam); }
  // Also serves for messages that write into a buffer, which must then be writable despite the
  // const. Leave out a zero lParam instead of writing 0, which would fit both overloads equally
  // well.
  sptr_t Call(unsigned int message, uptr_t wParam, const char* text) const { return Call(message, wParam, reinterpret_cast<sptr_t>(text)); }
  // SCI_GETTEXT is given the size with the terminating null, hence one byte more than the length,
  // taken off again at the end. Five bytes of text need a buffer of six.
  std::string Text() const {
    std::string text((size_t)Call(SCI_GETLENGTH) + 1, '\0');
    Call(SCI_GETTEXT, text.size(), text.data());
    text.pop_back();
    return text;
  }
};

// Returns false when the placeholder is missing or the control cannot be created; in both cases
// the placeholder has not been touched. The order matters: the old window supplies the rectangle
// and the place in the tab order, so it is destroyed only after both have been taken over.
bool CreateOverPlaceholder(CWnd& dialog, UINT id, Pane& pane) {
  CWnd* placeholder = dialog.GetDlgItem((int)id);
  if (!placeholder) return false;
  CRect rect;
  // The rectangle comes in screen coordinates, but a child window is placed in those of its
  // parent's client area.
  placeholder->GetWindowRect(&rect);
  dialog.ScreenToClient(&rect);
  // The window class has to exist before the window is created. This runs for each test, so it is
  // called repeatedly in one process.
  Scintilla_RegisterClasses(nullptr);
  // For a child window the menu argument holds the control id. Until the placeholder is destroyed,
  // two children share it.
  pane.hwnd = CreateWindowExW(0, u"scintilla", u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect.left, rect.top, rect.Width(),
                              rect.Height(), dialog.GetSafeHwnd(), reinterpret_cast<HMENU>((uintptr_t)id), nullptr, nullptr);
  if (!pane.hwnd) return false;
  // These two have to go through SendMessage, since the direct route does not exist until both are
  // known.
  pane.direct = reinterpret_cast<SciFnDirect>(SendMessage(pane.hwnd, SCI_GETDIRECTFUNCTION, 0, 0));
  pane.pointer = (sptr_t)SendMessage(pane.hwnd, SCI_GETDIRECTPOINTER, 0, 0);
  // The tests compare UTF-8 bytes and count positions in them, so the code page is set before any
  // text goes in.
  pane.Call(SCI_SETCODEPAGE, SC_CP_UTF8);
  // Places the control right behind the placeholder among its siblings, which makes it the next in
  // tab order. The zero position and size are ignored because of the flags.
  SetWindowPos(pane.hwnd, placeholder->GetSafeHwnd(), 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_SHOWWINDOW);
  placeholder->ShowWindow(SW_HIDE);
  // From here on a lookup of the id can only find the new control.
  placeholder->DestroyWindow();
  // Has the frame worked out again; SWP_NOZORDER keeps the place just gained, so the null window
  // is ignored.
  SetWindowPos(pane.hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  return true;
}

class ScintillaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_host.CreateIndirect(&kPaneTemplate));
    // Read before the swap, since afterwards the id leads to the control and the old handle could
    // no longer be found.
    m_placeholder = m_host.GetDlgItem(kPane)->GetSafeHwnd();
    ASSERT_TRUE(CreateOverPlaceholder(m_host, kPane, m_pane));
  }
  // Takes the pane, and any other child a test has added, down with the dialog.
  void TearDown() override { m_host.DestroyWindow(); }

  CPaneHost m_host;
  HWND m_placeholder = nullptr;
  Pane m_pane;
};

TEST_F(ScintillaTest, TakesThePlaceholdersPlaceAndTabOrder) {
  EXPECT_FALSE(IsWindow(m_placeholder));
  EXPECT_EQ(m_host.GetDlgItem(kPane)->GetSafeHwnd(), m_pane.hwnd);
  // The sibling order proves the tab order: kBefore, pane, kAfter.
  EXPECT_EQ(GetWindow(m_host.GetDlgItem(kBefore)->GetSafeHwnd(), GW_HWNDNEXT), m_pane.hwnd);
  EXPECT_EQ(GetWindow(m_pane.hwnd, GW_HWNDNEXT), m_host.GetDlgItem(kAfter)->GetSafeHwnd());
  EXPECT_TRUE(IsWindowVisible(m_pane.hwnd));
  EXPECT_NE(m_pane.direct, nullptr);
  EXPECT_EQ(m_pane.Call(SCI_GETCODEPAGE), SC_CP_UTF8);
  EXPECT_EQ(m_pane.Call(SCI_GETEOLMODE), SC_EOL_CRLF);
  CDialogHandle dialog(m_host.GetSafeHwnd());
  RECT rect = dialog.Rect(kPane);
  // The template gives 246 by 100 dialog units. Their size in pixels depends on the font, so the
  // limits are loose and only rule out a control that kept no real size.
  EXPECT_GT(rect.right - rect.left, 300);
  EXPECT_GT(rect.bottom - rect.top, 100);
}

// One message through the direct function and what it answers; a buffer message is
// compared by the text it fills in.
constexpr sptr_t kAnyAnswer = LLONG_MIN;
// One row sets either text, filled or lParam as the last argument; the test picks them in that
// order. Rows that only change something carry kAnyAnswer, and a later row reads the change back.
// The marker cannot be -1, which is a real answer for a line past the end.
struct MessageCase {
  const char* effect;
  unsigned int message;
  uptr_t wParam;
  sptr_t lParam;
  const char* text;  // lParam when given
  sptr_t answer;
  const char* filled;  // the text a buffer message fills in
};

// The rows run in order on one control, and each builds on the state left by those before it. The
// first line has 8 bytes and the second 7, as the accented letter takes two, so the text has 15
// and reading it takes 16 with the null. Replacing "int" by "long" makes 16, and the second line
// then starts at 9. A row added or moved shifts these numbers for the rows after it.
const MessageCase kMessages[] = {
    // Loading, appends and line walks, in UTF-8 bytes.
    {"load", SCI_SETTEXT, 0, 0, "int a;\r\n", kAnyAnswer, nullptr},
    {"length before an append", SCI_GETLENGTH, 0, 0, nullptr, 8, nullptr},
    {"append", SCI_APPENDTEXT, 7, 0, "b = \xC3\xA9;", kAnyAnswer, nullptr},
    {"text length", SCI_GETTEXTLENGTH, 0, 0, nullptr, 15, nullptr},
    {"read back", SCI_GETTEXT, 16, 0, nullptr, kAnyAnswer, "int a;\r\nb = \xC3\xA9;"},
    {"line count", SCI_GETLINECOUNT, 0, 0, nullptr, 2, nullptr},
    {"line of a position", SCI_LINEFROMPOSITION, 12, 0, nullptr, 1, nullptr},
    {"line start", SCI_POSITIONFROMLINE, 1, 0, nullptr, 8, nullptr},
    {"line past the end", SCI_POSITIONFROMLINE, 5, 0, nullptr, -1, nullptr},
    {"line length with its end", SCI_LINELENGTH, 0, 0, nullptr, 8, nullptr},
    {"line bytes", SCI_GETLINE, 1, 0, nullptr, 7, "b = \xC3\xA9;"},
    // Style attributes, then the default style copied to all.
    {"no lexer", SCI_SETLEXER, SCLEX_NULL, 0, nullptr, kAnyAnswer, nullptr},
    {"lexer read back", SCI_GETLEXER, 0, 0, nullptr, SCLEX_NULL, nullptr},
    {"default colour", SCI_STYLESETFORE, STYLE_DEFAULT, 0x00336699, nullptr, kAnyAnswer, nullptr},
    {"clear all", SCI_STYLECLEARALL, 0, 0, nullptr, kAnyAnswer, nullptr},
    {"default reaches style 6", SCI_STYLEGETFORE, 6, 0, nullptr, 0x00336699, nullptr},
    {"fore", SCI_STYLESETFORE, 1, 0x000000FF, nullptr, kAnyAnswer, nullptr},
    {"fore read back", SCI_STYLEGETFORE, 1, 0, nullptr, 0x000000FF, nullptr},
    {"back", SCI_STYLESETBACK, 1, 0x00E0FFFF, nullptr, kAnyAnswer, nullptr},
    {"back read back", SCI_STYLEGETBACK, 1, 0, nullptr, 0x00E0FFFF, nullptr},
    {"bold", SCI_STYLESETBOLD, 5, 1, nullptr, kAnyAnswer, nullptr},
    {"bold read back", SCI_STYLEGETBOLD, 5, 0, nullptr, 1, nullptr},
    {"italic", SCI_STYLESETITALIC, 2, 1, nullptr, kAnyAnswer, nullptr},
    {"italic read back", SCI_STYLEGETITALIC, 2, 0, nullptr, 1, nullptr},
    {"underline", SCI_STYLESETUNDERLINE, 3, 1, nullptr, kAnyAnswer, nullptr},
    {"underline read back", SCI_STYLEGETUNDERLINE, 3, 0, nullptr, 1, nullptr},
    {"size", SCI_STYLESETSIZE, 0, 11, nullptr, kAnyAnswer, nullptr},
    {"size read back", SCI_STYLEGETSIZE, 0, 0, nullptr, 11, nullptr},
    {"face in UTF-8", SCI_STYLESETFONT, 0, 0, "DejaVu Sans Mono", kAnyAnswer, nullptr},
    {"face read back", SCI_STYLEGETFONT, 0, 0, nullptr, kAnyAnswer, "DejaVu Sans Mono"},
    // Style runs.
    {"start styling", SCI_STARTSTYLING, 0, 0, nullptr, kAnyAnswer, nullptr},
    {"first run", SCI_SETSTYLING, 3, 5, nullptr, kAnyAnswer, nullptr},
    {"second run", SCI_SETSTYLING, 5, 1, nullptr, kAnyAnswer, nullptr},
    {"style of the first run", SCI_GETSTYLEAT, 2, 0, nullptr, 5, nullptr},
    {"style of the second run", SCI_GETSTYLEAT, 3, 0, nullptr, 1, nullptr},
    {"styled up to", SCI_GETENDSTYLED, 0, 0, nullptr, 8, nullptr},
    // Tabs.
    {"tab width", SCI_SETTABWIDTH, 4, 0, nullptr, kAnyAnswer, nullptr},
    {"tab width read back", SCI_GETTABWIDTH, 0, 0, nullptr, 4, nullptr},
    {"tab stop on one line", SCI_ADDTABSTOP, 1, 250, nullptr, kAnyAnswer, nullptr},
    {"the line's next stop", SCI_GETNEXTTABSTOP, 1, 10, nullptr, 250, nullptr},
    {"no stop on another line", SCI_GETNEXTTABSTOP, 0, 10, nullptr, 0, nullptr},
    // Selection, replace, copy and clear.
    {"select a match", SCI_SETSEL, 0, 3, nullptr, kAnyAnswer, nullptr},
    {"selection start", SCI_GETSELECTIONSTART, 0, 0, nullptr, 0, nullptr},
    {"selection end", SCI_GETSELECTIONEND, 0, 0, nullptr, 3, nullptr},
    {"selection not empty", SCI_GETSELECTIONEMPTY, 0, 0, nullptr, 0, nullptr},
    {"replace the match", SCI_REPLACESEL, 0, 0, "long", kAnyAnswer, nullptr},
    {"replaced", SCI_GETTEXT, 17, 0, nullptr, kAnyAnswer, "long a;\r\nb = \xC3\xA9;"},
    {"caret and anchor at a line start", SCI_SETSELECTION, 9, 9, nullptr, kAnyAnswer, nullptr},
    {"caret", SCI_GETCURRENTPOS, 0, 0, nullptr, 9, nullptr},
    {"selection empty", SCI_GETSELECTIONEMPTY, 0, 0, nullptr, 1, nullptr},
    {"select all", SCI_SETSEL, 0, (sptr_t)-1, nullptr, kAnyAnswer, nullptr},
    {"all selected", SCI_GETSELECTIONEND, 0, 0, nullptr, 16, nullptr},
    {"copy", SCI_COPY, 0, 0, nullptr, kAnyAnswer, nullptr},
    {"clear", SCI_CLEAR, 0, 0, nullptr, kAnyAnswer, nullptr},
    {"cleared", SCI_GETLENGTH, 0, 0, nullptr, 0, nullptr},
    // Line ends.
    {"LF line ends", SCI_SETEOLMODE, SC_EOL_LF, 0, nullptr, kAnyAnswer, nullptr},
    {"line ends read back", SCI_GETEOLMODE, 0, 0, nullptr, SC_EOL_LF, nullptr},
    // Read-only refuses edits.
    {"some text", SCI_SETTEXT, 0, 0, "abc", kAnyAnswer, nullptr},
    {"read-only", SCI_SETREADONLY, 1, 0, nullptr, kAnyAnswer, nullptr},
    {"read-only read back", SCI_GETREADONLY, 0, 0, nullptr, 1, nullptr},
    {"append refused", SCI_APPENDTEXT, 3, 0, "def", kAnyAnswer, nullptr},
    {"still three bytes", SCI_GETLENGTH, 0, 0, nullptr, 3, nullptr},
    {"writable", SCI_SETREADONLY, 0, 0, nullptr, kAnyAnswer, nullptr},
    // Undo buffer and modified state.
    {"modified by the loads", SCI_GETMODIFY, 0, 0, nullptr, 1, nullptr},
    {"empty the undo buffer", SCI_EMPTYUNDOBUFFER, 0, 0, nullptr, kAnyAnswer, nullptr},
    {"nothing to undo", SCI_CANUNDO, 0, 0, nullptr, 0, nullptr},
    {"no longer modified", SCI_GETMODIFY, 0, 0, nullptr, 0, nullptr},
    {"a hand edit", SCI_APPENDTEXT, 1, 0, "g", kAnyAnswer, nullptr},
    {"modified again", SCI_GETMODIFY, 0, 0, nullptr, 1, nullptr},
};

TEST_F(ScintillaTest, EveryMessageHasItsEffect) {
  for (const MessageCase& c : kMessages) {
    // Names the row in a failure, as all rows share the same lines of code.
    SCOPED_TRACE(c.effect);
    // New and zero-filled for each row: SCI_GETLINE adds no terminating null, so the comparison as
    // a C string relies on the zeros already there.
    std::string buffer(256, '\0');
    sptr_t lParam = c.text ? reinterpret_cast<sptr_t>(c.text) : c.filled ? reinterpret_cast<sptr_t>(buffer.data()) : c.lParam;
    sptr_t answer = m_pane.Call(c.message, c.wParam, lParam);
    if (c.answer != kAnyAnswer) {
      EXPECT_EQ(answer, c.answer);
    }
    if (c.filled) {
      EXPECT_STREQ(buffer.c_str(), c.filled);
    }
  }
  // The copy went to the clipboard as UTF-16.
  ASSERT_TRUE(OpenClipboard(nullptr));
  // The rows after the copy change only the document, so the clipboard still holds the text from
  // before the clear. The handle belongs to the clipboard: it is unlocked below but not freed.
  HANDLE copied = GetClipboardData(CF_UNICODETEXT);
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(GlobalLock(copied))), u"long a;\r\nb = \u00E9;");
  GlobalUnlock(copied);
  CloseClipboard();
}

TEST_F(ScintillaTest, WindowMessagesAndTheDirectFunctionReachTheSameControl) {
  // Text set as UTF-16 is stored as UTF-8: four characters become five bytes, and reading the
  // window text gives four again.
  ASSERT_TRUE(SetWindowTextW(m_pane.hwnd, u"caf\u00E9"));
  EXPECT_EQ(m_pane.Text(), "caf\xC3\xA9");
  EXPECT_EQ(SendMessage(m_pane.hwnd, SCI_GETLENGTH, 0, 0), 5);
  char16_t text[8] = {};
  EXPECT_EQ(GetWindowTextW(m_pane.hwnd, text, 8), 4);
  EXPECT_EQ(std::u16string(text), u"caf\u00E9");
  // The system fixed font becomes every style's face and size.
  HFONT fixed = static_cast<HFONT>(GetStockObject(SYSTEM_FIXED_FONT));
  SendMessage(m_pane.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(fixed), TRUE);
  EXPECT_EQ(SendMessage(m_pane.hwnd, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(fixed));
  char face0[64] = {}, face7[64] = {};
  m_pane.Call(SCI_STYLEGETFONT, 0, face0);
  m_pane.Call(SCI_STYLEGETFONT, 7, face7);
  // Without this check two empty names would pass as the same face.
  EXPECT_STRNE(face0, "");
  EXPECT_STREQ(face0, face7);
  EXPECT_EQ(m_pane.Call(SCI_STYLEGETSIZE, 0), m_pane.Call(SCI_STYLEGETSIZE, 7));
  // A stale direct pointer answers nothing instead of reaching freed memory.
  EXPECT_EQ(m_pane.direct(0x1234, SCI_GETLENGTH, 0, 0), 0);
}

TEST_F(ScintillaTest, ScrollingMovesTheFirstVisibleLineAndTheOffset) {
  std::string lines;
  // Many lines give room to scroll down, and long ones give room to scroll sideways.
  for (int i = 0; i < 200; ++i) lines += "line " + std::to_string(i) + " with some text to scroll sideways through\n";
  m_pane.Call(SCI_SETTEXT, 0, lines.c_str());
  m_pane.Call(SCI_SETFIRSTVISIBLELINE, 40);
  EXPECT_EQ(m_pane.Call(SCI_GETFIRSTVISIBLELINE), 40);
  m_pane.Call(SCI_SETXOFFSET, 30);
  EXPECT_EQ(m_pane.Call(SCI_GETXOFFSET), 30);
  SendMessage(m_pane.hwnd, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(m_pane.Call(SCI_GETFIRSTVISIBLELINE), 41);
  // The position travels in the high word, next to the code.
  SendMessage(m_pane.hwnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 10), 0);
  EXPECT_EQ(m_pane.Call(SCI_GETFIRSTVISIBLELINE), 10);
  // A negative delta turns the wheel towards the user; one notch moves three lines, from 10 to 13.
  CDialogHandle(m_host.GetSafeHwnd()).Wheel(m_pane.hwnd, -WHEEL_DELTA);
  EXPECT_EQ(m_pane.Call(SCI_GETFIRSTVISIBLELINE), 13);
  SendMessage(m_pane.hwnd, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 5), 0);
  EXPECT_EQ(m_pane.Call(SCI_GETXOFFSET), 5);
}

// The C-family lexer is still part of the installed control, with its comment, keyword
// and string styles.
TEST_F(ScintillaTest, CFamilyLexerIsBundled) {
  m_pane.Call(SCI_SETLEXER, SCLEX_CPP);
  ASSERT_EQ(m_pane.Call(SCI_GETLEXER), SCLEX_CPP);
  // Set 0 holds the words that get SCE_C_WORD; they have to be there before the text is coloured.
  m_pane.Call(SCI_SETKEYWORDS, 0, "class int return");
  m_pane.Call(SCI_SETTEXT, 0, "int x = \"s\"; // note\n/* block */ 'c'\n");
  // An end of -1 means up to the end of the text. Asking for it here makes the styles available
  // without a paint.
  m_pane.Call(SCI_COLOURISE, 0, -1);
  struct Expected {
    int position;
    int style;
  };
  // The positions are bytes: 0 is the i of int, 9 the s between the quotes, 14 the second slash,
  // 23 the blank after the opening of the block comment and 35 the closing quote of 'c'.
  for (Expected e : {Expected{0, SCE_C_WORD}, Expected{9, SCE_C_STRING}, Expected{14, SCE_C_COMMENTLINE},
                     Expected{23, SCE_C_COMMENT}, Expected{35, SCE_C_CHARACTER}}) {
    EXPECT_EQ(m_pane.Call(SCI_GETSTYLEAT, (uptr_t)e.position), e.style) << "at " << e.position;
  }
}

TEST_F(ScintillaTest, ContainerLexerAsksTheDialogToStyleWhatIsShown) {
  // With this lexer the control does no styling itself but sends SCN_STYLENEEDED to its parent.
  m_pane.Call(SCI_SETLEXER, SCLEX_CONTAINER);
  EXPECT_EQ(m_pane.Call(SCI_GETLEXER), SCLEX_CONTAINER);
  m_pane.Call(SCI_SETTEXT, 0, "Sub Initialize\nEnd Sub\n");
  // Painting what is shown asks for the styling first.
  std::filesystem::create_directories(MFC_SCREENSHOT_DIR);
  CDialogHandle dialog(m_host.GetSafeHwnd());
  ASSERT_TRUE(dialog.Screenshot(std::string(MFC_SCREENSHOT_DIR) + "/scintilla_container.png"));
  // Stops the test here, since back() on an empty vector is undefined.
  ASSERT_FALSE(m_host.styleRequests.empty());
  // A reference into the host's vector, valid only while no further request is added; the calls
  // below just query the control.
  const SCNotification& request = m_host.styleRequests.back();
  EXPECT_EQ(request.nmhdr.hwndFrom, m_pane.hwnd);
  EXPECT_EQ(request.nmhdr.idFrom, kPane);
  EXPECT_EQ(request.nmhdr.code, (UINT)SCN_STYLENEEDED);
  // The short text is shown whole, so the last request reaches to its end.
  EXPECT_EQ(request.position, m_pane.Call(SCI_GETLENGTH));
  EXPECT_EQ(m_pane.Call(SCI_GETSTYLEAT, 4), kContainerStyle);
  EXPECT_EQ(m_pane.Call(SCI_GETENDSTYLED), m_pane.Call(SCI_GETLENGTH));
}

TEST_F(ScintillaTest, FocusKeysAndRightClickReachTheDialog) {
  CDialogHandle dialog(m_host.GetSafeHwnd());
  // Focus given by the program is reported as a user's would be.
  m_host.GetDlgItem(kBefore)->SetFocus();
  // Starting from kBefore means the pane gains the focus once and loses it once, which gives
  // exactly two codes.
  m_host.GetDlgItem(kPane)->SetFocus();
  m_host.GetDlgItem(kAfter)->SetFocus();
  EXPECT_EQ(m_host.paneCommands, (std::vector<UINT>{SCEN_SETFOCUS, SCEN_KILLFOCUS}));
  // Keys are offered to the dialog first; the pane takes typing and Enter, Escape cancels.
  m_pane.Call(SCI_SETEOLMODE, SC_EOL_LF);
  // With LF line ends, Enter adds a single byte to the text. The character outside the basic plane
  // arrives as two UTF-16 halves but has to end up as one UTF-8 sequence of four bytes.
  ASSERT_TRUE(dialog.Type(kPane, u"ab"));
  ASSERT_TRUE(dialog.PressKey(kPane, VK_RETURN));
  ASSERT_TRUE(dialog.Type(kPane, u"\u00E9\U0001F600"));
  EXPECT_EQ(m_pane.Text(), "ab\n\xC3\xA9\xF0\x9F\x98\x80");
  EXPECT_EQ(dialog.Text(kPane), u"ab\n\u00E9\U0001F600");
  // Only more than zero, because the number of change notifications per edit is not what is
  // tested.
  EXPECT_GT(m_host.changes, 0);
  // Enter went into the text although the dialog has a default button.
  EXPECT_EQ(m_host.oks, 0);
  ASSERT_TRUE(dialog.PressKey(kPane, VK_ESCAPE));
  EXPECT_EQ(m_host.cancels, 1);
  // Two zeros for a and b, then Enter, one zero for the accented letter, two for the halves of the
  // last character, then Escape.
  EXPECT_EQ(m_host.keysOffered, (std::vector<UINT>{0, 0, VK_RETURN, 0, 0, 0, VK_ESCAPE}));
  // A right click asks for the context menu at the screen point.
  ASSERT_TRUE(dialog.RightClick(m_pane.hwnd, POINT{15, 12}));
  ASSERT_EQ(m_host.contextMenus.size(), 1u);
  POINT screen{15, 12};
  ClientToScreen(m_pane.hwnd, &screen);
  EXPECT_EQ(m_host.contextMenus[0], CPoint(screen));
}

// Scroll coupling as the comparison panes do it: once the pane has handled a scroll,
// wheel or key message, the other pane shows the same first line and offset.
HWND g_follower = nullptr;
// The procedure the leading pane had before. It is a global, like the follower, because a window
// procedure gets no context of its own.
WNDPROC g_leaderProc = nullptr;

// The control's own procedure runs first, so the position read afterwards is the new one. A
// sideways scroll passes on only the offset; the other three messages pass on line and offset. The
// follower keeps its own procedure, so nothing is sent back.
LRESULT CouplingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = CallWindowProc(g_leaderProc, hwnd, message, wParam, lParam);
  if (message == WM_VSCROLL || message == WM_MOUSEWHEEL || message == WM_KEYDOWN) {
    SendMessage(g_follower, SCI_SETFIRSTVISIBLELINE, (WPARAM)SendMessage(hwnd, SCI_GETFIRSTVISIBLELINE, 0, 0), 0);
  }
  if (message == WM_VSCROLL || message == WM_HSCROLL || message == WM_MOUSEWHEEL || message == WM_KEYDOWN) {
    SendMessage(g_follower, SCI_SETXOFFSET, (WPARAM)SendMessage(hwnd, SCI_GETXOFFSET, 0, 0), 0);
  }
  return result;
}

// Finds the Qt widget behind a window by the handle kept in its property. Widgets without the
// property read as 0, so hwnd must not be null. The result is null if nothing matches or the match
// is not a scroll area.
QAbstractScrollArea* WidgetOf(HWND hwnd) {
  for (QWidget* widget : QApplication::allWidgets()) {
    if (widget->property("suite_hwnd").value<quintptr>() == reinterpret_cast<quintptr>(hwnd)) return qobject_cast<QAbstractScrollArea*>(widget);
  }
  return nullptr;
}

TEST_F(ScintillaTest, ATwinPaneFollowsKeysWheelAndTheUsersScrollBars) {
  HWND follower = CreateWindowExW(0, u"scintilla", u"", WS_CHILD | WS_VISIBLE, 0, 0, 200, 80, m_host.GetSafeHwnd(),
                                  reinterpret_cast<HMENU>((uintptr_t)99), nullptr, nullptr);
  std::string lines;
  for (int i = 0; i < 300; ++i) lines += "line " + std::to_string(i) + "\n";
  // Both panes get the same text, so equal line numbers show equal content.
  for (HWND pane : {m_pane.hwnd, follower}) SendMessage(pane, SCI_SETTEXT, 0, reinterpret_cast<LPARAM>(lines.c_str()));
  // Set before the procedure is replaced, because CouplingProc may need the follower from the
  // first message on.
  g_follower = follower;
  g_leaderProc = reinterpret_cast<WNDPROC>(SetWindowLongPtr(m_pane.hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CouplingProc)));
  CDialogHandle dialog(m_host.GetSafeHwnd());
  auto following = [&] {
    LRESULT line = SendMessage(m_pane.hwnd, SCI_GETFIRSTVISIBLELINE, 0, 0);
    return line > 0 && line == SendMessage(follower, SCI_GETFIRSTVISIBLELINE, 0, 0);
  };
  ASSERT_TRUE(dialog.PressKey(kPane, VK_NEXT));
  EXPECT_TRUE(following());
  ASSERT_TRUE(dialog.Wheel(m_pane.hwnd, -2 * WHEEL_DELTA));
  EXPECT_TRUE(following());
  QAbstractScrollArea* leader = WidgetOf(m_pane.hwnd);
  ASSERT_NE(leader, nullptr);
  LRESULT before = SendMessage(follower, SCI_GETFIRSTVISIBLELINE, 0, 0);
  // Moves the bar as its user would, without the test sending a scroll message; the follower can
  // move only if the control turns this into WM_VSCROLL for its window procedure.
  leader->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
  dialog.Wait(20);
  EXPECT_GT(SendMessage(follower, SCI_GETFIRSTVISIBLELINE, 0, 0), before);
  EXPECT_TRUE(following());
  // Puts the old procedure back before the teardown, so the messages of the dialog's destruction
  // do not pass through CouplingProc.
  SetWindowLongPtr(m_pane.hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_leaderProc));
}

}  // namespace

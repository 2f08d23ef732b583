// The "to all" box: its template, its width rule and its button row.
#include "core/hostui/KRVMBoxEx.h"

#include <algorithm>
#include <iterator>

#include "core/hostui/DialogMetrics.h"
#include "core/hostui/HostUICallback.h"
#include "core/string/WideText.h"

namespace {

// Layout in client pixels: the text control's width per character and margin, the width
// of the button row with no, one or two "to all" buttons, and the button sizes and steps.
constexpr int kMessageCharsMeasured = 1000;
constexpr int kTextMargin = 15;
// Indexed by the number of "to all" buttons shown, 0 to 2; each one adds 57 pixels to the row.
constexpr int kRowWidth[] = {96, 153, 210};
constexpr int kRowSlack = 48;
constexpr int kDialogMargin = 53;
constexpr int kRowLeft = 15;
constexpr int kButtonWidth = 42, kToAllWidth = 63, kButtonHeight = 23;
// A plain button ends at 42, so a step of 48 leaves a gap of 6. With a "to all" button between,
// that one spans 48 to 111 and the next plain button starts at 117, again 6 further on.
constexpr int kStep = 48, kStepOverToAll = 117;

// Characters of the longest "\n"-separated line among the first 1000 characters.
int LongestLineChars(const std::u16string& message) {
  const std::u16string measured = message.substr(0, kMessageCharsMeasured);
  int longest = 0;
  // The test is <= so that an empty message, or an empty line after a final newline, is still
  // visited once. The last pass sets end to the size, which puts start one past it and ends the
  // loop.
  for (size_t start = 0; start <= measured.size();) {
    size_t end = measured.find(u'\n', start);
    if (end == std::u16string::npos) end = measured.size();
    longest = std::max(longest, static_cast<int>(end - start));
    start = end + 1;
  }
  return longest;
}

}  // namespace

CKRVMBoxEx::CKRVMBoxEx(CWnd* parent) : CDialog(IDD_KRV_MBOXEX, parent) {}

INT_PTR CKRVMBoxEx::DoMessageBox(const char* message, const char* caption, uint32_t style) {
  CWinApp* app = AfxGetApp();
  // Only a null caption falls back to the application's name; an empty one is kept as an empty
  // title.
  m_caption = caption ? TextToWideString(caption) : (app && app->m_pszAppName ? app->m_pszAppName : u"");
  m_message = TextToWideString(message ? message : "");
  m_style = style;
  // The three members must be set before this call, because OnInitDialog reads them while DoModal
  // is running.
  return DoModal();
}

BOOL CKRVMBoxEx::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(m_caption.c_str());

  CWnd* text = GetDlgItem(IDC_KRV_MBOX_TEXT);
  CRect textRect;
  text->GetWindowRect(&textRect);
  ScreenToClient(&textRect);
  const int textWidth = TextControlWidth();
  text->MoveWindow(textRect.left, textRect.top, textWidth, textRect.Height());
  text->SetWindowText(m_message.c_str());

  const bool yesToAll = (m_style & HUI_BOX_YES_TO_ALL) != 0;
  const bool noToAll = (m_style & HUI_BOX_NO_TO_ALL) != 0;
  const int row = kRowWidth[yesToAll + noToAll];
  int rowStart = kRowLeft;
  // A short text leaves the template's width alone and the row at its left margin. Otherwise the
  // window follows the text and the row is centred under it: with both "to all" buttons the limit
  // is 210 + 48 = 258, so a text 315 wide gives a window of 368 and a row start of 157 - 129 = 28.
  if (textWidth >= row + kRowSlack) {
    CRect window;
    GetWindowRect(&window);
    SetWindowPos(nullptr, 0, 0, textWidth + kDialogMargin, window.Height(), SWP_NOMOVE | SWP_NOZORDER);
    rowStart = textWidth / 2 - (row + kRowSlack) / 2;
  }
  PlaceButtons(rowStart, yesToAll, noToAll);

  // Centring comes after the resize, since it works from the window's final size.
  CenterWindow(GetOwner());
  SetWindowPos(CWnd::FromHandle(HWND_TOPMOST), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  return TRUE;
}

// Estimates the width from the character count instead of measuring the text: 60 characters at an
// average width of 7 give 60 * 5 + 15 = 315. An empty message still gets the margin of 15.
int CKRVMBoxEx::TextControlWidth() const {
  return LongestLineChars(m_message) * (DialogAverageCharWidth(*this) - 2) + kTextMargin;
}

// Lays the row out from left to right, each position built on the one before. From a start of 28
// with both "to all" buttons, Yes lands at 28, its "to all" at 76, No at 145, its "to all" at 193
// and Cancel at 262. The top edge is taken from the template's Yes button, in client coordinates
// as child windows are placed.
void CKRVMBoxEx::PlaceButtons(int rowStart, bool yesToAll, bool noToAll) {
  CRect yesRect;
  GetDlgItem(IDYES)->GetWindowRect(&yesRect);
  ScreenToClient(&yesRect);
  const int top = yesRect.top;
  const int yes = rowStart;
  const int no = yes + (yesToAll ? kStepOverToAll : kStep);
  const int cancel = no + (noToAll ? kStepOverToAll : kStep);
  struct Placement {
    UINT id;
    int x, width;
    bool toAll, shown;
  } placements[] = {
      {IDYES, yes, kButtonWidth, false, true},
      {IDC_KRV_MBOX_YES_TO_ALL, yes + kStep, kToAllWidth, true, yesToAll},
      {IDNO, no, kButtonWidth, false, true},
      {IDC_KRV_MBOX_NO_TO_ALL, no + kStep, kToAllWidth, true, noToAll},
      {IDCANCEL, cancel, kButtonWidth, false, true},
  };
  HDWP batch = BeginDeferWindowPos(static_cast<int>(std::size(placements)));
  for (const Placement& placement : placements) {
    CWnd* button = GetDlgItem(placement.id);
    if (!placement.shown) {
      button->ShowWindow(SW_HIDE);  // hidden by the template; said again for layers that show children
      continue;
    }
    UINT flags = SWP_NOZORDER | (placement.toAll ? SWP_SHOWWINDOW : 0);
    // The returned handle replaces the old one because DeferWindowPos may move the batch to a new
    // structure. Nothing moves until EndDeferWindowPos.
    batch = DeferWindowPos(batch, button->GetSafeHwnd(), nullptr, placement.x, top, placement.width, kButtonHeight, flags);
    if (placement.toAll) button->EnableWindow(TRUE);
  }
  EndDeferWindowPos(batch);
}

BOOL CKRVMBoxEx::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // Cancel is not listed here and takes the base class's route below.
  const bool answer = id == IDYES || id == IDNO || id == IDC_KRV_MBOX_YES_TO_ALL || id == IDC_KRV_MBOX_NO_TO_ALL;
  if (answer && HIWORD(wParam) == BN_CLICKED) {
    EndDialog(static_cast<int>(id));
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

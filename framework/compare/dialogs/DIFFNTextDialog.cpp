// The text compare dialog: start-up, the commands, the context menus and the layout.
#include "compare/dialogs/DIFFNTextDialog.h"

#include <algorithm>

#include "compare/dialogs/DialogMessages.h"
#include "compare/dialogs/FontChooser.h"
#include "compare/maindialog/DialogPlacement.h"
#include "compare/options/CompareOptions.h"
#include "core/controls/WaitCursor.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/opendb/DataExchange.h"

namespace {

// The white-space commands in the order of the comparison's modes (exact, leading, all),
// with the setting each stores.
struct WhiteSpaceChoice {
  UINT command;
  uint32_t setting;
};
// OnInitDialog indexes this table with GetWhitespaceMode(), so the row order must follow the mode
// numbers; a reordered row would put the first check mark on the wrong menu item. The other uses
// search by command.
constexpr WhiteSpaceChoice WHITE_SPACE_CHOICES[] = {
    {ID_DIFF_WHITESPACE_NONE, WHITESPACE_SETTING_NONE},
    {ID_DIFF_WHITESPACE_LEADING, WHITESPACE_SETTING_LEADING},
    {ID_DIFF_WHITESPACE_ALL, WHITESPACE_SETTING_ALL},
};

// The font commands and the record each chooses.
struct FontCommand {
  UINT command;
  int record;
};
// Searched by command in OnChooseFont, so the rows may stand in any order; `record` is an index
// into m_fonts.
constexpr FontCommand FONT_COMMANDS[] = {
    {ID_DIFF_FONT_NORMAL, TEXT_FONT_NORMAL},
    {ID_DIFF_FONT_DIFFERENCE, TEXT_FONT_DIFFERENCE},
    {ID_DIFF_FONT_RIGHT_ONLY, TEXT_FONT_RIGHT_ONLY},
    {ID_DIFF_FONT_LEFT_ONLY, TEXT_FONT_LEFT_ONLY},
};

// The dialog takes three quarters of the screen's work area each way.
constexpr int SCREEN_SHARE_NUMERATOR = 3;
constexpr int SCREEN_SHARE_DENOMINATOR = 4;
// The first visible line after a step sits this many lines above the difference.
constexpr int DIFFERENCE_CONTEXT_LINES = 2;

// Returns the caption with one blank in front, so "Left" becomes " Left" and an empty caption
// becomes a single blank.
CKRVString Prefixed(const CKRVString& caption) {
  CKRVString text(" ");
  text.Append(caption);
  return text;
}

UINT MenuEnable(bool enabled) { return MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED); }

}  // namespace

// The line arrays are kept as pointers because Align() reads them again each time the white-space
// mode changes, not just at start-up.
CDIFFNTextDialog::CDIFFNTextDialog(const char* const* leftLines, int32_t leftCount, const char* const* rightLines,
                                   int32_t rightCount, const CKRVString& leftItemCaption,
                                   const CKRVString& rightItemCaption, const CKRVString& leftSessionCaption,
                                   const CKRVString& rightSessionCaption, CWnd* parent)
    : CKRVHelpDialog(IDD_DIFF_TEXT_COMPARE, parent, HELP_TOPIC_COMPARING),
      m_leftItemCaption(Prefixed(leftItemCaption)),
      m_rightItemCaption(Prefixed(rightItemCaption)),
      m_leftSessionCaption(Prefixed(leftSessionCaption)),
      m_rightSessionCaption(Prefixed(rightSessionCaption)),
      m_leftLines(leftLines),
      m_leftCount(leftCount),
      m_rightLines(rightLines),
      m_rightCount(rightCount) {
  DefaultTextCompareFonts(m_fonts);
}

BEGIN_MESSAGE_MAP(CDIFFNTextDialog, CKRVHelpDialog)
  ON_WM_SIZE()
  ON_WM_GETMINMAXINFO()
  ON_WM_CONTEXTMENU()
  ON_WM_DESTROY()
  ON_CONTROL(SCEN_SETFOCUS, IDC_DIFF_LEFT_PANE, &CDIFFNTextDialog::OnLeftPaneFocus)
  ON_CONTROL(SCEN_SETFOCUS, IDC_DIFF_RIGHT_PANE, &CDIFFNTextDialog::OnRightPaneFocus)
  ON_BN_CLICKED(IDC_DIFF_NEXT_DIFF, &CDIFFNTextDialog::OnNextDiff)
  ON_BN_CLICKED(IDC_DIFF_PREV_DIFF, &CDIFFNTextDialog::OnPrevDiff)
  ON_COMMAND(ID_DIFF_CONTEXT_NEXT_DIFF, &CDIFFNTextDialog::OnNextDiff)
  ON_COMMAND(ID_DIFF_CONTEXT_PREV_DIFF, &CDIFFNTextDialog::OnPrevDiff)
  ON_BN_CLICKED(IDC_DIFF_HIDE_IDENTICAL, &CDIFFNTextDialog::OnHideIdentical)
  ON_COMMAND_RANGE(ID_DIFF_WHITESPACE_ALL, ID_DIFF_WHITESPACE_NONE, &CDIFFNTextDialog::OnWhiteSpace)
  ON_COMMAND_RANGE(ID_DIFF_FONT_DIFFERENCE, ID_DIFF_FONT_RIGHT_ONLY, &CDIFFNTextDialog::OnChooseFont)
  ON_COMMAND_RANGE(ID_DIFF_FONT_NORMAL, ID_DIFF_FONT_NORMAL, &CDIFFNTextDialog::OnChooseFont)
  ON_COMMAND(ID_DIFF_FONT_RESTORE, &CDIFFNTextDialog::OnRestoreFonts)
  ON_BN_CLICKED(ID_KRV_HELP_KEY, &CDIFFNTextDialog::OnHelp)
END_MESSAGE_MAP()

void CDIFFNTextDialog::DoDataExchange(CDataExchange* dx) {
  CKRVHelpDialog::DoDataExchange(dx);
  DDXTextString(dx, IDC_DIFF_LEFT_SESSION, &m_leftSessionCaption);
  DDXTextString(dx, IDC_DIFF_LEFT_ITEM, &m_leftItemCaption);
  DDXTextString(dx, IDC_DIFF_RIGHT_SESSION, &m_rightSessionCaption);
  DDXTextString(dx, IDC_DIFF_RIGHT_ITEM, &m_rightItemCaption);
  DDX_Check(dx, IDC_DIFF_HIDE_IDENTICAL, m_hideIdentical);
}

BOOL CDIFFNTextDialog::OnInitDialog() {
  // Read before the first data exchange and the first FillPanes(), which both take the hide state
  // from m_hideIdentical.
  m_hideIdentical = (GetCompareOptions().m_displayFlags & DISPLAY_HIDE_IDENTICAL_PROPERTIES) ? 1 : 0;
  CKRVHelpDialog::OnInitDialog();
  CICPLWindowsWaitCursor wait;
  SetIcon(LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDI_DIFF_TEXT_COMPARE)), TRUE);
  // Loaded before the panes are created: OnDestroy saves m_fonts even when the dialog ends through
  // the abort below.
  LoadTextCompareFonts(m_fonts);
  if (!m_leftPane.CreateOverControl(IDC_DIFF_LEFT_PANE, this) || !m_rightPane.CreateOverControl(IDC_DIFF_RIGHT_PANE, this)) {
    EndDialog(IDABORT);
    return TRUE;
  }
  m_leftPane.SetTwin(&m_rightPane);
  m_rightPane.SetTwin(&m_leftPane);
  for (CDIFFRichEditCtrl* pane : {&m_leftPane, &m_rightPane}) pane->SendScintilla(SCI_SETTABWIDTH, PANE_TAB_WIDTH);
  ApplyFontStyles();
  Align();
  // Depends on Align(): the panes are filled from the blocks it has just built.
  FillPanes();

  // Multiplied before dividing to keep integer precision: a full-screen width of 1920 gives 1920 *
  // 3 / 4 = 1440.
  const int width = GetSystemMetrics(SM_CXFULLSCREEN) * SCREEN_SHARE_NUMERATOR / SCREEN_SHARE_DENOMINATOR;
  const int height = GetSystemMetrics(SM_CYFULLSCREEN) * SCREEN_SHARE_NUMERATOR / SCREEN_SHARE_DENOMINATOR;
  SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  CenterWindow();
  CheckWhiteSpaceItem(WHITE_SPACE_CHOICES[GetCompareOptions().GetWhitespaceMode()].command);

  CRect client;
  GetClientRect(&client);
  // Called explicitly because SetWindowPos sends no WM_SIZE when the size does not change; by now
  // both panes exist and take part.
  Layout(client.Width(), client.Height());
  UpdateData(FALSE);
  m_leftPane.SetFocus();
  m_leftPane.SendScintilla(SCI_SETSELECTION, 0, 0);
  m_currentPane = IDC_DIFF_LEFT_PANE;
  // With the caret at position 0, a difference at the top needs no step, only the button states.
  // Otherwise OnNextDiff moves to the first one and updates the buttons itself.
  if (m_blocks.HasDifferenceAtTop()) UpdateButtons();
  else OnNextDiff();
  // FALSE tells the dialog manager that the focus was set here; TRUE would move it from the left
  // pane to the first control in tab order.
  return FALSE;
}

// Rebuilds the blocks from the original lines under the white-space mode now in the options. The
// panes still show the old blocks until FillPanes() runs.
void CDIFFNTextDialog::Align() {
  m_blocks.Clear();
  m_blocks.AlignLines(m_leftLines, m_leftCount, m_rightLines, m_rightCount, GetCompareOptions().GetWhitespaceMode());
}

// Appends every shown line to both panes, with an empty line where one side has none, so the same
// line number means the same pair in both. The pairs ("a", "a") and ("b", null) give "a", "b" on
// the left and "a", "" on the right. StepToDifference relies on this.
void CDIFFNTextDialog::FillPanes() {
  m_blocks.BeginFill(m_hideIdentical != 0);
  m_leftPane.BeginFill();
  m_rightPane.BeginFill();
  for (const auto& block : m_blocks.Blocks()) {
    // A hidden block is left out of both panes alike and is not passed to CountShown, so the panes
    // stay in step.
    if (!m_blocks.IsShown(*block)) continue;
    for (const AlignedLine& line : block->lines) {
      m_leftPane.AppendLine(line.left ? line.left : "", line.kind);
      m_rightPane.AppendLine(line.right ? line.right : "", line.kind);
    }
    m_blocks.CountShown(*block);
  }
  m_leftPane.EndFill();
  m_rightPane.EndFill();
}

void CDIFFNTextDialog::ApplyFontStyles() {
  for (int record = 0; record < TEXT_FONT_COUNT; ++record) {
    m_leftPane.ApplyFontStyles(record, m_fonts[record]);
    m_rightPane.ApplyFontStyles(record, m_fonts[record]);
  }
}

// The pane focused last stays current while a button or the check box has the focus, so Next and
// Previous still step from the caret the user left there.
void CDIFFNTextDialog::OnLeftPaneFocus() { m_currentPane = IDC_DIFF_LEFT_PANE; }
void CDIFFNTextDialog::OnRightPaneFocus() { m_currentPane = IDC_DIFF_RIGHT_PANE; }

void CDIFFNTextDialog::OnNextDiff() { StepToDifference(true); }
void CDIFFNTextDialog::OnPrevDiff() { StepToDifference(false); }

// Looks from the current pane's caret line. A negative target means there is no difference that
// way: nothing moves, and only the buttons are brought up to date.
void CDIFFNTextDialog::StepToDifference(bool next) {
  CDIFFRichEditCtrl& pane = CurrentPane();
  const int caretLine = pane.CaretLine();
  const int target = next ? m_blocks.NextDifference(caretLine) : m_blocks.PreviousDifference(caretLine);
  if (target >= 0) {
    pane.PlaceCaretOnLine(target);
    pane.SendScintilla(SCI_SETFIRSTVISIBLELINE, static_cast<uptr_t>(std::max(0, target - DIFFERENCE_CONTEXT_LINES)));
    // The same line number fits the other pane because FillPanes() adds lines to both in pairs.
    OtherPane().PlaceCaretOnLine(target);
    pane.ShareScrolling(true);
    pane.SetFocus();
  }
  UpdateButtons();
}

// Uses the lookups StepToDifference uses; a negative answer disables the button for that
// direction.
void CDIFFNTextDialog::UpdateButtons() {
  const int caretLine = CurrentPane().CaretLine();
  GetDlgItem(IDC_DIFF_NEXT_DIFF)->EnableWindow(m_blocks.NextDifference(caretLine) >= 0);
  GetDlgItem(IDC_DIFF_PREV_DIFF)->EnableWindow(m_blocks.PreviousDifference(caretLine) >= 0);
}

void CDIFFNTextDialog::ShowFirstDifference() {
  m_leftPane.SetFocus();
  m_currentPane = IDC_DIFF_LEFT_PANE;  // focus kept by the pane is not reported again
  if (!m_blocks.HasDifferenceAtTop()) OnNextDiff();
  UpdateButtons();
}

// Refilled panes are repainted whole, the dialog with them.
void CDIFFNTextDialog::Repaint() { RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE | RDW_ALLCHILDREN); }

void CDIFFNTextDialog::OnHideIdentical() {
  CICPLWindowsWaitCursor wait;
  // Brings the check box into m_hideIdentical first, since both the stored option and FillPanes()
  // take their value from it. The blocks need no new alignment, because hiding only changes which
  // of them are shown.
  UpdateData(TRUE);
  uint32_t& flags = GetCompareOptions().m_displayFlags;
  flags = m_hideIdentical ? flags | DISPLAY_HIDE_IDENTICAL_PROPERTIES : flags & ~DISPLAY_HIDE_IDENTICAL_PROPERTIES;
  FillPanes();
  ShowFirstDifference();
  Repaint();
}

void CDIFFNTextDialog::CheckWhiteSpaceItem(UINT command) {
  CMenu* menu = GetMenu();
  if (!menu) return;
  // Sets or clears every item on each call, so the previous choice loses its check mark.
  for (const WhiteSpaceChoice& choice : WHITE_SPACE_CHOICES)
    menu->CheckMenuItem(choice.command, MF_BYCOMMAND | (choice.command == command ? MF_CHECKED : MF_UNCHECKED));
}

void CDIFFNTextDialog::OnWhiteSpace(UINT command) {
  CheckWhiteSpaceItem(command);
  // Stored before Align(), which takes the mode from the compare options and not from the command.
  for (const WhiteSpaceChoice& choice : WHITE_SPACE_CHOICES)
    if (choice.command == command) GetCompareOptions().m_whitespace = choice.setting;
  UpdateData(TRUE);
  {
    CICPLWindowsWaitCursor wait;
    Align();
    FillPanes();
  }
  ShowFirstDifference();
  Repaint();
}

void CDIFFNTextDialog::OnChooseFont(UINT command) {
  const auto chosen = std::find_if(std::begin(FONT_COMMANDS), std::end(FONT_COMMANDS),
                                   [command](const FontCommand& font) { return font.command == command; });
  // A command in the mapped range without a row in the table is ignored, and a chooser that
  // returns false leaves the panes as they are.
  if (chosen == std::end(FONT_COMMANDS) || !ChooseFontRecord(&m_fonts[chosen->record], this)) return;
  ApplyFontStyles();
  FillPanes();
  Repaint();
}

void CDIFFNTextDialog::OnRestoreFonts() {
  if (!AskYesNo(MSG_RESTORE_FONT_DEFAULTS)) return;
  // Drops the stored fonts and then resets the ones in use; OnDestroy later saves whatever m_fonts
  // holds, which is the defaults unless the user chooses again.
  ForgetTextCompareFonts();
  DefaultTextCompareFonts(m_fonts);
  ApplyFontStyles();
  FillPanes();
  Repaint();
}

// A pane's menu copies from that pane and judges the differences from its caret; the
// dialog's own surface offers only the differences, judged from the current pane.
void CDIFFNTextDialog::OnContextMenu(CWnd* wnd, CPoint point) {
  // Stays null when the click was on neither pane; Copy and Select All are then greyed, as they
  // have no pane to act on.
  CDIFFRichEditCtrl* pane = nullptr;
  if (wnd && wnd->GetSafeHwnd() == m_leftPane.GetSafeHwnd()) pane = &m_leftPane;
  if (wnd && wnd->GetSafeHwnd() == m_rightPane.GetSafeHwnd()) pane = &m_rightPane;
  CMenu menu;
  if (!menu.LoadMenu(IDM_DIFF_TEXT_CONTEXT)) return;
  CMenu* popup = menu.GetSubMenu(0);
  const int caretLine = (pane ? *pane : CurrentPane()).CaretLine();
  popup->EnableMenuItem(ID_DIFF_CONTEXT_COPY, MenuEnable(pane && !pane->SendScintilla(SCI_GETSELECTIONEMPTY)));
  popup->EnableMenuItem(ID_DIFF_CONTEXT_SELECT_ALL, MenuEnable(pane != nullptr));
  popup->EnableMenuItem(ID_DIFF_CONTEXT_PREV_DIFF, MenuEnable(m_blocks.PreviousDifference(caretLine) >= 0));
  popup->EnableMenuItem(ID_DIFF_CONTEXT_NEXT_DIFF, MenuEnable(m_blocks.NextDifference(caretLine) >= 0));
  // TPM_RETURNCMD makes the call return the chosen command instead of sending it, so it is carried
  // out below. A dismissed menu returns 0, which matches no branch.
  const UINT command = popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, point.x, point.y, this);
  if (command == ID_DIFF_CONTEXT_COPY && pane) pane->SendScintilla(SCI_COPY);
  else if (command == ID_DIFF_CONTEXT_SELECT_ALL && pane) pane->SendScintilla(SCI_SETSEL, 0, -1);
  else if (command == ID_DIFF_CONTEXT_NEXT_DIFF || command == ID_DIFF_CONTEXT_PREV_DIFF) SendMessage(WM_COMMAND, command, 0);
}

void CDIFFNTextDialog::OnGetMinMaxInfo(MINMAXINFO* info) {
  info->ptMinTrackSize.x = TEXT_DIALOG_MIN_WIDTH;
  info->ptMinTrackSize.y = TEXT_DIALOG_MIN_HEIGHT;
}

void CDIFFNTextDialog::OnSize(UINT type, int cx, int cy) {
  CKRVHelpDialog::OnSize(type, cx, cy);
  Layout(cx, cy);
}

// Captions on top, the panes side by side under them, the check box and the buttons at
// the bottom (the check box above the buttons when the dialog is too narrow for both);
// sizes are measured from the template once.
void CDIFFNTextDialog::Layout(int cx, int cy) {
  CWnd* check = GetDlgItem(IDC_DIFF_HIDE_IDENTICAL);
  // WM_SIZE can arrive before the template's controls exist; the measuring below then waits for a
  // later call.
  if (!check) return;
  if (m_firstLayout) {
    CRect rect;
    GetDlgItem(IDC_DIFF_NEXT_DIFF)->GetWindowRect(&rect);
    m_buttonWidth = rect.Width();
    m_buttonHeight = rect.Height();
    GetDlgItem(IDC_DIFF_LEFT_ITEM)->GetWindowRect(&rect);
    m_captionHeight = rect.Height();
    check->GetWindowRect(&rect);
    m_checkHeight = rect.Height();
    m_checkWidth = rect.Width();
    m_firstLayout = false;
  }
  const int bw = m_buttonWidth, bh = m_buttonHeight, ch = m_captionHeight, kh = m_checkHeight;
  // Leaves room for the margins and the gap: cx = 804 gives w = 400, so the left column covers 1
  // to 401 and the right one 403 to 803.
  const int w = (cx - 4) / 2;
  const int buttonTop = cy - bh - 1;
  // The second argument is the left edge of the Previous button, the limit for the check box: cx =
  // 550 and buttons 75 wide give 550 - 300 - 24 = 226.
  const BoxRow box = PlaceBoxRow(1 + m_checkWidth, cx - 4 * bw - 24, buttonTop, kh, cy);
  // With cy = 600, kh = 16, bh = 23, ch = 14 and box.above = 0 the height is 535; the panes start
  // at 34 and end at 569, above the buttons at 576. A check box moved above the buttons takes its
  // room from the panes through box.above.
  const int paneHeight = (cy - kh - bh - 10) - ch - 2 - box.above;
  const ControlPlace places[] = {
      {IDC_DIFF_HIDE_IDENTICAL, 1, box.top, m_checkWidth, kh},
      {IDC_DIFF_PREV_DIFF, cx - 4 * bw - 24, buttonTop, bw, bh},
      {IDC_DIFF_NEXT_DIFF, cx - 3 * bw - 19, buttonTop, bw, bh},
      {ID_KRV_HELP_KEY, cx - 2 * bw - 6, buttonTop, bw, bh},
      {IDCANCEL, cx - bw - 1, buttonTop, bw, bh},
      {IDC_DIFF_LEFT_SESSION, 1, 2, w, ch},
      {IDC_DIFF_RIGHT_SESSION, w + 3, 2, w, ch},
      {IDC_DIFF_LEFT_ITEM, 1, ch + 5, w, ch},
      {IDC_DIFF_RIGHT_ITEM, w + 3, ch + 5, w, ch},
      {IDC_DIFF_LEFT_PANE, 1, 2 * ch + 6, w, paneHeight},
      {IDC_DIFF_RIGHT_PANE, w + 3, 2 * ch + 6, w, paneHeight},
  };
  PlaceControls(*this, places);
  // Layout can run before OnInitDialog has created the panes, hence the window check.
  for (CDIFFRichEditCtrl* pane : {&m_leftPane, &m_rightPane})
    if (pane->GetSafeHwnd()) pane->FitValueColumn();
}

// Runs however the dialog is closed, so font choices are kept even when it ends with Cancel.
void CDIFFNTextDialog::OnDestroy() {
  SaveTextCompareFonts(m_fonts);
  CKRVHelpDialog::OnDestroy();
}

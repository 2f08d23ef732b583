/*
 * Runs the modal comment dialog directly on the caller's record. Opening fills the edit and the
 * issue rows from it; OK writes the comment back and closes only when no requirement is unmet. The
 * select and remove buttons change the record's issues at once, so those changes stand whichever
 * button closes the dialog. When the configuration names no issue database, the issue controls are
 * hidden, the window shrinks, and from then on every size change places the remaining controls
 * anew.
 */
#include "engine/dialogs/NOLVANCommentDialog.h"

#include <cstring>

#include "afxdd.h"
#include "core/string/WideText.h"
#include "engine/dialogs/DeferControl.h"
#include "engine/dialogs/IssueListView.h"
#include "engine/dialogs/NOLVANIssueDialog.h"
#include "engine/dialogs/NolvaEngineDialogIds.h"
#include "engine/messages/NolvaEngineMessageIds.h"
#include "engine/operations/OperationSupport.h"

namespace {

// Pixels of the layout without the issue list: margins, the gap between the buttons, the
// buttons' lift from the bottom, the edit's inset in its group box and the check boxes'
// place above the buttons.
constexpr int MARGIN = 12;
constexpr int BUTTON_GAP = 9;
constexpr int BUTTON_BOTTOM = 5;
constexpr int GROUP_TOP = 5;
constexpr int EDIT_LEFT = 17;
constexpr int EDIT_TOP = 21;
constexpr int EDIT_NARROWER = 35;
constexpr int EDIT_HEIGHT_LEFT = 43;
// With GROUP_TOP 5 and BOX_ABOVE 15 the group box ends exactly where the check boxes begin: 5 +
// (bottom - 20) = bottom - 15. A change to one of the three needs the others adjusted.
constexpr int GROUP_HEIGHT_LEFT = 20;
constexpr int BOX_ABOVE = 15;

constexpr UINT ISSUE_CONTROLS[] = {IDC_NOLVA_ISSUE_LIST, IDC_NOLVA_ISSUE_GROUP, IDC_NOLVA_SELECT_ISSUES,
                                   IDC_NOLVA_REMOVE_ISSUE};

// What counts as blank at the start of a comment: spaces, tabs and line ends.
constexpr char BLANKS[] = " \t\r\n";

// Skips the leading run only; blanks further on stay. A text of nothing but blanks becomes empty,
// so Refusal counts it as no comment.
CKRVString WithoutLeadingBlanks(const CKRVString& text) {
  return CKRVString(text.GetText() + std::strspn(text.GetText(), BLANKS));
}

}  // namespace

BEGIN_MESSAGE_MAP(CNOLVANCommentDialog, CDialog)
  ON_WM_GETMINMAXINFO()
  ON_WM_SIZE()
  ON_WM_CHAR()
  ON_BN_CLICKED(IDC_NOLVA_SELECT_ISSUES, &CNOLVANCommentDialog::OnSelectIssues)
  ON_BN_CLICKED(IDC_NOLVA_REMOVE_ISSUE, &CNOLVANCommentDialog::OnRemoveIssue)
END_MESSAGE_MAP()

CNOLVANCommentDialog::CNOLVANCommentDialog(CommentDialogRecord& record, const CKRVString& caption, CWnd* parent)
    : CDialog(IDD_NOLVA_COMMENT, parent), m_record(record), m_caption(caption) {}

void CNOLVANCommentDialog::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_NOLVA_ISSUE_LIST, m_list);
}

BOOL CNOLVANCommentDialog::OnInitDialog() {
  // The base call runs DoDataExchange, which attaches m_list; the issue rows cannot be set up
  // before it.
  CDialog::OnInitDialog();
  SetWindowText(ToWideString(m_caption).c_str());
  GetDlgItem(IDC_NOLVA_KEEP_CHECKED_OUT)->ShowWindow(m_record.keepCheckedOut ? SW_SHOW : SW_HIDE);
  GetDlgItem(IDC_NOLVA_USE_CHECK_OUT_COMMENT)->ShowWindow(m_record.useCheckOutComment ? SW_SHOW : SW_HIDE);
  auto* edit = static_cast<CEdit*>(GetDlgItem(IDC_NOLVA_COMMENT));
  // Read-only stops typing, not SetWindowText, so the record's comment can still be put in
  // afterwards.
  if (m_record.options & COMMENT_OPTION_READ_ONLY) edit->SetReadOnly(TRUE);
  edit->SetWindowText(ToWideString(*m_record.comment).c_str());
  if (m_record.configuration && !m_record.configuration->issueDatabasePath.IsEmpty()) ShowIssueControls();
  else HideIssueControls();
  CRect client;
  GetClientRect(&client);
  // A resize while opening lays the controls out only if the size really changed; this call covers
  // the other case. With the issue list shown it returns at once.
  Layout(client.Width(), client.Height());
  return TRUE;
}

void CNOLVANCommentDialog::ShowIssueControls() {
  SetUpIssueColumns(m_list);
  GetDlgItem(IDC_NOLVA_REMOVE_ISSUE)->EnableWindow(FALSE);
  FillIssueList();
}

void CNOLVANCommentDialog::HideIssueControls() {
  for (UINT id : ISSUE_CONTROLS) GetDlgItem(static_cast<int>(id))->ShowWindow(SW_HIDE);
  // Set before SetWindowPos, which sends its size messages within the call: OnGetMinMaxInfo must
  // already give the small minimum, and Layout does nothing until the flag is set.
  m_issueListHidden = true;
  SetWindowPos(nullptr, 0, 0, COMMENT_DIALOG_SMALL_WIDTH, COMMENT_DIALOG_SMALL_HEIGHT,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CNOLVANCommentDialog::FillIssueList() {
  ShowIssues(m_list, *m_record.selectedIssues);
  GetDlgItem(IDC_NOLVA_REMOVE_ISSUE)->EnableWindow(m_list.GetItemCount() > 0);
}

void CNOLVANCommentDialog::OnChar(UINT ch, UINT repeat, UINT flags) {
  if (ch == VK_RETURN) OnOK();
  else CDialog::OnChar(ch, repeat, flags);
}

// The issue is checked first, so when both are missing the user is told of the issue. The focus is
// written only together with a refusal.
KRVSTATUS CNOLVANCommentDialog::Refusal(UINT* focus) const {
  if (m_record.issueRequired && m_list.GetItemCount() == 0) {
    *focus = IDC_NOLVA_ISSUE_LIST;
    return MSG_NOLVA_ISSUE_REQUIRED;
  }
  if ((m_record.options & COMMENT_OPTION_MANDATORY) && m_record.comment->IsEmpty()) {
    *focus = IDC_NOLVA_COMMENT;
    return IsDlgButtonChecked(IDC_NOLVA_USE_CHECK_OUT_COMMENT) ? MSG_NOLVA_DEFAULT_COMMENT_MANDATORY
                                                                 : MSG_NOLVA_COMMENT_EMPTY;
  }
  return NOERROR;
}

// The stripped comment goes into the record before the checks because Refusal reads it there. A
// refused OK therefore leaves the new text in the record and the dialog open, with the focus on
// the control at fault.
void CNOLVANCommentDialog::OnOK() {
  CString text;
  GetDlgItemText(IDC_NOLVA_COMMENT, text);
  *m_record.comment = WithoutLeadingBlanks(FromWideText(text.GetString()));
  UINT focus = 0;
  if (KRVSTATUS refusal = Refusal(&focus)) {
    AskQuestion(HUI_MESSAGE_BOX, HUI_BOX_OK, refusal);
    GotoDlgCtrl(GetDlgItem(static_cast<int>(focus)));
    return;
  }
  // Read while the controls exist: the window is gone once DoModal returns, and the caller then
  // asks for these stored values.
  m_keepCheckedOut = IsDlgButtonChecked(IDC_NOLVA_KEEP_CHECKED_OUT) == BST_CHECKED;
  m_useCheckOutComment = IsDlgButtonChecked(IDC_NOLVA_USE_CHECK_OUT_COMMENT) == BST_CHECKED;
  EndDialog(IDOK);
}

void CNOLVANCommentDialog::OnSelectIssues() {
  CNOLVANIssueDialog dialog(m_record.configuration, this);
  // The choice replaces the record's issues rather than adding to them. Any other result leaves
  // them as they were.
  if (dialog.DoModal() == IDOK) *m_record.selectedIssues = dialog.Chosen();
  FillIssueList();
}

void CNOLVANCommentDialog::OnRemoveIssue() {
  // Rows and the record's issues are in the same order: removed together from the bottom.
  const std::vector<int> rows = SelectedRows(m_list);
  std::vector<NolvaIssue>& issues = *m_record.selectedIssues;
  // With rows 1 and 3 selected, row 3 goes first and row 1 keeps its index; from the top, removing
  // row 1 would turn row 3 into row 2.
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
    if (static_cast<size_t>(*row) < issues.size()) issues.erase(issues.begin() + *row);
    m_list.DeleteItem(*row);
  }
  GetDlgItem(IDC_NOLVA_REMOVE_ISSUE)->EnableWindow(m_list.GetItemCount() > 0);
}

void CNOLVANCommentDialog::OnGetMinMaxInfo(MINMAXINFO* info) {
  info->ptMinTrackSize.x = m_issueListHidden ? COMMENT_DIALOG_SMALL_WIDTH : COMMENT_DIALOG_MIN_WIDTH;
  info->ptMinTrackSize.y = m_issueListHidden ? COMMENT_DIALOG_MIN_HEIGHT_SMALL : COMMENT_DIALOG_MIN_HEIGHT;
}

void CNOLVANCommentDialog::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  Layout(cx, cy);
}

// Cancel's size, and the check boxes' (none when neither is offered).
void CNOLVANCommentDialog::Measure() {
  CRect rect;
  GetDlgItem(IDCANCEL)->GetWindowRect(&rect);
  m_buttonWidth = rect.Width();
  m_buttonHeight = rect.Height();
  // One box is measured and its size serves both. When neither is offered the sizes stay 0, and
  // Layout gives the comment that height too.
  if (m_record.keepCheckedOut || m_record.useCheckOutComment) {
    GetDlgItem(IDC_NOLVA_USE_CHECK_OUT_COMMENT)->GetWindowRect(&rect);
    m_boxWidth = rect.Width();
    m_boxHeight = rect.Height();
  }
  m_measured = true;
}

// Without the issue list: the comment fills the window above the check boxes and the
// buttons; with it the template's places stay.
void CNOLVANCommentDialog::Layout(int cx, int cy) {
  // WM_SIZE can arrive before the controls exist, hence the test for Cancel.
  if (!m_issueListHidden || !GetDlgItem(IDCANCEL)) return;
  if (!m_measured) Measure();
  const int buttonTop = cy - m_buttonHeight - BUTTON_BOTTOM;
  // Example for a client area of 360 by 180, buttons of 75 by 23 and boxes 13 high: the buttons
  // start at 152, Cancel at x 273 and OK at 189, which leaves the gap of 9. The boxes start at
  // 129, bottom is 144, the edit runs from 21 to 122 and its group box from 5 to 129.
  const int boxesTop = cy - m_buttonHeight - m_boxHeight - BOX_ABOVE;
  const int bottom = cy - m_buttonHeight - m_boxHeight;
  HDWP batch = BeginDeferWindowPos(6);
  batch = DeferControl(batch, *this, IDCANCEL, cx - m_buttonWidth - MARGIN, buttonTop, 0, 0,
                       DEFER_MOVE | SWP_NOSIZE);
  batch = DeferControl(batch, *this, IDOK, cx - 2 * m_buttonWidth - MARGIN - BUTTON_GAP, buttonTop, 0, 0,
                       DEFER_MOVE | SWP_NOSIZE);
  batch = DeferControl(batch, *this, IDC_NOLVA_COMMENT, EDIT_LEFT, EDIT_TOP, cx - EDIT_NARROWER,
                       bottom - EDIT_HEIGHT_LEFT);
  batch = DeferControl(batch, *this, IDC_NOLVA_COMMENT_GROUP, MARGIN, GROUP_TOP, cx - 2 * MARGIN,
                       bottom - GROUP_HEIGHT_LEFT);
  if (m_record.keepCheckedOut)
    batch = DeferControl(batch, *this, IDC_NOLVA_KEEP_CHECKED_OUT, MARGIN, boxesTop, m_boxWidth, m_boxHeight);
  if (m_record.useCheckOutComment)
    batch = DeferControl(batch, *this, IDC_NOLVA_USE_CHECK_OUT_COMMENT, cx - m_boxWidth - MARGIN, boxesTop, m_boxWidth,
                  m_boxHeight);
  EndDeferWindowPos(batch);
}

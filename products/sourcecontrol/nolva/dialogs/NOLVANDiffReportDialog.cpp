/*
 * Asks for the two labels that bound a change report, the details to include and the database that
 * receives it. The combos are filled once from m_labels in the same order, and TakeLabels later
 * turns the selected positions back into labels, so the two must stay in step. OK takes the
 * control values, then the labels, then the target, and closes only when all three succeed.
 */
#include "nolva/dialogs/NOLVANDiffReportDialog.h"

#include <strings.h>

#include <algorithm>

#include "afxdd.h"
#include "core/messages/MessageText.h"
#include "core/string/WideText.h"
#include "nolva/dialogs/NolvaDialogIds.h"
#include "nolva/messages/NolvaMessageIds.h"
#include "nolva/reports/ChangeReport.h"
#include "rivov/rivov.h"

namespace {

constexpr char HELP_TOPIC[] = "nolva/reportchange";
// The check boxes of the options, in the order of ChangeReportChoices.
constexpr UINT OPTION_BOXES[] = {IDC_NOLVA_REPORT_WHO, IDC_NOLVA_REPORT_CHECK_IN_TIME, IDC_NOLVA_REPORT_COMMENT,
                                 IDC_NOLVA_REPORT_WITH_DIFFERENCE, IDC_NOLVA_REPORT_CHECK_OUT_TIME};
// The "up to" combo's first entry stands for the database now.
constexpr int CURRENT_ENTRY = 0;

CComboBox* Combo(CWnd* dialog, UINT id) { return static_cast<CComboBox*>(dialog->GetDlgItem(static_cast<int>(id))); }

}  // namespace

BEGIN_MESSAGE_MAP(CNOLVANDiffReportDialog, CKRVHelpDialog)
  ON_CBN_SELCHANGE(IDC_NOLVA_REPORT_UP_TO, &CNOLVANDiffReportDialog::OnLabelChange)
  ON_CBN_SELCHANGE(IDC_NOLVA_REPORT_FROM, &CNOLVANDiffReportDialog::OnLabelChange)
  ON_BN_CLICKED(IDC_NOLVA_REPORT_SELECT, &CNOLVANDiffReportDialog::OnSelect)
  ON_BN_CLICKED(IDC_NOLVA_REPORT_HELP, &CNOLVANDiffReportDialog::OnHelp)
  // The option boxes' range holds the two buttons above, which match first.
  ON_CONTROL_RANGE(BN_CLICKED, IDC_NOLVA_REPORT_WITH_DIFFERENCE, IDC_NOLVA_REPORT_CHECK_OUT_TIME,
                   &CNOLVANDiffReportDialog::OnOptionChange)
END_MESSAGE_MAP()

CNOLVANDiffReportDialog::CNOLVANDiffReportDialog(const std::vector<LogLabelEntry>& labels,
                                                 const ChangeReportChoices& choices, CWnd* parent)
    : CKRVHelpDialog(IDD_NOLVA_CHANGE_REPORT, parent, HELP_TOPIC),
      m_choices(choices),
      m_target(CKRVString(), CKRVString()),
      m_labels(labels) {
  // The target starts out as the last report's database, ready for the first exchange to show it.
  LastReportDatabase(&m_target.m_server, &m_target.m_file);
}

void CNOLVANDiffReportDialog::DoDataExchange(CDataExchange* dx) {
  CKRVHelpDialog::DoDataExchange(dx);
  // Choices and boxes are paired by position, and the loop runs over the choices, so each new
  // choice needs its box at the same place in OPTION_BOXES.
  for (size_t k = 0; k < m_choices.size(); ++k) DDX_Check(dx, static_cast<int>(OPTION_BOXES[k]), m_choices[k]);
  m_target.Exchange(dx);
}

BOOL CNOLVANDiffReportDialog::OnInitDialog() {
  CKRVHelpDialog::OnInitDialog();
  CKRVString current;
  LoadMessageString(MSG_NOLVA_CURRENT_LABEL, &current);
  CComboBox* upTo = Combo(this, IDC_NOLVA_REPORT_UP_TO);
  CComboBox* from = Combo(this, IDC_NOLVA_REPORT_FROM);
  // This extra entry shifts the "up to" combo by one: with labels A and B it holds current, A, B,
  // while "from" holds A, B.
  upTo->AddString(ToWideString(current).c_str());
  for (const LogLabelEntry& label : m_labels) {
    const std::u16string name = ToWideString(label.label);
    upTo->AddString(name.c_str());
    from->AddString(name.c_str());
  }
  upTo->SetCurSel(0);
  from->SetCurSel(0);
  return TRUE;
}

CKRVString CNOLVANDiffReportDialog::ComboText(UINT id, int index) const {
  CString text;
  // The cast is needed only because Combo takes a non-const window; reading the text changes
  // nothing.
  Combo(const_cast<CNOLVANDiffReportDialog*>(this), id)->GetLBText(index, text);
  return FromWideString(text.GetString());
}

void CNOLVANDiffReportDialog::OnLabelChange() {
  UpdateData(TRUE);
  const int upTo = Combo(this, IDC_NOLVA_REPORT_UP_TO)->GetCurSel();
  const int from = Combo(this, IDC_NOLVA_REPORT_FROM)->GetCurSel();
  // The texts are compared, ignoring case, since equal positions in the two combos name different
  // labels. A combo without a selection gives -1 and keeps OK disabled.
  const bool differ = upTo >= 0 && from >= 0 &&
                      strcasecmp(ComboText(IDC_NOLVA_REPORT_UP_TO, upTo).GetText(),
                                 ComboText(IDC_NOLVA_REPORT_FROM, from).GetText()) != 0;
  GetDlgItem(IDOK)->EnableWindow(differ);
}

void CNOLVANDiffReportDialog::OnOptionChange(UINT) {
  bool any = false;
  for (UINT id : OPTION_BOXES) any = any || IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED;
  GetDlgItem(IDOK)->EnableWindow(any);
}

void CNOLVANDiffReportDialog::OnSelect() {
  // Saves the boxes and target fields first, so the refresh after a choice does not undo what the
  // user entered.
  UpdateData(TRUE);
  if (m_target.Choose()) UpdateData(FALSE);
}

bool CNOLVANDiffReportDialog::TakeLabels() {
  const int upTo = Combo(this, IDC_NOLVA_REPORT_UP_TO)->GetCurSel();
  const int from = Combo(this, IDC_NOLVA_REPORT_FROM)->GetCurSel();
  // With no labels at all "from" has no selection, so this returns false and OK leaves the dialog
  // open.
  if (upTo < 0 || from < 0 || static_cast<size_t>(from) >= m_labels.size()) return false;
  if (upTo == CURRENT_ENTRY) {
    m_endLabel = LogLabelEntry();
    // The report gets the fixed label constant, not the message text shown in the combo, together
    // with the present time.
    m_endLabel.label = CKRVString(CHANGE_REPORT_CURRENT_LABEL);
    TimeNow(&m_endLabel.time);
    m_startLabel = m_labels[from];
    return true;
  }
  // Takes the extra first entry off again: "up to" at 3 and "from" at 0 give labels 2 and 0.
  const auto i = static_cast<size_t>(upTo - 1), j = static_cast<size_t>(from);
  if (i >= m_labels.size()) return false;
  // The later label ends the span. The log lists its labels newest first, so the list
  // position decides only between labels of the same time.
  const int order = TimeCompare(&m_labels[i].time, &m_labels[j].time);
  const bool upToEnds = order != 0 ? order > 0 : i > j;
  // The user may pick the labels either way round: with "up to" at 9:00 and "from" at 12:00 the
  // order is negative, and the "from" label becomes the end.
  m_endLabel = m_labels[upToEnds ? i : j];
  m_startLabel = m_labels[upToEnds ? j : i];
  return true;
}

void CNOLVANDiffReportDialog::OnOK() {
  // The target comes last, so it is not asked to accept anything until the fields and labels are
  // valid.
  if (!UpdateData(TRUE) || !TakeLabels() || !m_target.Accept(this)) return;
  EndDialog(IDOK);
}

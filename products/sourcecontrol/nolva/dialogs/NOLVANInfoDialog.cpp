/*
 * Shows four texts of one log entry and copies them to the clipboard as a single line. The
 * constructor takes all of them, reading the comment from the note, so neither OnInitDialog nor
 * OnCopyInfo needs the note again.
 */
#include "nolva/dialogs/NOLVANInfoDialog.h"

#include "core/string/WideText.h"
#include "nolva/dialogs/LogEntryList.h"
#include "nolva/dialogs/NolvaDialogIds.h"
#include "nolva/dialogs/TextClipboard.h"

BEGIN_MESSAGE_MAP(CNOLVANInfoDialog, CDialog)
  ON_BN_CLICKED(IDC_NOLVA_INFO_COPY, &CNOLVANInfoDialog::OnCopyInfo)
END_MESSAGE_MAP()

CNOLVANInfoDialog::CNOLVANInfoDialog(NOTEHANDLE entry, const CKRVString& element, const CKRVString& date,
                                     const CKRVString& user, CWnd* parent)
    : CDialog(IDD_NOLVA_INFO, parent),
      m_element(element),
      m_date(date),
      m_user(user),
      m_comment(LogEntryWhat(entry)) {}

BOOL CNOLVANInfoDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(IDC_NOLVA_INFO_ELEMENT, ToWideString(m_element).c_str());
  SetDlgItemText(IDC_NOLVA_INFO_DATE, ToWideString(m_date).c_str());
  SetDlgItemText(IDC_NOLVA_INFO_USER, ToWideString(m_user).c_str());
  SetDlgItemText(IDC_NOLVA_INFO_COMMENT, ToWideString(m_comment).c_str());
  return TRUE;
}

// Joins the members, not the fields on screen, in the order element, date, user, comment, for
// example "Main, 03/04, Ann, New view" and a line end. An empty part still leaves its comma.
void CNOLVANInfoDialog::OnCopyInfo() {
  CKRVString text = m_element;
  for (const CKRVString* part : {&m_date, &m_user, &m_comment}) {
    text.Append(CKRVString(", "));
    text.Append(*part);
  }
  text.Append(CKRVString("\r\n"));
  CopyNativeTextToClipboard(GetSafeHwnd(), text);
}

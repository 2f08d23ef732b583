/*
 * Shows a list of messages, read by reference as the dialog opens, as one text with each message
 * ended by CR LF.
 */
#include "viewer/ErrorDisplay.h"

#include "core/string/WideText.h"
#include "viewer/SamrelDialogIds.h"

CErrorDisplay::CErrorDisplay(const std::vector<CKRVString>& errors, CWnd* parent)
    : CDialog(IDD_SAMREL_ERRORS, parent), m_errors(errors) {}

BOOL CErrorDisplay::OnInitDialog() {
  CDialog::OnInitDialog();
  std::u16string text;
  for (const CKRVString& error : m_errors) text += ToWideString(error) + u"\r\n";
  SetDlgItemText(IDC_SAMREL_ERROR_TEXT, text.c_str());
  return TRUE;
}

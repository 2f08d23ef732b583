// The Smart Filter dialog: the filter editor over the dialog's own filter set.
#include "compare/dialogs/DIFFFilterDialog.h"

#include "compare/dialogs/CompareDialogIds.h"

// The help dialog base has no run-time class of its own: the dialog is known as a dialog.
IMPLEMENT_DYNCREATE(CDIFFFilterDialog, CDialog)

CDIFFFilterDialog::CDIFFFilterDialog(CWnd* parent)
    : CKRVHelpDialog(IDD_DIFF_SMART_FILTER, parent, HELP_TOPIC_SMART_FILTER), m_filterSet(::GetFilterSet()) {}

BEGIN_MESSAGE_MAP(CDIFFFilterDialog, CKRVHelpDialog)
  ON_BN_CLICKED(ID_KRV_HELP_MENU, &CDIFFFilterDialog::OnHelp)
END_MESSAGE_MAP()

BOOL CDIFFFilterDialog::OnInitDialog() {
  CKRVHelpDialog::OnInitDialog();
  m_editor.Attach(this, &m_filterSet);
  m_editor.Initialize();
  return TRUE;
}

BOOL CDIFFFilterDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  return m_editor.HandleCommand(LOWORD(wParam), HIWORD(wParam)) || CKRVHelpDialog::OnCommand(wParam, lParam);
}

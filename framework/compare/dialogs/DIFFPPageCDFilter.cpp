// The CD Filter page: the filter editor, and the report option that turns the record
// filter on, stored in the compare options as soon as it is clicked.
#include "compare/dialogs/DIFFPPageCDFilter.h"

#include "compare/dialogs/CompareDialogIds.h"
#include "compare/options/CompareOptions.h"

IMPLEMENT_DYNCREATE(CDIFFPPageCDFilter, CPropertyPage)

CDIFFPPageCDFilter::CDIFFPPageCDFilter(FilterSet* filterSet)
    : CPropertyPage(IDD_DIFF_PAGE_CD_FILTER), m_filterSet(filterSet) {
  m_psp.dwFlags |= PSP_HASHELP;
}

BEGIN_MESSAGE_MAP(CDIFFPPageCDFilter, CPropertyPage)
  ON_BN_CLICKED(IDC_DIFF_CD_FILTER, &CDIFFPPageCDFilter::OnRecordFilter)
END_MESSAGE_MAP()

BOOL CDIFFPPageCDFilter::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  CheckDlgButton(IDC_DIFF_CD_FILTER, (GetCompareOptions().m_reportOptions & REPORT_CD_RECORD_FILTER) ? BST_CHECKED : BST_UNCHECKED);
  m_editor.Attach(this, m_filterSet);
  m_editor.Initialize();
  return TRUE;
}

void CDIFFPPageCDFilter::OnRecordFilter() {
  uint32_t& flags = GetCompareOptions().m_reportOptions;
  flags = IsDlgButtonChecked(IDC_DIFF_CD_FILTER) ? flags | REPORT_CD_RECORD_FILTER : flags & ~REPORT_CD_RECORD_FILTER;
}

BOOL CDIFFPPageCDFilter::OnCommand(WPARAM wParam, LPARAM lParam) {
  return m_editor.HandleCommand(LOWORD(wParam), HIWORD(wParam)) || CPropertyPage::OnCommand(wParam, lParam);
}

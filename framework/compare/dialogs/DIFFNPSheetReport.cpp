// The report sheet: three pages, no Apply button, the sheet's Help.
#include "compare/dialogs/DIFFNPSheetReport.h"

#include "compare/dialogs/CompareDialogIds.h"

CDIFFNPSheetReport::CDIFFNPSheetReport(LPCWSTR caption, const CKRVString& description, CWnd* parent)
    : CKRVHelpPropertySheet(caption, HELP_TOPIC_REPORTS, parent),
      m_description(description),
      m_filterSet(GetFilterSet()),
      m_general(description),
      m_cdFilter(&m_filterSet) {
  m_psh.dwFlags |= PSH_NOAPPLYNOW | PSH_HASHELP;
  AddPage(&m_general);
  AddPage(&m_appearance);
  AddPage(&m_cdFilter);
}

INT_PTR CDIFFNPSheetReport::DoModal() {
  const INT_PTR result = CKRVHelpPropertySheet::DoModal();
  if (result != IDOK) return result;
  m_description = m_general.GetDescription();
  m_reportDatabase = m_general.GetNetworkPath();
  m_created = m_general.WasCreated() ? 1 : 0;
  m_appearance.StoreFonts();
  return result;
}

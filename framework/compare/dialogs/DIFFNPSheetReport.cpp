// The report sheet: three pages, no Apply button, the sheet's Help.
#include "compare/dialogs/DIFFNPSheetReport.h"

#include "compare/dialogs/CompareDialogIds.h"
#include "compare/dialogs/DialogMessages.h"
#include "core/controls/WaitCursor.h"
#include "core/hostui/HostUICallback.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "rivov/db.h"

// Gathers a report's settings on three pages and, after OK, has the report written into the chosen
// database. DoModal copies the pages' values into the sheet's members, and WriteReportFromSheet
// reads them from there, so it belongs after a DoModal that returned IDOK. The filter page works
// through a pointer to the sheet's m_filterSet.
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
  // Any other result leaves the description, path and created flag as they were and stores no
  // fonts.
  if (result != IDOK) return result;
  m_description = m_general.GetDescription();
  m_reportDatabase = m_general.GetNetworkPath();
  m_created = m_general.WasCreated() ? 1 : 0;
  m_appearance.StoreFonts();
  return result;
}

KRVSTATUS WriteReportFromSheet(const CDIFFNPSheetReport& sheet, const std::function<KRVSTATUS(DBHANDLE)>& write) {
  DBHANDLE report = NULLHANDLE;
  if (DbOpenByPath(sheet.m_reportDatabase.GetText(), &report) != 0 || !report) {
    ShowMessageText(MSG_REPORT_DATABASE_UNREACHABLE);
    return MSG_REPORT_DATABASE_UNREACHABLE;
  }
  KRVSTATUS status = 0;
  {
    // The inner scope ends the wait cursor before a message box can appear.
    CICPLWindowsWaitCursor wait;
    status = write(report);
  }
  // Closing comes before the status test, so a failed write also releases the handle.
  DbClose(report);
  if (status) {
    ShowMessageText(status);
    return status;
  }
  CKRVString outcome;
  FormatMessageString(sheet.m_created ? MSG_REPORT_CREATED_NEW : MSG_REPORT_CREATED, &outcome,
                      sheet.m_reportDatabase.GetText());
  SendHostUI(HUI_MESSAGE_BOX, reinterpret_cast<HUIVALUE>(outcome.GetText()), HUI_BOX_OK);
  return 0;
}

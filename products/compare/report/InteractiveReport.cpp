// The report flow behind the start dialog's "Report..." button.
#include "report/InteractiveReport.h"

#include "compare/dialogs/DIFFNPSheetReport.h"
#include "compare/options/CompareOptions.h"
#include "compare/pairs/DIFFParentTree.h"
#include "core/handles/INAPHandle.h"
#include "core/hostui/HostUICallback.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "core/string/WideText.h"
#include "data/ViewDataPair.h"
#include "database/DIFFDbNodeData.h"
#include "report/CompareToReport.h"
#include "rivov/db.h"

namespace {

constexpr KRVSTATUS MSG_REPORTING_TITLE = 71259;  // "Korvane Varix Reporting"

void ShowBox(const CKRVString& text) {
  SendHostUI(HUI_MESSAGE_BOX, reinterpret_cast<HUIVALUE>(text.GetText()), HUI_BOX_OK);
}

KRVSTATUS WriteChosenReport(CDIFFParentTree& session, DBHANDLE first, DBHANDLE second, CDIFFNPSheetReport& sheet) {
  CINAPDbHandle report;
  DBHANDLE handle = NULLHANDLE;
  if (DbOpenByPath(sheet.m_reportDatabase.GetText(), &handle) != NOERROR) {
    CKRVString text;
    LoadMessageString(MSG_REPORT_DATABASE_UNREACHABLE, &text);
    ShowBox(text);
    return MSG_REPORT_DATABASE_UNREACHABLE | STATUS_REPORTED_BIT;
  }
  report.handle = handle;
  report.owns = true;
  CompareReportTarget target;
  target.left = first;
  target.right = second;
  target.report = handle;
  target.title = sheet.m_description;
  target.filterSet = &sheet.m_filterSet;
  CKRVString text;
  KRVSTATUS status = 0;
  {
    CWaitCursor wait;
    status = WriteSessionToDatabase(session, target, GetCompareOptions());
  }
  if (status) {
    LoadMessageString(status, &text);
  } else {
    FormatMessageString(sheet.m_created ? MSG_REPORT_CREATED_NEW : MSG_REPORT_CREATED, &text,
                        sheet.m_reportDatabase.GetText());
  }
  ShowBox(text);
  return status ? status | STATUS_REPORTED_BIT : 0;
}

}  // namespace

KRVSTATUS RunInteractiveReport(DBHANDLE first, DBHANDLE second, const char* viewName, uint32_t flags, CWnd* parent) {
  CDIFFParentTree session;
  session.Initialize(true);
  KRVSTATUS status = viewName ? InitViewDataPair(session, first, second, viewName, flags)
                              : InitDatabasePair(session, first, second, flags);
  if (status == 0) {
    CKRVString title, caption;
    ReportTitleOf(session, CKRVString(), &title);
    LoadMessageString(MSG_REPORTING_TITLE, &caption);
    const std::u16string wideCaption = TextToWideString(caption.GetText());
    CDIFFNPSheetReport sheet(reinterpret_cast<LPCWSTR>(wideCaption.c_str()), title, parent);
    if (sheet.DoModal() == IDOK) status = WriteChosenReport(session, first, second, sheet);
  }
  session.DeleteNode(TVI_ROOT);
  return status;
}

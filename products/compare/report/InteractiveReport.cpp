// The report flow behind the start dialog's "Report..." button.
#include "report/InteractiveReport.h"

#include "compare/dialogs/DIFFNPSheetReport.h"
#include "compare/options/CompareOptions.h"
#include "compare/pairs/DIFFParentTree.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "core/string/WideText.h"
#include "data/ViewDataPair.h"
#include "database/DIFFDbNodeData.h"
#include "report/CompareToReport.h"
#include "rivov/db.h"

namespace {

KRVSTATUS WriteChosenReport(CDIFFParentTree& session, DBHANDLE first, DBHANDLE second, const CDIFFNPSheetReport& sheet) {
  // The report handle comes from WriteReportFromSheet, which calls back with it. The captures by
  // reference serve only that call.
  const KRVSTATUS status = WriteReportFromSheet(sheet, [&](DBHANDLE report) {
    CompareReportTarget target;
    target.left = first;
    target.right = second;
    target.report = report;
    // If the description was emptied in the sheet, WriteSessionToDatabase falls back to the
    // default title.
    target.title = sheet.m_description;
    target.filterSet = &sheet.m_filterSet;
    return WriteSessionToDatabase(session, target, GetCompareOptions());
  });
  // A success must stay a plain 0, since the bit alone would read as a failure.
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
    // Needs the captions of a built session. The empty string asks for the default title, which
    // the sheet then offers.
    ReportTitleOf(session, CKRVString(), &title);
    LoadMessageString(MSG_REPORT_SHEET_CAPTION, &caption);
    // A named local declared before the sheet, so the characters the sheet is given a pointer to
    // outlive it.
    const std::u16string wideCaption = TextToWideString(caption.GetText());
    CDIFFNPSheetReport sheet(reinterpret_cast<LPCWSTR>(wideCaption.c_str()), title, parent);
    // On Cancel the status is still the 0 of the successful build.
    if (sheet.DoModal() == IDOK) status = WriteChosenReport(session, first, second, sheet);
  }
  session.DeleteNode(TVI_ROOT);
  return status;
}

// Report runs over a built session.
#include "report/CompareToReport.h"

#include "compare/filters/FilterSet.h"
#include "compare/options/CompareOptions.h"
#include "compare/pairs/DIFFParentTree.h"
#include "compare/report/ReportWalk.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "data/ViewDataPair.h"
#include "database/DIFFDbNodeData.h"
#include "report/ReportFlags.h"

namespace {

// Builds a session in report mode, writes it with the flags' options and empties it.
template <typename Build>
KRVSTATUS RunReport(const CompareReportTarget& target, uint32_t flags, bool designReport, Build build) {
  CDIFFParentTree session;
  // False here and true in RunInteractiveReport is the one difference in how the two flows set up
  // their sessions.
  session.Initialize(false);
  KRVSTATUS status = build(session);
  if (status == 0) {
    CompareOptions& options = GetCompareOptions();
    // Opened only after the build succeeded, so the build still runs under the user's options. The
    // walk sees the changed words because it gets the same options object, and the user's come
    // back at the closing brace.
    ScopedReportOptions scoped(options, flags, designReport);
    CompareReportTarget run = target;
    // Replaces whatever filter set the caller put in the target: null with flag 0x40, otherwise
    // the application's shared set.
    run.filterSet = (flags & REPORT_FLAG_NO_CD_RECORD_FILTER) ? nullptr : &GetFilterSet();
    status = WriteSessionToDatabase(session, run, options);
  }
  // Reached after a failed build too, so pairs made before the failure are removed as well.
  session.DeleteNode(TVI_ROOT);
  return status;
}

}  // namespace

void ReportTitleOf(const CDIFFParentTree& session, const CKRVString& given, CKRVString* title) {
  if (!given.IsEmpty()) {
    *title = given;
    return;
  }
  FormatMessageString(MSG_REPORT_DESCRIPTION, title, session.m_leftCaption.GetText(),
                      session.m_rightCaption.GetText());
}

KRVSTATUS WriteSessionToDatabase(CDIFFParentTree& session, const CompareReportTarget& target,
                                 CompareOptions& options) {
  ReportRequest request;
  request.session = &session;
  request.reportDatabase = target.report;
  request.leftDatabase = target.left;
  request.rightDatabase = target.right;
  request.filterSet = target.filterSet;
  ReportTitleOf(session, target.title, &request.title);
  // Read from the session, not from the caller, so the session must be built before this is
  // called.
  if (session.m_dataDocumentCompare) return WriteCategorizedReport(request, options);
  return WriteCompareReport(request, options, 0, nullptr);
}

KRVSTATUS CompareDatabasesToReport(const CompareReportTarget& target, uint32_t flags) {
  // True lets the smart filter and hide identical flags change the display flags as well as the
  // report options.
  return RunReport(target, flags, true, [&](CDIFFParentTree& session) {
    return InitDatabasePair(session, target.left, target.right, 0);
  });
}

KRVSTATUS CompareViewDataToReport(const CompareReportTarget& target, const char* viewName, uint32_t flags) {
  // With false the display flags stay the user's. The flag word is used twice, by the pair's build
  // and by the options.
  return RunReport(target, flags, false, [&](CDIFFParentTree& session) {
    return InitViewDataPair(session, target.left, target.right, viewName, flags);
  });
}

// The report of a note comparison: the session's pairs written quietly into the caller's
// note through a writer prepared on it, the session's captions as the side titles.
#include <memory>

#include "compare/filters/FilterSet.h"
#include "compare/report/ReportWalk.h"
#include "compare/session/CompareEntryPoints.h"

KRVSTATUS WriteSessionReport(CDIFFParentTree& session, NOTEHANDLE reportNote, const char* itemName) {
  CompareOptions& options = GetCompareOptions();
  ReportRequest request;
  request.session = &session;
  request.filterSet = &GetFilterSet();
  auto writer = std::make_unique<CDIFFReportWriter>(NULLHANDLE, session.m_leftCaption, session.m_rightCaption,
                                                    request.filterSet, CKRVString(""));
  writer->m_note = reportNote;
  writer->PrepareStyles(options);
  if (KRVSTATUS status = writer->CreateBodyFields(itemName, nullptr)) return status;
  writer->m_documentOpen = true;
  return WriteCompareReport(request, options, REPORT_WALK_QUIET, std::move(writer));
}

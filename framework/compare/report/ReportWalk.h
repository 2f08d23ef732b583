// The report walks: a comparison session's pair tree written as report documents, one node
// section per pair, into one document or, with "One Document Per Design Element", into a
// hierarchy of report and category heading documents linked as responses. A second walk
// writes the sessions that compare the data documents of two views.
#pragma once
#include <cstdint>
#include <memory>

#include "compare/report/ReportWriter.h"
#include "core/hostui/HostUICallback.h"
#include "rivov/runtime.h"

class CDIFFParentTree;
class CompareOptions;
class FilterSet;

// What a report run takes; the walk fills the progress window and the break routine.
struct ReportRequest {
  CDIFFParentTree* session = nullptr;
  DBHANDLE reportDatabase = NULLHANDLE;  // null when the caller hands in a prepared writer
  DBHANDLE leftDatabase = NULLHANDLE;    // the source databases, when known
  DBHANDLE rightDatabase = NULLHANDLE;
  CKRVString title;                      // the first report document's description
  HUIVALUE progressWindow = 0;
  const FilterSet* filterSet = nullptr;  // not owned
  // Non-zero when the user asked to stop; the platform's break routine unless the caller
  // set one.
  BreakRoutine breakRoutine = nullptr;
};

// Walk flags: no progress window, no counting, no break routine.
enum : uint32_t { REPORT_WALK_QUIET = 0x1 };

// Document levels with "One Document Per Design Element": the document of a pair at
// level L is entry L, a response points at entry L - 1; deeper levels share the last.
constexpr int32_t REPORT_PARENT_LEVELS = 255;

// Writes the session's pairs in pre-order. A prepared writer (its document open, styles
// and body fields made) is taken over and finished; without one the walk makes a writer
// whose first document is described by the request's title. 0, MSG_REPORT_ITEM_TOO_LARGE
// when a body passed REPORT_MAX_PARAGRAPHS (the document is saved with what it holds), the
// status of a failed design-note count, or of a report document that cannot be created.
KRVSTATUS WriteCompareReport(ReportRequest& request, CompareOptions& options, uint32_t flags,
                             std::unique_ptr<CDIFFReportWriter> prepared);

// The data-document walk: each pair of documents compared in a session of its own and
// written below the pair's place; category rows become category headings. 0, or the
// status of a report document that cannot be created.
KRVSTATUS WriteCategorizedReport(ReportRequest& request, CompareOptions& options);

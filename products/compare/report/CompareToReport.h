// Report runs: a comparison session built over two open databases (their designs, or the
// data documents of one view) and written by the engine's report walk into an open
// report database. The scripted exports and the start dialog's reports share them.
#pragma once
#include <cstdint>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "rivov/types.h"

class CDIFFParentTree;
class CompareOptions;
class FilterSet;

// What a report run writes where: every handle stays the caller's.
struct CompareReportTarget {
  DBHANDLE left = NULLHANDLE;
  DBHANDLE right = NULLHANDLE;
  DBHANDLE report = NULLHANDLE;
  CKRVString title;                      // empty: the default title of the two captions
  const FilterSet* filterSet = nullptr;  // the record filters the report applies, or none
};

// The report title: the given one, or "'left' and 'right'" of the session's captions.
void ReportTitleOf(const CDIFFParentTree& session, const CKRVString& given, CKRVString* title);

// Writes a built session: the design walk, or the categorized walk of a view comparison.
KRVSTATUS WriteSessionToDatabase(CDIFFParentTree& session, const CompareReportTarget& target,
                                 CompareOptions& options);

// The scripted runs: a session in report mode, the options the report flags name for the
// run (the user's come back afterwards), the walk's status.
KRVSTATUS CompareDatabasesToReport(const CompareReportTarget& target, uint32_t flags);
KRVSTATUS CompareViewDataToReport(const CompareReportTarget& target, const char* viewName, uint32_t flags);

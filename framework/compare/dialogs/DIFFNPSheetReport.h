// CDIFFNPSheetReport: the sheet the main compare dialog shows before it writes a report:
// General (report database, description, options), Appearance (fonts) and CD Filter
// (record kinds). The report uses the sheet's own copy of the filter set, so CD Filter
// changes never reach the process filter set.
#pragma once
#include <functional>

#include "compare/dialogs/DIFFPPageAppearance.h"
#include "compare/dialogs/DIFFPPageCDFilter.h"
#include "compare/dialogs/DIFFPPageGeneral.h"
#include "compare/filters/FilterSet.h"
#include "core/controls/KRVHelpPropertySheet.h"
#include "core/string/KRVString.h"

class CDIFFNPSheetReport : public CKRVHelpPropertySheet {
 public:
  CDIFFNPSheetReport(LPCWSTR caption, const CKRVString& description, CWnd* parent = nullptr);

  // Runs the sheet; after IDOK the results below are set, after Cancel they stay.
  INT_PTR DoModal() override;

  // The results.
  CKRVString m_description;
  CKRVString m_reportDatabase;  // network path
  int m_created = 0;
  FilterSet m_filterSet;

  // The General page, for its owner to read (and tests to set its platform version).
  CDIFFPPageGeneral& GetGeneralPage() { return m_general; }

 private:
  CDIFFPPageGeneral m_general;
  CDIFFPPageAppearance m_appearance;
  CDIFFPPageCDFilter m_cdFilter;
};

// Writes the report the sheet chose: opens its report database (71197 shown and answered
// when it will not open), runs `write` on it under the wait cursor, and shows the outcome
// (the failure's text, or 71198 for a database the sheet created, 71199 otherwise).
KRVSTATUS WriteReportFromSheet(const CDIFFNPSheetReport& sheet, const std::function<KRVSTATUS(DBHANDLE)>& write);

// CDIFFPPageCDFilter: the report sheet's "CD Filter" page, which record kinds the report
// includes. It edits the sheet's copy of the filter set, never the process filter set.
#pragma once
#include "afxpropsheet.h"
#include "compare/dialogs/FilterListEditor.h"
#include "compare/filters/FilterSet.h"

class CDIFFPPageCDFilter : public CPropertyPage {
  DECLARE_DYNCREATE(CDIFFPPageCDFilter)

 public:
  // The set edited is the caller's (null: nothing is listed).
  explicit CDIFFPPageCDFilter(FilterSet* filterSet = nullptr);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnRecordFilter();
  DECLARE_MESSAGE_MAP()

 private:
  FilterSet* m_filterSet;
  CFilterListEditor m_editor;
};

// CDIFFFilterDialog: "Smart Filter", which items and record kinds the comparison shows
// when the Smart Filter is on. It edits its own copy of the process filter set; its owner
// takes the copy over after OK.
#pragma once
#include "compare/dialogs/FilterListEditor.h"
#include "compare/filters/FilterSet.h"
#include "core/controls/KRVHelpDialog.h"

class CDIFFFilterDialog : public CKRVHelpDialog {
  DECLARE_DYNCREATE(CDIFFFilterDialog)

 public:
  explicit CDIFFFilterDialog(CWnd* parent = nullptr);

  // The edited copy; after OK the owner copies it into the process filter set.
  FilterSet& GetFilterSet() { return m_filterSet; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 private:
  FilterSet m_filterSet;
  CFilterListEditor m_editor;
};

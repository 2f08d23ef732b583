// CKRVDialogEx: the dialog base of the pages a tabbed window hosts. Beside its help key it
// carries what the tabbed window needs of a page: caption, tab label, icon, focus control,
// default button, tab index and a callback run after the page changed its tab label.
#pragma once
#include <cstdint>

#include "core/controls/KRVHelpDialog.h"

// The Help commands the pages map to OnHelp.
enum : UINT { IDC_PAGE_HELP = 1038, IDC_PAGE_HELP_BUTTON = 2038 };

class CKRVDialogEx : public CKRVHelpDialog {
 public:
  using LabelChanged = void (*)(CKRVDialogEx* page);

  CKRVDialogEx(UINT templateId, CWnd* parent, const char* helpKey);

  // Creates the page window as a child of `parent`; non-zero on success.
  virtual BOOL CreateChild(CWnd* parent) = 0;

  // The page settings, with the values a new page starts with.
  CKRVString m_caption{"Korvane"};    // caption of a tabbed window whose first page this is
  CKRVString m_tabLabel{"Korvane"};   // the page's tab text
  intptr_t m_userValue = 0;           // the first page carries the design-type selection
  int m_icon = 0;                     // resource id of the tabbed window's icon
  int m_focusControl = 0;             // gets the focus when the page is shown; 0 none
  int m_defaultButton = IDOK;         // the command Enter triggers
  int m_tabIndex = 0;                 // position in the tab control
  LabelChanged m_labelChanged = nullptr;
};

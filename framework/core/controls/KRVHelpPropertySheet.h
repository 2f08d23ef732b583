// The base of the products' property sheets: a sheet that knows its help topic and opens
// it from its own Help button, whichever page is shown.
#pragma once
#include "afxpropsheet.h"
#include "core/string/KRVString.h"

class CKRVHelpPropertySheet : public CPropertySheet {
 public:
  // `helpTopic` is the product's help area and the topic joined by "/".
  CKRVHelpPropertySheet(LPCWSTR caption, const char* helpTopic, CWnd* parent = nullptr);

  const CKRVString& GetHelpTopic() const { return m_helpTopic; }

  // Opens the sheet's help topic.
  afx_msg void OnHelp();

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  CKRVString m_helpTopic;
};

// The base of the products' dialogs: a dialog that knows its help topic and opens it
// when the user asks for help.
#pragma once
#include "afxwin.h"
#include "core/string/KRVString.h"

// Help command ids the product dialogs bind to OnHelp in their message maps.
enum : UINT { ID_KRV_HELP_BUTTON = 1037, ID_KRV_HELP_COMMAND = 201, ID_KRV_HELP_MENU = 5078, ID_KRV_HELP_KEY = 5003 };

class CKRVHelpDialog : public CDialog {
 public:
  // `helpTopic` is the product's help area and the topic joined by "/", e.g. "varix/using".
  CKRVHelpDialog(UINT templateId, CWnd* parent, const char* helpTopic);
  ~CKRVHelpDialog() override;

  const CKRVString& GetHelpTopic() const { return m_helpTopic; }

  // Opens the dialog's help topic.
  afx_msg void OnHelp();

 protected:
  CKRVString m_helpTopic;
};

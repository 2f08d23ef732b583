// CDBQORDNNewFileDialog: "Create Analysis File", asked when the analysis database does not
// exist yet: the new database's title and the template it is made from.
#pragma once
#include <cstdint>

#include "afxwin.h"
#include "core/string/KRVString.h"

class CDBQORDNNewFileDialog : public CDialog {
 public:
  CDBQORDNNewFileDialog(const CKRVString& title, const CKRVString& templatePath, uint16_t titleLimit,
                        CWnd* parent = nullptr);

  // After OK: the title and the template's path.
  CKRVString m_title;
  CKRVString m_templatePath;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* exchange) override;
  void OnOK() override;
  // The template as the user knows it: its title, server and file when it opens, else its path.
  void ShowTemplate();
  afx_msg void OnSelectTemplate();
  DECLARE_MESSAGE_MAP()

 private:
  CKRVString m_templateText;
  uint16_t m_titleLimit;
};

// CQORDNewDbDlg: "Create New Audit Database...", asked when the audit's output database
// does not exist yet: its title, which must be there and fit the limit.
#pragma once
#include <cstdint>

#include "afxwin.h"
#include "core/string/KRVString.h"

class CQORDNewDbDlg : public CDialog {
 public:
  explicit CQORDNewDbDlg(uint16_t titleLimit, CWnd* parent = nullptr);

  // After OK: the title entered.
  CKRVString m_title;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* exchange) override;
  void OnOK() override;

 private:
  uint16_t m_titleLimit;
};

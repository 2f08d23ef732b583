// CDBQORDSelectRulesDialog: "Select Filter Database...". The user names the rules database
// by server and path; OK closes the dialog only on a rules database that opens and holds
// rules, and hands it over open. Any refusal is said and the dialog stays.
#pragma once
#include "afxwin.h"
#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "rivov/types.h"

class CDBQORDSelectRulesDialog : public CDialog {
 public:
  CDBQORDSelectRulesDialog(const CKRVString& server, const CKRVString& path, CWnd* parent = nullptr);
  ~CDBQORDSelectRulesDialog() override;

  // The database OK opened; the caller owns it from now on (null before OK).
  DBHANDLE TakeDatabase();

  CKRVString m_server;
  CKRVString m_path;

 protected:
  void DoDataExchange(CDataExchange* exchange) override;
  void OnOK() override;
  // The refusal of the chosen database, 0 when it is a rules database (then held open).
  KRVSTATUS CheckRulesDatabase();
  afx_msg void OnSelect();
  DECLARE_MESSAGE_MAP()

 private:
  DBHANDLE m_db = NULLHANDLE;
};

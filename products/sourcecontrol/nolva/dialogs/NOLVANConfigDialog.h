// CNOLVANConfigDialog: "Enter Configuration Information", the database text, project and
// log database of a configuration being made or changed; a log database that does not
// exist yet is made from the log template on the user's word.
#pragma once
#include "afxwin.h"
#include "engine/config/ConfigWriter.h"

class CNOLVANConfigDialog : public CDialog {
 public:
  // The fields (the caller's) are shown and, after OK, hold the choices.
  explicit CNOLVANConfigDialog(ConfigDialogFields& fields, CWnd* parent = nullptr);

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnSelect();
  DECLARE_MESSAGE_MAP()

 private:
  // True when the log database exists or was made; false keeps the dialog open.
  bool TakeLogDatabase();

  ConfigDialogFields& m_fields;
  CKRVString m_databaseText, m_project, m_logServer, m_logPath;
};

// The configuration step of ConfigureDatabase: true after OK.
bool RunConfigDialog(ConfigDialogFields& fields);

// The "Write report to:" part both report dialogs share: the server and path of the
// report database, its chooser, and the checks of OK (a path that builds and a database
// that opens, or is made from the report template on the user's word).
#pragma once
#include "afxwin.h"
#include "core/string/KRVString.h"

// The report database the last report went to (setting NOLVAReportFile of section NOLVA):
// read back split into server and file (left alone when there is none), and remembered.
void LastReportDatabase(CKRVString* server, CKRVString* file);
void RememberReportDatabase(const CKRVString& path);

class CReportDatabaseTarget {
 public:
  CReportDatabaseTarget(const CKRVString& server, const CKRVString& file) : m_server(server), m_file(file) {}

  // Exchanges the server and path edits.
  void Exchange(CDataExchange* dx);
  // Runs the report chooser; true when the user chose a database (the edits then need
  // filling).
  bool Choose();
  // True when the database opens or was made; a refusal has been shown.
  bool Accept(CWnd* parent);

  CKRVString m_server, m_file;
  CKRVString m_networkPath;  // after Accept
  bool m_created = false;    // after Accept: the database was made
};

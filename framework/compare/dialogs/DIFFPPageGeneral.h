// CDIFFPPageGeneral: the report sheet's "General" page: the report's description, the
// database the report is written to (created from the report template when it does not
// exist yet) and the report options.
#pragma once
#include <cstdint>

#include "afxpropsheet.h"
#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"

// The template report databases are made from, in the platform data directory.
constexpr char REPORT_DATABASE_TEMPLATE[] = "vezezed.izi";
// Longest title of a new database, in bytes: platforms before this major version take
// the shorter one.
constexpr uint16_t TITLE_LIMIT_RELEASE = 5;
constexpr uint16_t OLD_DATABASE_TITLE_MAX_BYTES = 32;
constexpr uint16_t DATABASE_TITLE_MAX_BYTES = 96;

class CDIFFPPageGeneral : public CPropertyPage {
  DECLARE_DYNCREATE(CDIFFPPageGeneral)

 public:
  explicit CDIFFPPageGeneral(const CKRVString& description = CKRVString());

  // The results, valid after the sheet's OK.
  const CKRVString& GetDescription() const { return m_description; }
  const CKRVString& GetNetworkPath() const { return m_networkPath; }
  bool WasCreated() const { return m_created != 0; }

  // The platform's major version the new database title's limit follows (the running
  // platform's unless set).
  uint16_t m_platformMajor;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnApply() override;
  afx_msg void OnSelectDatabase();
  DECLARE_MESSAGE_MAP()

 private:
  // Asks for a title and makes the database from the report template; false (with the
  // reason shown) when it was not made.
  bool CreateReportDatabase(const char* networkPath);
  // Shows a refusal and keeps the sheet open.
  BOOL Refuse(KRVSTATUS message);

  int m_created = 0;
  CKRVString m_description;
  CKRVString m_networkPath;
  CKRVString m_server;
  CKRVString m_path;
};

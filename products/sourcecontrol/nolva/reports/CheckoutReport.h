// The check-out report: for every database a configuration database names, a document
// saying whether it was found and, below it, one document per element checked out, all
// under one category document of the report database.
#pragma once
#include <set>

#include "core/handles/INAPHandle.h"
#include "core/string/KRVString.h"
#include "engine/config/DbConfigCache.h"
#include "engine/log/LogLookup.h"
#include "nolva/reports/ReportItems.h"

class CheckoutReport {
 public:
  CheckoutReport(DbConfigCache& cache, DBHANDLE reportDb, const CKRVString& title);

  // The report for the configuration database responsible for `db`: the walk's status, or
  // the first failure that ended it (reported ones carry 0x8000).
  KRVSTATUS Run(DBHANDLE db);

 private:
  // One configuration document: its database's document and its checked-out elements.
  KRVSTATUS ReportDatabase(DBHANDLE configDb, NOTEID configId);
  KRVSTATUS Reachable(const CKRVString& server, const CKRVString& path);
  KRVSTATUS WriteDatabaseDocument(NOTEHANDLE config, KRVSTATUS unusable, UNID* unid);
  void ReportElements(const CKRVString& path, const ReportDatabaseTexts& texts, const UNID& parent);
  KRVSTATUS WriteOpenFailure(KRVSTATUS failure, const CKRVString& path, const UNID& parent);
  KRVSTATUS WriteElementDocument(NOTEHANDLE element, const ReportDatabaseTexts& texts, const UNID& parent);
  KRVSTATUS StartCategory();
  KRVSTATUS NewDocument(const char* form, CINAPNoteHandle& note);

  DbConfigCache& m_cache;
  DBHANDLE m_reportDb;
  CKRVString m_title;
  CKRVString m_timeText;
  UNID m_category{};
  std::set<CKRVString, NoCaseLess> m_unreachable;
};

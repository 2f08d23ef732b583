// The change report: what changed in a controlled database between two version labels,
// one document per logged change with the difference from the element's previous version
// drawn by the comparison engine, or one "NOCHANGE" document.
#pragma once
#include <map>
#include <vector>

#include "core/handles/INAPHandle.h"
#include "engine/config/DbConfigCache.h"
#include "engine/log/LogLookup.h"
#include "nolva/reports/ReportItems.h"

// Option bits of the change report.
enum : uint32_t {
  CHANGE_REPORT_QUIET = 0x0001,
  CHANGE_REPORT_OWNER = 0x1000,
  CHANGE_REPORT_DATES = 0x2000,
  CHANGE_REPORT_COMMENT = 0x4000,
  CHANGE_REPORT_SKIP_SINGLE = 0x8000,
  CHANGE_REPORT_ARCHIVE = 0x10000,
};

// The pseudo-label of the database as it is now.
constexpr char CHANGE_REPORT_CURRENT_LABEL[] = "Label_Current";
// An entry this close to the first label was logged by making that version.
constexpr int32_t CHANGE_REPORT_VERSION_SECONDS = 60;

class HostProgress;

struct ReportLabel {
  CKRVString text;
  TIMEDATE time{};
};

class ChangeReport {
 public:
  ChangeReport(DbConfigCache& cache, DBHANDLE reportDb);

  // The first failure, or 0; a user break ends the report after the document in progress.
  KRVSTATUS Run(const ReportLabel& first, const ReportLabel& second, uint32_t options, DBHANDLE db);

 private:
  // One log entry of an element, from the log or its archive.
  struct Entry {
    TIMEDATE time{};
    NOTEID noteId = 0;
    DBHANDLE logDb = NULLHANDLE;
  };
  KRVSTATUS Collect(const LogDbContext& log, DBHANDLE archiveDb);
  KRVSTATUS ReportElement(std::vector<Entry>& entries);
  KRVSTATUS WritePair(const Entry& older, const Entry& newer);
  KRVSTATUS WriteSingle(const Entry& entry);
  KRVSTATUS StartDocument(NOTEHANDLE entry, const char* changeType, CINAPNoteHandle& doc);
  KRVSTATUS WriteNoChange(DBHANDLE db);
  KRVSTATUS Finish(CINAPNoteHandle& doc);
  bool BreakAsked() const;

  DbConfigCache& m_cache;
  DBHANDLE m_reportDb;
  ReportLabel m_first, m_second;
  uint32_t m_options = 0;
  TIMEDATE m_reportTime{};
  const CNOLVAConfigInfo* m_config = nullptr;
  std::map<CKRVString, std::vector<Entry>, NoCaseLess> m_changes;
  int m_written = 0;
  HostProgress* m_progress = nullptr;  // while a run shows one
};

// Opening the report database from the start page: a missing one is made after the user
// agrees and names it; an existing one must be a report database.
#include <cstring>

#include "compare/dialogs/DIFFPPageGeneral.h"
#include "compare/dialogs/DialogMessages.h"
#include "compare/report/ReportDatabaseClass.h"
#include "core/about/DesignSystemInfo.h"
#include "core/messages/MessageText.h"
#include "dialogs/DAXRNewDbDlg.h"
#include "messages/DaxrMessageIds.h"
#include "rivov/db.h"
#include "rivov/status.h"
#include "run/SearchRun.h"

namespace {

// The design template name is read into a buffer of this many bytes.
constexpr uint16_t TEMPLATE_NAME_SIZE = 128;

uint16_t RunningPlatformMajor() {
  PlatformVersionRecord version{};
  return CDesignSystemInfo::Get().GetPlatformVersion(&version) ? version.major : 0;
}

// 0 for a database made from the report template (kind 1, design template name exactly
// the template's); the kind-reading status, or MSG_DAXR_NOT_REPORT_DATABASE.
KRVSTATUS CheckReportDatabase(DBHANDLE db) {
  uint16_t kind = 0;
  if (const STATUS status = DbKindGet(db, &kind)) return status;
  char info[DB_INFO_SIZE] = {}, templateName[TEMPLATE_NAME_SIZE] = {};
  if (DbInfoGet(db, info, sizeof info) == NOERROR)
    DbInfoFieldGet(info, INFOFIELD_DESIGN_CLASS, templateName, sizeof templateName);
  if (kind != DB_KIND_DATABASE || std::strcmp(templateName, REPORT_DATABASE_CLASS) != 0)
    return MSG_DAXR_NOT_REPORT_DATABASE;
  return 0;
}

// Asks whether to create the database and its title; false when the user declines.
bool AskNewDatabaseTitle(uint16_t platformMajor, CKRVString* title) {
  if (!AskYesNo(MSG_DAXR_CREATE_REPORT_DB)) return false;
  CKRVString shown;
  LoadMessageString(MSG_DAXR_REPORT_DB_TITLE, &shown);
  CDAXRNewDbDlg dialog(shown, platformMajor < TITLE_LIMIT_RELEASE ? OLD_DATABASE_TITLE_MAX_BYTES
                                                                  : DATABASE_TITLE_MAX_BYTES);
  if (dialog.DoModal() != IDOK) return false;
  *title = dialog.m_title;
  return true;
}

}  // namespace

KRVSTATUS SearchRun::OpenReportDatabase(const char* path, const char* reportTitle) {
  return OpenReportDatabase(path, reportTitle, RunningPlatformMajor());
}

KRVSTATUS SearchRun::OpenReportDatabase(const char* path, const char* reportTitle, uint16_t platformMajor) {
  DBHANDLE db = NULLHANDLE;
  const STATUS opened = DbOpenByPath(path, &db);
  CKRVString newTitle;
  if ((opened & STATUS_CODE_BITS) == STATUS_FILE_NOT_FOUND) {
    if (!AskNewDatabaseTitle(platformMajor, &newTitle)) return opened;
  } else if (opened != NOERROR) {
    return opened;
  } else {
    const KRVSTATUS checked = CheckReportDatabase(db);
    DbClose(db);
    if (checked != 0) return checked;
  }
  const KRVSTATUS status = report.Open(path, database, newTitle.GetText(), reportTitle, 1);
  if (status == 0) reportEnabled = 1;
  return status;
}

// Opening or making the analysis database.
#include "setup/AnalysisDatabaseSetup.h"

#include "core/messages/MessageText.h"
#include "core/settings/SuiteSettings.h"
#include "dialogs/DBQORDNNewFileDialog.h"
#include "dialogs/DatabaseTitleLimit.h"
#include "helpers/OpenOrCreateDatabase.h"
#include "items/FormatMessageText.h"
#include "rivov/db.h"
#include "rivov/status.h"
#include "scripted/ScriptedAnalysis.h"
#include "setup/AnalysisSetupChoice.h"
#include "setup/QordSetupMessageIds.h"

namespace {

// The source's title is read into this many bytes (field 0 of its information).
constexpr size_t SOURCE_TITLE_BUFFER = 128;

// The comparison uses the code bits alone, since a status may carry flag bits as well.
bool IsMissingFile(STATUS status) { return (status & STATUS_CODE_BITS) == STATUS_FILE_NOT_FOUND; }

}  // namespace

void DefaultAnalysisTitle(DBHANDLE sourceDb, uint16_t titleLimit, CKRVString* title) {
  char info[DB_INFO_SIZE] = {}, sourceTitle[SOURCE_TITLE_BUFFER] = {};
  CKRVString proposed;
  // When the information cannot be read, `proposed` stays empty and the default title is taken
  // below. A title of exactly `titleLimit` characters is kept; a longer one is replaced whole, not
  // cut.
  if (DbInfoGet(sourceDb, info, sizeof info) == NOERROR) {
    DbInfoFieldGet(info, INFOFIELD_TITLE, sourceTitle, sizeof sourceTitle);
    FormatMessageText(MSG_QORD_ANALYSIS_OF, &proposed, sourceTitle);
  }
  *title = proposed.IsEmpty() || proposed.GetLength() > titleLimit ? CKRVString(QORD_DEFAULT_TITLE) : proposed;
}

void AnalysisTemplateFile(CKRVString* path) {
  if (!ReadIniString(QORD_SETTINGS_SECTION, QORD_KEY_TEMPLATE, path)) *path = CKRVString(QORD_DEFAULT_TEMPLATE);
}

KRVSTATUS OpenOrCreateAnalysisDatabase(DBHANDLE sourceDb, const char* path, DBHANDLE* db) {
  return OpenOrCreateAnalysisDatabase(sourceDb, path, RunningPlatformMajor(), db);
}

KRVSTATUS OpenOrCreateAnalysisDatabase(DBHANDLE sourceDb, const char* path, uint16_t platformMajor, DBHANDLE* db) {
  *db = NULLHANDLE;
  const uint16_t titleLimit = DatabaseTitleLimit(platformMajor);
  STATUS status = DbOpenByPath(path, db);
  // An existing database, or one that fails for another reason, is settled here without a dialog.
  // Just a missing file goes on to the creation.
  if (!IsMissingFile(status)) {
    if (status) *db = NULLHANDLE;
    return status;
  }
  CKRVString title, templatePath;
  DefaultAnalysisTitle(sourceDb, titleLimit, &title);
  AnalysisTemplateFile(&templatePath);
  CDBQORDNNewFileDialog dialog(title, templatePath, titleLimit);
  // Cancelling returns before the settings are written, so the remembered template stays as it
  // was.
  if (dialog.DoModal() != IDOK) return STATUS_STOPPED;
  // The choice is stored before the creation is tried, so it is offered again even when the
  // creation fails.
  WriteIniString(QORD_SETTINGS_SECTION, QORD_KEY_TEMPLATE, dialog.m_templatePath);
  return OpenOrCreateDatabase(path, dialog.m_title.GetText(), dialog.m_templatePath.GetText(), db);
}

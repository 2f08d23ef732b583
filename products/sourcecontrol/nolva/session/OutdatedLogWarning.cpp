/*
 * Opens the database's log through the cache, looks for the issue view's design note, and lets a
 * stored counter decide between showing the warning and only counting the session.
 */
#include "nolva/session/OutdatedLogWarning.h"

#include "core/settings/SuiteSettings.h"
#include "engine/config/ConfigLocation.h"
#include "engine/log/LogItems.h"
#include "engine/operations/OperationSupport.h"
#include "nolva/messages/NolvaMessageIds.h"
#include "rivov/view.h"

namespace {

bool HasCurrentDesign(DBHANDLE logDb) {
  NOTEID view = 0;
  return DesignNoteFind(logDb, LOG_VIEW_ISSUES, NOTE_CLASS_VIEW, &view) == NOERROR ||
         DesignNoteFindExt(logDb, LOG_VIEW_ISSUES, NOTE_CLASS_VIEW, &view) == NOERROR;
}

// The count so far; a missing key counts as none.
int32_t WarnedCount() {
  const int32_t count = ReadIniInt(NOLVA_SETTINGS_SECTION, NOLVA_KEY_UPGRADE_LOG_WARNED);
  return count < 0 ? 0 : count;
}

}  // namespace

void WarnAboutOutdatedLog(DbConfigCache& cache, DBHANDLE db) {
  LogDbContext log;
  if (cache.OpenLog(db, log) != 0 || HasCurrentDesign(log.logDatabase)) return;
  const int32_t count = WarnedCount();
  // Counts 0 and 30 warn, 1 to 29 only move up by one. A warning sets the count to 1, so 29 silent
  // sessions follow before the next.
  if (count % NOLVA_LOG_WARNING_EVERY != 0) {
    WriteIniInt(NOLVA_SETTINGS_SECTION, NOLVA_KEY_UPGRADE_LOG_WARNED, count + 1);
    return;
  }
  AskQuestion(HUI_MESSAGE_BOX, HUI_BOX_OK, MSG_NOLVA_LOG_OUTDATED, log.config->GetLogDatabasePath().GetText());
  WriteIniInt(NOLVA_SETTINGS_SECTION, NOLVA_KEY_UPGRADE_LOG_WARNED, 1);
}

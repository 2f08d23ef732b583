// The warning that a controlled database's log lacks the current log design (its issue
// view): shown on the first session that finds it so and then on every 30th, counted in
// the settings. Only a log that opened is judged, and only then does the count move.
#pragma once
#include "engine/config/DbConfigCache.h"

// The settings key of the count (section NOLVA), and how often the warning comes.
constexpr char NOLVA_KEY_UPGRADE_LOG_WARNED[] = "NOLVAUpgradeLogWarned";
constexpr int32_t NOLVA_LOG_WARNING_EVERY = 30;

void WarnAboutOutdatedLog(DbConfigCache& cache, DBHANDLE db);

// The analysis database of an interactive analysis: an existing one is opened as it is; a
// missing one is made from the analysis template after the user has named it and chosen
// the template (which the settings file remembers).
#pragma once
#include <cstdint>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "rivov/types.h"

// The title offered for a new analysis of `sourceDb`: "Analysis of <title>", or the
// product's own title when the source's title cannot be read or the text does not fit.
void DefaultAnalysisTitle(DBHANDLE sourceDb, uint16_t titleLimit, CKRVString* title);
// The template remembered in the settings file, else the installed one.
void AnalysisTemplateFile(CKRVString* path);

// 0 with the database open in `db`; 413 when the user cancelled its creation;
// MSG_QORD_TEMPLATE_MISSING when the template does not exist; otherwise the status of the
// open or of the creation (`db` then null). The title's limit follows the running platform,
// or the platform of the major version given.
KRVSTATUS OpenOrCreateAnalysisDatabase(DBHANDLE sourceDb, const char* path, DBHANDLE* db);
KRVSTATUS OpenOrCreateAnalysisDatabase(DBHANDLE sourceDb, const char* path, uint16_t platformMajor, DBHANDLE* db);

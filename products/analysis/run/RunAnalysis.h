// RunAnalysis: one analysis of the design of a source database into an analysis database,
// updating an earlier analysis of the same database in place.
#pragma once
#include <cstdint>

#include "design/dialogs/DesignTypeSelection.h"
#include "model/AnalysisRunContext.h"

// Loads the source's note set, runs the analysis with the options word and frees the run;
// the status of loading the note set or of the run. With option 0x0004 the rules of
// `rulesDb` then audit the analysed elements into `outputDb` (the rules database when
// none); the audit's status is not returned.
KRVSTATUS RunAnalysis(DBHANDLE sourceDb, DBHANDLE analysisDb, DBHANDLE rulesDb, DBHANDLE outputDb,
                      const char* filterClass, const DesignTypeSelection& selection, uint16_t options);

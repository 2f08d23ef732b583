// RunAnalysis: one analysis of the design of a source database into an analysis database,
// updating an earlier analysis of the same database in place.
#pragma once
#include <cstdint>

#include "DesignTypeSelection.h"
#include "model/AnalysisRunContext.h"

// Loads the source's note set, runs the analysis with the options word and frees the run;
// the status of loading the note set or of the run. `audit` (may be null) runs afterwards
// with option 0x0004.
KRVSTATUS RunAnalysis(DBHANDLE sourceDb, DBHANDLE analysisDb, const DesignTypeSelection& selection,
                      uint16_t options, QordAuditRoutine audit);

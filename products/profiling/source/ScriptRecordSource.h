// RivovScript source held by rich-text records (hotspots, navigator and bar actions, agent
// actions, events): the record's fixed part says whether it holds script and where the
// script text stands; the text's modules are then tested for the procedure.
#pragma once
#include "richtext/records/CDRecord.h"
#include "rivov/rivov.h"
#include "source/ProcedureSource.h"

// The procedure's source in the script text of `record`; false when the record holds no
// script, its lengths run past it, or no module of it holds the procedure.
bool ExtractFromRecord(const CKRVCDRecord& record, const CKRVString& procedure, ProcedureSource& source);

// The procedure's source in the first agent-action script record of "$AssistAction".
bool ExtractFromAssistAction(NOTEHANDLE note, const CKRVString& procedure, ProcedureSource& source);

// The hide-when writer: the hide options of a paragraph definition and the reference to the
// analysis document of its hide-when formula.
#pragma once
#include "core/messages/MessageTable.h"
#include "richtext/records/CDRecord.h"
#include "rivov/types.h"

// Deletes fhwpFormula, fhwpFormulaUNID and fhwpHide, then writes what is given (either may
// be null): the formula document as a one-entry note-reference list with its id as text,
// the hide options as a text list (none: no item). The status of the reference's append.
KRVSTATUS WriteHideWhenProperties(NOTEHANDLE note, const CKRVCDRecord* paragraph, const UNID* formulaDocument);

// The numbered event formulas and web formulas of forms and views, written into the
// element's own analysis document.
#pragma once
#include "core/messages/MessageTable.h"
#include "rivov/types.h"

class FieldCrossReference;

// Writes each formula event of the design note as formula-coloured code ("fevf..." for
// forms, "fevv..." for views) and their list "fevfEvents"; an event that is missing, no
// formula or cannot be turned into text deletes its stale item, an empty list deletes the
// list. Always 0.
KRVSTATUS AnalyzeEvents(NOTEHANDLE designNote, NOTEHANDLE note, bool isForm, FieldCrossReference* xref);

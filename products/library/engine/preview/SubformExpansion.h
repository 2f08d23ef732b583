// ExpandSubforms: a form's inserted subforms laid into its own body before the form is
// previewed. The subforms' faces join the form's font table and their records, with their
// paragraph styles and font ids remapped, take the place of each subform reference. Only
// the open note changes; nothing is saved.
#pragma once
#include "core/messages/MessageTable.h"
#include "rivov/rivov.h"

class CKRVNoteSet;

// Expands the subforms `form` names (computed subforms stay as they are). On any failure
// (a subform not found, an item that cannot be read, no face id left for a new face) the
// note's items are left untouched and the failure is answered.
KRVSTATUS ExpandSubforms(NOTEHANDLE form, CKRVNoteSet* collection);

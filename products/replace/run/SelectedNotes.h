// The design notes a caller picked by note id (the Designer plug-in's selection) as a
// design-type selection: exactly those notes, no kind as a whole.
#pragma once
#include "rivov/types.h"

class CKRVNoteSet;
struct DesignTypeSelection;

// Empties the selection's ids and clears every kind, then selects by universal id each note
// of the id table that the note set holds.
void SelectNotesById(DesignTypeSelection* selection, const CKRVNoteSet& noteSet, DHANDLE noteIds);

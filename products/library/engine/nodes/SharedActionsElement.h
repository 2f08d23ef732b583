// The shared-actions element of a database (kind 21, at most one): found in its collection,
// or made when an operation needs one.
#pragma once
#include "design/notesets/NoteSet.h"

class CHOLBDatabase;

// The element, or null when the database has none (or its collection cannot be loaded).
CKRVNoteSetNode* FindSharedActions(CHOLBDatabase& database);
// The element, made when missing; 0 or the status of loading the collection or making it.
KRVSTATUS GetOrCreateSharedActions(CHOLBDatabase& database, CKRVNoteSetNode** element);

// Collecting the fields of a form, its subforms and the shared fields they place into one
// field map (name to type and flags), for the field consistency check.
#pragma once
#include <vector>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "extract/NoteItemCollector.h"
#include "rivov/types.h"

class CKRVNoteSet;

struct FieldTypeCollector {
  FieldTypeMap* fields = nullptr;
  const CKRVNoteSet* designs = nullptr;  // where shared fields are found
  std::vector<CKRVString> openSharedFields;  // being walked: one placing itself is not walked again
};

// The form-part callback (userData: a FieldTypeCollector): adds the fields of the note's
// "$Body"; the body's load status, else 0.
KRVSTATUS CollectFieldTypes(NOTEHANDLE designNote, void* userData);

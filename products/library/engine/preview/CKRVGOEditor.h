// CKRVGOEditor: the preview of a group object, a form editor over a scratch note (never
// saved) whose body lists the group's members one per line, a member no longer in the
// database named as missing.
#pragma once
#include <vector>

#include "core/string/KRVString.h"
#include "render/editors/FormEditor.h"

class CKRVGOEditor : public CKRVFormEditor {
 public:
  // Builds the document from the group object's list (its name, then a universal id and a
  // name per member) against the collection's database; `flags` go to the form's Load.
  KRVSTATUS LoadGroupObject(CKRVNoteSet* collection, uint32_t flags, std::vector<CKRVString> members);
};

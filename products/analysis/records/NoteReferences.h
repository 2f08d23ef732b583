// The design references of a note, collected through its design-note object, and the parts
// of one collected reference as the analyzers take them.
#pragma once
#include <cstdint>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "design/references/DesignReference.h"
#include "rivov/types.h"

class CKRVLocationPath;

// Names longer than this many characters are cut.
enum : int32_t { REFERENCE_NAME_MAX_CHARS = 130 };

// Adds the references of the note to `list`: the status of making the note's object, else
// the status of the collection. `path` may be none.
KRVSTATUS CollectNoteReferences(NOTEHANDLE note, CKRVLocationPath* path, DesignReferenceList* list);

// The reference's kind, name (its first 130 characters) and element id; every output may be
// null. Answers 0.
KRVSTATUS MapEntryGetNameAndId(int32_t* value, CKRVString* name, uint8_t id[16], const DesignReference& reference);

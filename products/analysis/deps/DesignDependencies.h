// The design elements one element depends on inside its database: the elements its design
// refers to, and through them the elements those refer to, breadth-first.
#pragma once
#include <cstdint>
#include <vector>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "rivov/types.h"

class CKRVNoteSet;

// Appends one display text per element reached from note `noteId` of the set, in order of
// discovery, each once and never the element itself. References to other databases are
// logged at level 1; with option 0x0001 references to missing elements at level 2. A note
// that cannot be read is reported and skipped. Always 0.
KRVSTATUS CollectDesignDependencies(CKRVNoteSet& noteSet, NOTEID noteId, uint16_t options,
                                    std::vector<CKRVString>* out);

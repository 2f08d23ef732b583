// The display name the plug-in shows for a design-element kind.
#pragma once
#include <cstdint>

#include "core/string/KRVString.h"

// The text for kinds without a name.
constexpr char UNKNOWN_NOTE_TYPE_NAME[] = "<unknown note type>";

// The kind's label ("Agent" for 7); UNKNOWN_NOTE_TYPE_NAME for a number that is no
// design-element kind, whose message would be another text.
CKRVString NoteTypeName(int32_t kind);

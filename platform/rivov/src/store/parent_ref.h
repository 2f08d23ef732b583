// The parent a response names: the first universal id of its $REF value. The storage
// layer, the open-note calls and the view index read it through here.
#pragma once
#include <cstdint>
#include <span>

#include "rivov/types.h"

namespace rivov {

// The parent in a $REF value (type word, u16 count, then the ids); false when the value
// is not a note-reference list, names none, or is too short to hold one.
bool ParentFromRef(std::span<const uint8_t> value, UNID* parent);

}  // namespace rivov

// The platform's own entry to value rendering, for item calls that render by name.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "rivov/types.h"

namespace rivov {

// Renders a value block (type word first, `length` bytes in all) into `*out`, joining
// list entries with `list_separator` (bytes inserted as given, a NUL included).
// Answers STATUS_VALUE_DAMAGED for a block too short for its type.
STATUS RenderValueText(const uint8_t* value, uint32_t length, std::string_view list_separator,
                       std::string* out);

}  // namespace rivov

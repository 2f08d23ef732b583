// Bringing the rich text of another item into a compound text: its records copied whole,
// its paragraph styles renumbered into the builder's ids and its document faces into the
// builder's font table.
#pragma once
#include <cstdint>
#include <span>

#include "compound/compound_builder.h"

namespace rivov {

// `records`: the item's records (all instances, without type words); `source_fonts`:
// the records of the source note's $Fonts (may be empty).
STATUS ImportRichText(CompoundBuilder& builder, std::span<const uint8_t> records,
                      std::span<const uint8_t> source_fonts);

}  // namespace rivov

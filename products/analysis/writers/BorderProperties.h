// The border writer: widths, colour and style names of a border record as items of an
// analysis document.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/messages/MessageTable.h"
#include "rivov/types.h"

// A border record as callers pass it: widths from offset 10, flags at 22, colour at 42.
enum : size_t { BORDER_RECORD_BYTES = 48 };

// Writes the fbdr* items; MSG_ENTRY_NOT_FOUND, with nothing written, for a shorter record.
KRVSTATUS WriteBorderProperties(NOTEHANDLE note, std::span<const uint8_t> border);

// The layout writers: an element's placement (width and height) and a layer's position and
// background, sizes given in twips and stored in inches and centimetres.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/messages/MessageTable.h"
#include "rivov/types.h"

// A layer position as callers pass it: left, top, width, height from offset 0, the
// background colour index at 12 and its colour value at 14.
enum : size_t { LAYER_POSITION_BYTES = 20 };
// Flag of WriteLayerPosition: the layer shows the background, not a colour of its own.
enum : uint32_t { LAYER_FLAG_BACKGROUND = 0x10000000 };

// A length held in twips, as inches in `inchItem` and centimetres in `cmItem`; the status
// of the second write.
KRVSTATUS WriteTwipsLength(NOTEHANDLE note, const char* inchItem, const char* cmItem, double twips);
// fplaWidth*/fplaHeight*; the status of the last item write.
KRVSTATUS WritePlacementProperties(NOTEHANDLE note, uint32_t width, uint32_t height);
// flop*: the old items deleted first; MSG_ENTRY_NOT_FOUND, with nothing changed, for a
// shorter position.
KRVSTATUS WriteLayerPosition(NOTEHANDLE note, std::span<const uint8_t> position, uint32_t flags);

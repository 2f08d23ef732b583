// The font writer: a font id (face, attributes, colour, size) as name, size, style and
// colour items under a caller's prefix, faces above the standard ones named by the
// element's font table.
#pragma once
#include <cstdint>

#include "core/messages/MessageTable.h"
#include "render/routines/FontList.h"
#include "rivov/types.h"

// prefix + "Name", "Size", "Style", "Color", "ColorName"; 0.
KRVSTATUS WriteFontProperties(NOTEHANDLE note, const char* prefix, uint32_t fontId, const CKRVFontList& fonts);

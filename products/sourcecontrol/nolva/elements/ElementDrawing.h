// How the list and the tree draw an element: the font and colour of one of the main
// window's three font records (Normal, Modified, Template Linked), chosen by the row. The
// window owns the records and their fonts; the views keep their addresses.
#pragma once
#include "afxcmn.h"
#include "core/fonts/FontRecord.h"
#include "nolva/elements/ElementRow.h"

enum ElementFont : int { ELEMENT_FONT_NORMAL = 0, ELEMENT_FONT_MODIFIED = 1, ELEMENT_FONT_LINKED = 2, ELEMENT_FONT_COUNT = 3 };

// The six drawing pointers: each record and its font handle, in ElementFont order.
struct ElementDrawFonts {
  const FontRecord* records[ELEMENT_FONT_COUNT] = {};
  const HFONT* fonts[ELEMENT_FONT_COUNT] = {};
};

// Template Linked for a template-linked row, else Modified for a modified one, else
// Normal (also for no row).
ElementFont ElementRowFont(const ElementRow* row);

// Makes the widest of the fonts the view's own (when the view has a window): a view sizes
// its rows and labels in its own font, so a text drawn in a wider one would be cut.
void UseWidestElementFont(CWnd& view, const ElementDrawFonts& fonts);

// The answer to a custom-draw stage: item notifications asked at the pre-paint stage; at
// an item's pre-paint its font selected into `dc` and its colour put in `textColour`.
// Without the window's fonts the default drawing.
LRESULT DrawElementStage(DWORD stage, HDC dc, COLORREF* textColour, ElementFont font, const ElementDrawFonts& fonts);

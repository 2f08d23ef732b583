#include "nolva/elements/ElementDrawing.h"

ElementFont ElementRowFont(const ElementRow* row) {
  if (row && row->templateLinked) return ELEMENT_FONT_LINKED;
  if (row && row->modified) return ELEMENT_FONT_MODIFIED;
  return ELEMENT_FONT_NORMAL;
}

LRESULT DrawElementStage(DWORD stage, HDC dc, COLORREF* textColour, ElementFont font, const ElementDrawFonts& fonts) {
  if (stage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
  if (stage != CDDS_ITEMPREPAINT || !fonts.records[font] || !fonts.fonts[font]) return CDRF_DODEFAULT;
  SelectObject(dc, *fonts.fonts[font]);
  *textColour = fonts.records[font]->Color;
  return CDRF_NEWFONT;
}

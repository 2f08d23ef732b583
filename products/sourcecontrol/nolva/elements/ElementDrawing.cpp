/*
 * Picks an element's font by its row, answers custom-draw stages with it and gives a view the
 * widest font. ElementRowFont yields the index that DrawElementStage uses for both the record and
 * the handle, so the two arrays must stay in step.
 */
#include "nolva/elements/ElementDrawing.h"

#include <iterator>

namespace {

// The text the fonts are compared by: letters, digits and the marks of a label.
constexpr char16_t WIDTH_SAMPLE[] = u"The quick brown fox jumps over the lazy dog 0123456789 (CN=/O=) *";

}  // namespace

ElementFont ElementRowFont(const ElementRow* row) {
  if (row && row->templateLinked) return ELEMENT_FONT_LINKED;
  if (row && row->modified) return ELEMENT_FONT_MODIFIED;
  return ELEMENT_FONT_NORMAL;
}

LRESULT DrawElementStage(DWORD stage, HDC dc, COLORREF* textColour, ElementFont font, const ElementDrawFonts& fonts) {
  if (stage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
  // A missing record or a null handle pointer leaves the item in default drawing.
  if (stage != CDDS_ITEMPREPAINT || !fonts.records[font] || !fonts.fonts[font]) return CDRF_DODEFAULT;
  SelectObject(dc, *fonts.fonts[font]);
  *textColour = fonts.records[font]->Color;
  return CDRF_NEWFONT;
}

void UseWidestElementFont(CWnd& view, const ElementDrawFonts& fonts) {
  if (!view.GetSafeHwnd()) return;
  HDC dc = ::GetDC(view.GetSafeHwnd());
  HFONT widest = nullptr;
  LONG widestExtent = -1;
  for (const HFONT* font : fonts.fonts) {
    if (!font || !*font) continue;
    SelectObject(dc, *font);
    SIZE extent{};
    // The sample's terminating NUL is not measured, hence the minus one.
    GetTextExtentPoint32W(dc, WIDTH_SAMPLE, static_cast<int>(std::size(WIDTH_SAMPLE)) - 1, &extent);
    // Starting from -1, the first usable font is taken; on a tie the earlier one stays.
    if (extent.cx > widestExtent) {
      widest = *font;
      widestExtent = extent.cx;
    }
  }
  ::ReleaseDC(view.GetSafeHwnd(), dc);
  if (widest) view.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(widest), TRUE);
}

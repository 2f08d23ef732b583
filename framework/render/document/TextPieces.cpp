// Words and blanks: measured in the font their run selected, drawn at their place on the
// line, filled first when their run is highlighted.
#include "render/document/TextPieces.h"

#include "render/document/DocCore.h"
#include "render/document/TextRun.h"
#include "render/routines/RenderPalette.h"

namespace {

// A highlight is the document's background darkened by this much per component.
constexpr int kHighlightDarkening = 32;

// Stops at 0, since the subtraction would wrap in a byte: 20 becomes 0 rather than 244, and 200
// becomes 168.
uint8_t Darkened(uint8_t component) {
  return component < kHighlightDarkening ? 0 : static_cast<uint8_t>(component - kHighlightDarkening);
}

COLORREF HighlightColor(uint8_t background) {
  const COLORREF color = PaletteColor(background);
  return RGB(Darkened(GetRValue(color)), Darkened(GetGValue(color)), Darkened(GetBValue(color)));
}

}  // namespace

// The kind is checked before the cast. Null means the word hangs under no text run, and Measure
// and Draw then do without the run's descent and highlight.
const CKRVROTextRun* CKRVROWord::GetRun() const {
  const CKRVRO* parent = GetParent();
  return parent && parent->GetKind() == RO_KIND_TEXT_RUN ? static_cast<const CKRVROTextRun*>(parent) : nullptr;
}

KRVSTATUS CKRVROWord::Measure(CKRVRenderContext* context, int, int) {
  SIZE extent{};
  // An empty word, which SplitText adds for a run without text, takes the height of a blank but no
  // width.
  if (m_text.empty()) {
    GetTextExtentPointW(context->GetDC(), u" ", 1, &extent);
    extent.cx = 0;
  } else {
    GetTextExtentPointW(context->GetDC(), m_text.c_str(), static_cast<int>(m_text.size()), &extent);
  }
  width = extent.cx;
  height = extent.cy;
  const CKRVROTextRun* run = GetRun();
  // The run stored this descent before laying out its children; the other branch works out the
  // same sum from the font now selected.
  if (run) {
    descent = run->GetFontDescent();
  } else {
    TEXTMETRICW metrics{};
    GetTextMetricsW(context->GetDC(), &metrics);
    descent = metrics.tmExternalLeading + metrics.tmDescent;
  }
  return 0;
}

void CKRVROWord::Draw(int offset, CKRVRenderContext* context) {
  if (m_text.empty()) return;
  HDC dc = context->GetDC();
  const CKRVROTextRun* run = GetRun();
  if (run && run->IsHighlighted()) {
    CKRVRO* self = this;
    CKRVRODocCore* document = self->FindDocument();
    const RECT box = {x, y + offset, x + width, y + offset + height};
    const COLORREF previous = SetBkColor(dc, HighlightColor(document ? document->GetBackgroundColor() : 1));
    // With no characters to write, ETO_OPAQUE only fills the box in the background colour. It has
    // to precede TextOutW, or it would cover the word.
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &box, nullptr, 0, nullptr);
    SetBkColor(dc, previous);
  }
  const int previousMode = SetBkMode(dc, context->GetBackgroundMode());
  TextOutW(dc, x, y + offset, m_text.c_str(), static_cast<int>(m_text.size()));
  SetBkMode(dc, previousMode);
}

// Text metrics, extents and the TextOut / ExtTextOut calls.

#include "textrun.h"

namespace gdi {

// Measures and draws text with the DC's selected font, or the stock system font when none is
// selected. TextOutW and ExtTextOutW convert their text and meet in OutputText, which works out
// the width, aligns the cell, moves the current position if asked and then calls DrawRun once for
// the whole text, or once for each UTF-16 unit when advances are given. Without advances,
// measuring and drawing both rely on the font's TextWidth and metrics, so extents agree with the
// painted cells.
QString ToQString(LPCWSTR text, int count) {
  if (!text) return QString();
  if (count < 0) {
    count = 0;
    while (text[count]) ++count;
  }
  return QString::fromUtf16(text, count);
}

Font& CurrentFont(DeviceContext& dc) {
  return dc.state().font ? *dc.state().font : *static_cast<Font*>(Stock(SYSTEM_FONT));
}

void DrawRun(QPainter& painter, DeviceContext& dc, Font& font, const QString& text, QPoint topLeft, bool opaque) {
  const FontMetrics& metrics = font.metrics();
  if (opaque) {
    const QRect cell(topLeft, QSize(font.TextWidth(text), metrics.ascent + metrics.descent));
    painter.fillRect(cell, dc.Color(dc.state().backgroundColor));
  }
  painter.setFont(font.font);
  painter.setPen(dc.Color(dc.state().textColor));
  // Qt places text by its baseline: a top of 100 with an ascent of 12 draws at 112.
  painter.drawText(QPoint(topLeft.x(), topLeft.y() + metrics.ascent), text);
}

}  // namespace gdi

using namespace gdi;

namespace {

// The cell's top-left from the reference point and the alignment (TA_* flags).
QPoint AlignedTopLeft(UINT align, QPoint reference, int width, const FontMetrics& metrics) {
  int x = reference.x();
  int y = reference.y();
  // TA_CENTER contains the TA_RIGHT bit, so it is compared as a whole and tested first; a plain
  // bit test would take right-aligned text for centred. A width of 31 moves x left by 15.
  if ((align & TA_CENTER) == TA_CENTER) x -= width / 2;
  else if (align & TA_RIGHT) x -= width;
  // TA_BASELINE contains the TA_BOTTOM bit in the same way. With neither, the reference is already
  // the top.
  if ((align & TA_BASELINE) == TA_BASELINE) y -= metrics.ascent;
  else if (align & TA_BOTTOM) y -= metrics.ascent + metrics.descent;
  return QPoint(x, y);
}

// Width of the text with explicit advances, or measured by the font.
int RunWidth(Font& font, const QString& text, const INT* dx) {
  if (!dx) return font.TextWidth(text);
  int width = 0;
  for (qsizetype i = 0; i < text.size(); ++i) width += dx[i];
  return width;
}

BOOL OutputText(HDC hdc, int x, int y, UINT options, const RECT* rect, const QString& text, const INT* dx) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc) return FALSE;
  Font& font = CurrentFont(*dc);
  DcState& state = dc->state();
  const int width = RunWidth(font, text, dx);
  const bool updatePosition = state.textAlign & TA_UPDATECP;
  const QPoint reference = updatePosition ? QPoint(state.position.x, state.position.y) : QPoint(x, y);
  const QPoint topLeft = AlignedTopLeft(state.textAlign, reference, width, font.metrics());
  // Done after the reference is taken and before the painter is checked, so the position advances
  // even on a DC with nothing to draw on.
  if (updatePosition) state.position.x += width;

  DcPainter painter(*dc);
  if (!painter.active()) return TRUE;
  // The rectangle may come with its sides swapped; it covers the same pixels either way.
  const QRect box = rect ? QRect(qMin(rect->left, rect->right), qMin(rect->top, rect->bottom),
                                 qAbs(rect->right - rect->left), qAbs(rect->bottom - rect->top))
                         : QRect();
  // Comes before the empty-text return, so a call without text can be used to fill a rectangle.
  if (rect && (options & ETO_OPAQUE)) painter->fillRect(box, dc->Color(state.backgroundColor));
  if (text.isEmpty()) return TRUE;
  if (rect && (options & ETO_CLIPPED)) painter->setClipRect(box, Qt::IntersectClip);
  const bool opaque = state.backgroundMode == OPAQUE;
  if (!dx) {
    DrawRun(*painter, *dc, font, text, topLeft, opaque);
    return TRUE;
  }
  int advance = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    // Advances of 7, 5 and 6 put the characters at 0, 7 and 12 from the left, 18 wide in total.
    DrawRun(*painter, *dc, font, text.mid(i, 1), topLeft + QPoint(advance, 0), opaque);
    advance += dx[i];
  }
  return TRUE;
}

}  // namespace

BOOL GetTextMetricsW(HDC hdc, LPTEXTMETRICW result) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc || !result) return FALSE;
  Font& font = CurrentFont(*dc);
  const FontMetrics& metrics = font.metrics();
  const LOGFONTW& log = font.log;
  *result = TEXTMETRICW{};
  result->tmAscent = metrics.ascent;
  result->tmDescent = metrics.descent;
  result->tmHeight = metrics.ascent + metrics.descent;
  result->tmInternalLeading = metrics.internalLeading;
  result->tmExternalLeading = metrics.externalLeading;
  result->tmAveCharWidth = metrics.averageWidth;
  result->tmMaxCharWidth = metrics.maxWidth;
  result->tmWeight = log.lfWeight == FW_DONTCARE ? FW_NORMAL : log.lfWeight;
  result->tmDigitizedAspectX = 96;
  result->tmDigitizedAspectY = 96;
  result->tmFirstChar = 0x20;
  result->tmLastChar = 0xFFFC;
  result->tmDefaultChar = 0x1F;
  result->tmBreakChar = 0x20;
  result->tmItalic = log.lfItalic;
  result->tmUnderlined = log.lfUnderline;
  result->tmStruckOut = log.lfStrikeOut;
  // The pitch bit is set for variable-pitch fonts; every installed face is an outline face.
  const bool fixed = metrics.fixedPitch;
  // The high four bits keep the font family from the description; the low ones are built here,
  // because the requested pitch may not be what was mapped.
  result->tmPitchAndFamily = static_cast<BYTE>((log.lfPitchAndFamily & 0xF0) | TMPF_VECTOR | TMPF_TRUETYPE |
                                               (fixed ? 0 : TMPF_FIXED_PITCH));
  result->tmCharSet = log.lfCharSet;
  return TRUE;
}

BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, LPSIZE size) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc || !size || count < 0 || (count > 0 && !text)) return FALSE;
  Font& font = CurrentFont(*dc);
  size->cx = font.TextWidth(ToQString(text, count));
  size->cy = font.metrics().ascent + font.metrics().descent;
  return TRUE;
}

BOOL GetTextExtentPointW(HDC hdc, LPCWSTR text, int count, LPSIZE size) {
  return GetTextExtentPoint32W(hdc, text, count, size);
}

BOOL GetTextExtentExPointW(HDC hdc, LPCWSTR text, int count, int maxExtent, LPINT fit, LPINT partialExtents,
                           LPSIZE size) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc || count < 0 || (count > 0 && !text)) return FALSE;
  Font& font = CurrentFont(*dc);
  const QString whole = ToQString(text, count);
  int fitted = 0;
  for (int i = 0; i < count; ++i) {
    // Measures each prefix from the start instead of adding single widths, so the last extent
    // equals the width of the whole text.
    const int extent = font.TextWidth(whole.left(i + 1));
    if (partialExtents) partialExtents[i] = extent;
    // The loop does not stop at the limit, so partialExtents is filled for the whole text. Extents
    // of 8, 15 and 24 against a limit of 16 give a fit of 2.
    if (extent <= maxExtent) fitted = i + 1;
  }
  if (fit) *fit = fitted;
  if (size) *size = SIZE{font.TextWidth(whole), font.metrics().ascent + font.metrics().descent};
  return TRUE;
}

int GetTextFaceW(HDC hdc, int count, LPWSTR face) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc) return 0;
  const QString family = CurrentFont(*dc).font.family();
  // This size includes the terminator, but the count returned after copying does not: 9 letters
  // answer 10 here, and a buffer of 5 gets 4 letters and a zero, answering 4.
  if (!face) return static_cast<int>(family.size()) + 1;
  if (count <= 0) return 0;
  const int copied = qMin(count - 1, static_cast<int>(family.size()));
  for (int i = 0; i < copied; ++i) face[i] = family.at(i).unicode();
  face[copied] = 0;
  return copied;
}

BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR text, int count) {
  if (count < 0 || (count > 0 && !text)) return FALSE;
  return OutputText(hdc, x, y, 0, nullptr, ToQString(text, count), nullptr);
}

BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const INT* dx) {
  if (count > 0 && !text) return FALSE;
  return OutputText(hdc, x, y, options, rect, ToQString(text, static_cast<int>(count)), dx);
}

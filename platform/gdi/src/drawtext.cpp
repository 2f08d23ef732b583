// DrawText: formatted text in a rectangle. Lines break at line ends and, with
// DT_WORDBREAK, at blanks; DT_VCENTER and DT_BOTTOM apply only to single lines;
// DT_CALCRECT measures without drawing; '&' marks a mnemonic unless DT_NOPREFIX.
#include <QFontMetrics>
#include <climits>
#include <utility>
#include <vector>

#include "drawn_parts.h"
#include "textrun.h"
#include "userdraw.h"

using namespace gdi;

namespace {

constexpr int kDefaultTabChars = 8;

// Text with its prefix characters resolved: '&x' underlines x, '&&' is one '&'.
struct PrefixedText {
  QString text;
  qsizetype underlined = -1;  // index into text, or -1
};

PrefixedText ResolvePrefixes(const QString& source, UINT format) {
  if (format & DT_NOPREFIX) return PrefixedText{source, -1};
  PrefixedText result;
  for (qsizetype i = 0; i < source.size(); ++i) {
    if (source[i] == u'&' && i + 1 < source.size()) {
      ++i;
      if (source[i] != u'&' && result.underlined < 0) result.underlined = result.text.size();
    }
    result.text += source[i];
  }
  if (format & DT_HIDEPREFIX) result.underlined = -1;
  return result;
}

// One laid-out line: its text and where it starts inside the whole text.
struct Line {
  QString text;
  qsizetype start = 0;
  int width = 0;
};

class Layout {
 public:
  Layout(Font& font, UINT format) : font_(font), format_(format) {
    const int chars = (format & DT_TABSTOP) ? static_cast<int>((format >> 8) & 0xFF) : kDefaultTabChars;
    tabWidth_ = qMax(1, (chars ? chars : kDefaultTabChars) * font.metrics().averageWidth);
  }

  // The pieces of a line between tabs with their x offsets (one piece unless tabs expand).
  std::vector<std::pair<QString, int>> Pieces(const QString& text) const {
    if (!(format_ & DT_EXPANDTABS) || !text.contains(u'\t')) return {{text, 0}};
    std::vector<std::pair<QString, int>> pieces;
    int x = 0;
    for (const QString& piece : text.split(u'\t')) {
      if (!pieces.empty()) x = (x / tabWidth_ + 1) * tabWidth_;
      pieces.emplace_back(piece, x);
      x += font_.TextWidth(piece);
    }
    return pieces;
  }

  int Width(const QString& text) const {
    const auto pieces = Pieces(text);
    return pieces.back().second + font_.TextWidth(pieces.back().first);
  }

  std::vector<Line> Break(const QString& text, int maxWidth) const {
    std::vector<Line> lines;
    if (format_ & DT_SINGLELINE) {
      lines.push_back(Line{text, 0, Width(text)});
      return lines;
    }
    qsizetype start = 0;
    while (true) {
      qsizetype end = start;
      while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') ++end;
      AddParagraph(text, start, end, maxWidth, lines);
      if (end >= text.size()) break;
      start = end + ((text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n') ? 2 : 1);
    }
    return lines;
  }

 private:
  // Words stay whole: a word wider than the rectangle gets a line of its own.
  void AddParagraph(const QString& text, qsizetype start, qsizetype end, int maxWidth, std::vector<Line>& lines) const {
    if (!(format_ & DT_WORDBREAK)) {
      const QString line = text.mid(start, end - start);
      lines.push_back(Line{line, start, Width(line)});
      return;
    }
    qsizetype lineStart = start;
    while (true) {
      qsizetype lineEnd = lineStart;   // end of the words that fit
      qsizetype scan = lineStart;
      while (scan < end) {
        qsizetype wordEnd = scan;
        while (wordEnd < end && text[wordEnd] == u' ') ++wordEnd;
        while (wordEnd < end && text[wordEnd] != u' ') ++wordEnd;
        if (lineEnd > lineStart && Width(text.mid(lineStart, wordEnd - lineStart)) > maxWidth) break;
        lineEnd = scan = wordEnd;
      }
      const QString line = text.mid(lineStart, lineEnd - lineStart);
      lines.push_back(Line{line, lineStart, Width(line)});
      lineStart = lineEnd;
      while (lineStart < end && text[lineStart] == u' ') ++lineStart;  // blanks at a break vanish
      if (lineStart >= end) return;
    }
  }

  Font& font_;
  UINT format_;
  int tabWidth_ = 1;
};

// An ellipsis replaces what does not fit of a single line.
QString Elide(Font& font, const QString& text, int width, UINT format) {
  if (!(format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS))) return text;
  const Qt::TextElideMode mode = (format & DT_PATH_ELLIPSIS) ? Qt::ElideMiddle : Qt::ElideRight;
  return QFontMetrics(font.font).elidedText(text, mode, width);
}

int LineX(const RECT& rect, int width, UINT format) {
  if (format & DT_CENTER) return rect.left + (rect.right - rect.left - width) / 2;
  if (format & DT_RIGHT) return rect.right - width;
  return rect.left;
}

int FirstLineY(const RECT& rect, int textHeight, UINT format) {
  if (!(format & DT_SINGLELINE)) return rect.top;
  if (format & DT_VCENTER) return rect.top + (rect.bottom - rect.top - textHeight) / 2;
  if (format & DT_BOTTOM) return rect.bottom - textHeight;
  return rect.top;
}

void DrawLine(QPainter& painter, DeviceContext& dc, Font& font, const Layout& layout, const Line& line, QPoint at) {
  const bool opaque = dc.state().backgroundMode == OPAQUE;
  for (const auto& [piece, x] : layout.Pieces(line.text)) DrawRun(painter, dc, font, piece, at + QPoint(x, 0), opaque);
}

void UnderlineMnemonic(QPainter& painter, DeviceContext& dc, Font& font, const Line& line, qsizetype index, QPoint at) {
  const qsizetype offset = index - line.start;
  if (offset < 0 || offset >= line.text.size()) return;
  const int x = at.x() + font.TextWidth(line.text.left(offset));
  const int width = font.TextWidth(line.text.mid(offset, 1));
  const int y = at.y() + font.metrics().ascent + 1;
  painter.fillRect(QRect(x, y, width, 1), dc.Color(dc.state().textColor));
}

// What the rectangle lacks for the text: across for a single line or a word too wide for
// its wrapped line, down for wrapped lines (a clipped last line counts once its body is
// lost); {0, 0} when the text fits.
std::pair<int, int> Shortfall(const std::vector<Line>& lines, const FontMetrics& metrics, int lineHeight, const RECT& rect,
                              UINT format) {
  if (format & DT_NOCLIP) return {0, 0};
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  int widest = 0;
  for (const Line& line : lines) widest = qMax(widest, line.width);
  if (widest > width) return {widest, width};
  const int tallest = lineHeight * static_cast<int>(lines.size() - 1) + metrics.ascent;
  if (!(format & DT_SINGLELINE) && lines.size() > 1 && tallest > height) return {tallest, height};
  return {0, 0};
}

}  // namespace

int DrawTextW(HDC hdc, LPCWSTR source, int count, LPRECT rect, UINT format) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc || !rect || (count != 0 && !source)) return 0;
  Font& font = CurrentFont(*dc);
  const PrefixedText prefixed = ResolvePrefixes(ToQString(source, count), format);
  const Layout layout(font, format);
  std::vector<Line> lines = layout.Break(prefixed.text, rect->right - rect->left);
  const FontMetrics& metrics = font.metrics();
  const int lineHeight = metrics.ascent + metrics.descent + ((format & DT_EXTERNALLEADING) ? metrics.externalLeading : 0);
  const int textHeight = lineHeight * static_cast<int>(lines.size());

  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const Line& line : lines) widest = qMax(widest, line.width);
    rect->right = rect->left + widest;
    rect->bottom = rect->top + textHeight;
    return textHeight;
  }

  const auto [needed, available] =
      RecordingDrawnParts() ? Shortfall(lines, metrics, lineHeight, *rect, format) : std::pair<int, int>{0, 0};
  const int top = FirstLineY(*rect, textHeight, format);
  DcPainter painter(*dc);
  if (painter.active()) {
    const QRect box(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1));
    const QRect clip = (format & DT_NOCLIP) ? QRect(QPoint(INT_MIN / 2, INT_MIN / 2), QPoint(INT_MAX / 2, INT_MAX / 2)) : box;
    if (!(format & DT_NOCLIP)) painter->setClipRect(box, Qt::IntersectClip);
    int y = top;
    for (Line& line : lines) {
      if (format & DT_SINGLELINE) {
        line.text = Elide(font, line.text, rect->right - rect->left, format);
        line.width = layout.Width(line.text);
      }
      const QPoint at(LineX(*rect, line.width, format), y);
      if (!(format & DT_PREFIXONLY)) DrawLine(*painter, *dc, font, layout, line, at);
      NoteDrawnText(hdc, QRect(at, QSize(line.width, lineHeight)).intersected(clip),
                    (format & DT_SINGLELINE) ? prefixed.text : line.text, needed, available);
      if (prefixed.underlined >= 0) UnderlineMnemonic(*painter, *dc, font, line, prefixed.underlined, at);
      y += lineHeight;
    }
  }
  // The answer is the text height, measured from the rectangle's top when moved down.
  return (format & (DT_VCENTER | DT_BOTTOM)) && (format & DT_SINGLELINE) ? top - rect->top + textHeight : textHeight;
}

// Rich-text previews draw word by word: each GDI call opens its own painter on the DC's
// surface. Measured against a painter held open over the same image (the baseline).
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <array>

#include "baseline_ratio.h"
#include "gdisurface.h"
#include "userdraw.h"

namespace {

constexpr std::array<const char16_t*, 8> kWords{u"Design", u"element", u"preview", u"with",
                                                u"several", u"words", u"per", u"line"};
constexpr int kWidth = 640;
constexpr int kHeight = 480;

int Length(const char16_t* word) { return static_cast<int>(std::char_traits<char16_t>::length(word)); }

// A memory DC with a 640 x 480 bitmap and a 10-point font selected.
struct Surface {
  // The bitmap is made from a screen DC because a new memory DC holds a monochrome bitmap, and in
  // GDI a bitmap compatible with it would be monochrome too. The objects that were selected before
  // are kept for the destructor.
  Surface() {
    dc = CreateCompatibleDC(nullptr);
    HDC screen = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
    bitmap = CreateCompatibleBitmap(screen, kWidth, kHeight);
    DeleteDC(screen);
    oldBitmap = SelectObject(dc, bitmap);
    // A negative height asks for the character height instead of the cell height: 10 points at 96
    // dpi are 13.3 pixels, hence 13, the pixel size the baseline's font uses as well.
    font = CreateFontW(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 34, u"Helv");
    oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
  }
  ~Surface() {
    // GDI objects must not be deleted while selected into a DC, so the original ones go back in
    // first.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteDC(dc);
    DeleteObject(font);
    DeleteObject(bitmap);
  }
  HDC dc;
  HBITMAP bitmap;
  HFONT font;
  HGDIOBJ oldBitmap;
  HGDIOBJ oldFont;
};

void TextOutWords(benchmark::State& state) {
  Surface surface;
  for (auto _ : state) {
    int x = 0;
    for (const char16_t* word : kWords) {
      SIZE extent{};
      // Measuring is part of the timed work, as it is in the baseline. The width places the next
      // word: one 40 pixels wide at x = 0 puts the next at 44.
      GetTextExtentPoint32W(surface.dc, word, Length(word), &extent);
      TextOutW(surface.dc, x, 10, word, Length(word));
      x += extent.cx + 4;
    }
  }
  state.SetItemsProcessed(state.iterations() * kWords.size());
}
BENCHMARK(TextOutWords);

void QPainterWordsBaseline(benchmark::State& state) {
  // Qt's font classes need an application object, and this case may run before any that creates a
  // Surface.
  GdiEnsureApplication();
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(13);
  const QFontMetrics metrics(font);
  QPainter painter(&image);
  painter.setFont(font);
  for (auto _ : state) {
    int x = 0;
    for (const char16_t* word : kWords) {
      const QString text = QString::fromUtf16(word, Length(word));
      const int width = metrics.horizontalAdvance(text);
      // drawText takes the y of the text's baseline, while TextOutW by default takes the top of
      // the cell; adding the ascent puts the top at 10 in both.
      painter.drawText(QPoint(x, 10 + metrics.ascent()), text);
      x += width + 4;
    }
  }
  state.SetItemsProcessed(state.iterations() * kWords.size());
}
BENCHMARK(QPainterWordsBaseline);

void FillRectCells(benchmark::State& state) {
  Surface surface;
  HBRUSH brush = CreateSolidBrush(RGB(200, 220, 240));
  for (auto _ : state) {
    for (int i = 0; i < 8; ++i) {
      // Right and bottom are exclusive, so a cell is 38 by 20 pixels with a gap of 2, the same
      // area as the baseline's QRect. The last one spans x = 280 to 318, well inside the bitmap.
      const RECT cell{i * 40, 0, i * 40 + 38, 20};
      FillRect(surface.dc, &cell, brush);
    }
  }
  DeleteObject(brush);
  state.SetItemsProcessed(state.iterations() * 8);
}
BENCHMARK(FillRectCells);

void QPainterFillBaseline(benchmark::State& state) {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  QPainter painter(&image);
  const QColor colour(200, 220, 240);
  for (auto _ : state) {
    for (int i = 0; i < 8; ++i) painter.fillRect(QRect(i * 40, 0, 38, 20), colour);
  }
  state.SetItemsProcessed(state.iterations() * 8);
}
BENCHMARK(QPainterFillBaseline);

}  // namespace

int main(int argc, char** argv) {
  // The names must equal the registered function names, by which the medians are looked up.
  // Neither pair has a goal, so only the ratios are printed.
  const bench::Comparison comparisons[] = {
      {"TextOutWords", "QPainterWordsBaseline"}, {"FillRectCells", "QPainterFillBaseline"}};
  return bench::Main(argc, argv, comparisons);
}

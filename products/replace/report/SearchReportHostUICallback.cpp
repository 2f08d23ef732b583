// Log lines into the report in the font of their level, then on to the window.
#include "report/SearchReportHostUICallback.h"

#include "compare/report/ReportStyles.h"
#include "report/SearchReport.h"

HostUICallbackProc SearchWindowCallback = DefaultHostUICallback;

namespace {

// A level's look: the line kind in bits 16-23, then the size, colour index and style
// bits of its font (face 1 throughout). Errors (low two bits 3) look like kind 0x100000
// whatever their kind; levels of no kind below are plain black.
struct LevelFont {
  uint32_t kind;
  uint8_t points;
  uint8_t color;
  uint8_t style;
};
constexpr uint32_t LEVEL_KIND_BITS = 0xFF0000;
constexpr uint32_t LEVEL_SEVERITY_BITS = 0x3;
constexpr uint32_t LEVEL_ERROR = 0x3;
constexpr uint8_t BOLD_ITALIC = REPORT_STYLE_BOLD | REPORT_STYLE_ITALIC;

constexpr LevelFont LEVEL_FONTS[] = {
    {0x010000, 9, 4, 0},                  // location line: blue
    {0x020000, 8, 9, REPORT_STYLE_BOLD},  // detail kind: dark green
    {0x030000, 8, 11, REPORT_STYLE_ITALIC},  // hand-edited chunk: dark magenta
    {0x100000, 9, 2, BOLD_ITALIC},        // error: red
    {0x200000, 8, 8, BOLD_ITALIC},        // rest of note skipped: dark red
};
constexpr LevelFont ERROR_FONT = LEVEL_FONTS[3];
constexpr LevelFont PLAIN_FONT = {0, 9, 0, 0};

constexpr uint32_t FontId(const LevelFont& font) {
  return MakeFontId(REPORT_FACE_HELV, font.style, font.color, font.points);
}

}  // namespace

uint32_t SearchReportFontOfLevel(uint32_t level) {
  if ((level & LEVEL_SEVERITY_BITS) == LEVEL_ERROR) return FontId(ERROR_FONT);
  for (const LevelFont& font : LEVEL_FONTS)
    if ((level & LEVEL_KIND_BITS) == font.kind) return FontId(font);
  return FontId(PLAIN_FONT);
}

HUIVALUE SearchReportHostUICallback(uint16_t kind, HUIVALUE a, HUIVALUE b, void* userData) {
  auto* report = static_cast<SearchReport*>(userData);
  if (kind == HUI_LOG && report && b)
    report->AppendLine(reinterpret_cast<const char*>(b), SearchReportFontOfLevel(static_cast<uint32_t>(a)));
  if (report && report->interactive && SearchWindowCallback) return SearchWindowCallback(kind, a, b);
  return 0;
}

// The look of a comparison report: a font per line kind and side, and a paragraph style per
// line kind. Reports already written carry these values in their rich text, so changing
// one changes how new reports look, not how old ones read.
#pragma once
#include <array>
#include <cstdint>

#include "compare/report/ReportLines.h"
#include "rivov/ods.h"

class CompareOptions;

// Platform font ids: byte 0 face, byte 1 style bits, byte 2 colour index, byte 3 points.
// Faces 1 and 4 are the platform's; the user's three report fonts become faces 5 to 7 of
// the document's own font table.
enum : uint8_t {
  REPORT_FACE_HELV = 1,
  REPORT_FACE_COURIER = 4,
  REPORT_FACE_USER_FIRST = 5,
};
enum : uint8_t { REPORT_STYLE_BOLD = 0x01, REPORT_STYLE_ITALIC = 0x02, REPORT_STYLE_UNDERLINE = 0x04 };
// Palette colours of the sides: common black, left dark green, right blue.
constexpr std::array<uint8_t, REPORT_SIDE_COUNT> REPORT_SIDE_COLORS = {0, 9, 4};

constexpr uint32_t MakeFontId(uint8_t face, uint8_t style, uint8_t color, uint8_t points) {
  return face | static_cast<uint32_t>(style) << 8 | static_cast<uint32_t>(color) << 16 |
         static_cast<uint32_t>(points) << 24;
}
// The same font id with another face or size.
constexpr uint32_t WithFace(uint32_t fontId, uint8_t face) { return (fontId & 0xFFFFFF00u) | face; }
constexpr uint32_t WithPoints(uint32_t fontId, uint8_t points) {
  return (fontId & 0x00FFFFFFu) | static_cast<uint32_t>(points) << 24;
}
constexpr uint8_t FontPoints(uint32_t fontId) { return static_cast<uint8_t>(fontId >> 24); }

// One line kind's look: its default face, style bits and size, the size a user font grows
// by, and its paragraph: spacing before and after (in the platform's line units) and both
// left margins (twips).
struct ReportKindStyle {
  uint8_t face;
  uint8_t style;
  uint8_t points;
  uint8_t userPointsOffset;
  uint16_t spaceBefore;
  uint16_t spaceAfter;
  uint16_t leftMargin;
};
extern const std::array<ReportKindStyle, REPORT_KIND_COUNT> REPORT_KIND_STYLES;

// Every paragraph of a report: justification and line spacing 0, this right margin, one
// tab stop; the style ids are the kind plus this offset.
constexpr uint16_t REPORT_RIGHT_MARGIN = 10800;
constexpr int16_t REPORT_TAB_STOP = 5760;
constexpr uint16_t REPORT_STYLE_ID_OFFSET = 2;

// The default font of a line kind on a side.
uint32_t DefaultReportFont(int32_t kind, int32_t side);
// A line kind's font from a user's font of a side (face REPORT_FACE_USER_FIRST + side).
uint32_t UserReportFont(uint32_t userFont, int32_t kind, int32_t side);
// A line kind's paragraph definition and reference.
ODS_PARAGRAPH_DEFINITION_RECORD ReportParagraphDefinition(int32_t kind);
ODS_PARAGRAPH_REFERENCE_RECORD ReportParagraphReference(int32_t kind);

// The names of the set report options joined with " + ", or "None Selected".
void FormatCompareReportOptions(const CompareOptions& options, CKRVString& text);

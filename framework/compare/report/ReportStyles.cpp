// The report's fonts and paragraph styles by line kind, and the report options in words.
#include "compare/report/ReportStyles.h"

#include <string>

#include "compare/options/CompareOptions.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"

//                                 face                 style                                    pt  +pt before after margin
const std::array<ReportKindStyle, REPORT_KIND_COUNT> REPORT_KIND_STYLES = {{
    {REPORT_FACE_HELV, REPORT_STYLE_BOLD, 16, 7, 0, 0, 1440},
    {REPORT_FACE_HELV, REPORT_STYLE_BOLD | REPORT_STYLE_UNDERLINE, 12, 3, 2, 1, 1440},
    {REPORT_FACE_HELV, REPORT_STYLE_BOLD, 12, 3, 2, 0, 1440},
    {REPORT_FACE_HELV, REPORT_STYLE_BOLD, 10, 1, 1, 0, 1440},
    {REPORT_FACE_HELV, REPORT_STYLE_BOLD | REPORT_STYLE_ITALIC, 10, 1, 1, 0, 1800},
    {REPORT_FACE_COURIER, 0, 9, 0, 0, 0, 2160},
    {REPORT_FACE_COURIER, 0, 9, 0, 0, 0, 2160},
    {REPORT_FACE_COURIER, 0, 9, 0, 0, 0, 2160},
    {REPORT_FACE_COURIER, REPORT_STYLE_UNDERLINE, 9, 0, 0, 0, 2160},
}};

// Packs the kind's table row and the side's colour into one font id. Both arguments index arrays
// without a check, so kind must lie in 0 to REPORT_KIND_COUNT - 1 and side in 0 to 2. Kind 0 on
// side 1 has face 1, style 1, colour 9 and 16 points, which gives 0x10090101.
uint32_t DefaultReportFont(int32_t kind, int32_t side) {
  const ReportKindStyle& style = REPORT_KIND_STYLES[kind];
  return MakeFontId(style.face, style.style, REPORT_SIDE_COLORS[side], style.points);
}

// Sizes add in 8 bits, as the font id holds them.
uint32_t UserReportFont(uint32_t userFont, int32_t kind, int32_t side) {
  // Only the face byte changes here; the user's style bits and colour stay, so the line kinds
  // differ in a user font by size alone.
  const uint32_t base = WithFace(userFont, static_cast<uint8_t>(REPORT_FACE_USER_FIRST + side));
  // A 10 point user font becomes 17 points for kind 0 (offset 7) and stays at 10 for the kinds
  // whose offset is 0.
  return WithPoints(base, static_cast<uint8_t>(FontPoints(base) + REPORT_KIND_STYLES[kind].userPointsOffset));
}

ODS_PARAGRAPH_DEFINITION_RECORD ReportParagraphDefinition(int32_t kind) {
  const ReportKindStyle& style = REPORT_KIND_STYLES[kind];
  // The empty braces zero the record, which is what leaves justification and line spacing at 0.
  ODS_PARAGRAPH_DEFINITION_RECORD definition{};
  definition.Header = {RECSIG_PARAGRAPH_DEFINITION, OdsLength(ODS_PARAGRAPH_DEFINITION)};
  // ReportParagraphReference must add the same offset, or its references would name another style:
  // kind 0 is style 2, kind 8 is style 10.
  definition.StyleId = static_cast<uint16_t>(kind + REPORT_STYLE_ID_OFFSET);
  definition.SpaceBefore = style.spaceBefore;
  definition.SpaceAfter = style.spaceAfter;
  definition.LeftMargin = style.leftMargin;
  // With both margins equal, the first line of a paragraph starts where its other lines do.
  definition.FirstLineMargin = style.leftMargin;
  definition.RightMargin = REPORT_RIGHT_MARGIN;
  definition.TabCount = 1;
  definition.Tabs[0] = REPORT_TAB_STOP;
  return definition;
}

ODS_PARAGRAPH_REFERENCE_RECORD ReportParagraphReference(int32_t kind) {
  return {{static_cast<uint8_t>(RECSIG_PARAGRAPH_REFERENCE), static_cast<uint8_t>(OdsLength(ODS_PARAGRAPH_REFERENCE))},
          static_cast<uint16_t>(kind + REPORT_STYLE_ID_OFFSET)};
}

namespace {

struct ReportOptionName {
  uint32_t flag;
  KRVSTATUS textId;
};
// In the order the names are joined.
constexpr ReportOptionName REPORT_OPTION_NAMES[] = {
    {REPORT_ONE_DOCUMENT_PER_ELEMENT, MSG_ONE_DOCUMENT_PER_ELEMENT},
    {REPORT_USER_FONTS, MSG_USER_DEFINED_FONTS},
    {REPORT_SMART_FILTER, MSG_SMART_FILTER},
    {REPORT_HIDE_IDENTICAL, MSG_HIDE_IDENTICAL_OBJECTS},
    {REPORT_HIDE_UNIQUE_NOTES, MSG_HIDE_UNIQUE_NOTES},
    {REPORT_HIDE_IDENTICAL_PROPERTIES, MSG_HIDE_IDENTICAL_PROPERTIES},
    {REPORT_HIDE_PROPERTIES, MSG_HIDE_PROPERTIES},
    {REPORT_CD_RECORD_FILTER, MSG_CD_RECORD_FILTER},
};
constexpr char REPORT_OPTION_SEPARATOR[] = " + ";

}  // namespace

void FormatCompareReportOptions(const CompareOptions& options, CKRVString& text) {
  std::string joined;
  for (const ReportOptionName& name : REPORT_OPTION_NAMES) {
    // Flags without a row in the table are passed over, so REPORT_INTO_CALLER_NOTE alone still
    // gives the text for no selection.
    if (!(options.m_reportOptions & name.flag)) continue;
    CKRVString part;
    LoadMessageString(name.textId, &part);
    if (!joined.empty()) joined += REPORT_OPTION_SEPARATOR;
    joined.append(part.GetText(), part.GetLength());
  }
  if (joined.empty()) {
    LoadMessageString(MSG_NONE_SELECTED, &text);
    return;
  }
  text.Assign(joined.data(), joined.size());
}

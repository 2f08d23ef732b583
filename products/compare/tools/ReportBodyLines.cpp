// Reading a report body: paragraphs and line breaks end lines; a line's side is the colour
// of its first text.
#include "ReportBodyLines.h"

#include <cstring>

#include "compare/report/ReportDocument.h"
#include "compare/report/ReportStyles.h"
#include "rivov/rivov.h"

namespace {

// A text record's font id follows its header; the text follows the font id. The colour
// index is byte 2 of the font id.
constexpr uint32_t TEXT_FONT_OFFSET = 4;
constexpr uint32_t TEXT_FIXED_LENGTH = 8;
constexpr uint32_t FONT_COLOR_SHIFT = 16;

ReportSide SideOfColor(uint8_t color) {
  if (color == REPORT_SIDE_COLORS[REPORT_SIDE_LEFT]) return ReportSide::LEFT;
  if (color == REPORT_SIDE_COLORS[REPORT_SIDE_RIGHT]) return ReportSide::RIGHT;
  return ReportSide::BOTH;
}

struct BodyReader {
  std::vector<ReportBodyLine> lines;
  bool lineHasText = false;

  void NewLine() {
    lines.emplace_back();
    lineHasText = false;
  }

  void AddText(const uint8_t* record, uint32_t length) {
    uint32_t fontId = 0;
    std::memcpy(&fontId, record + TEXT_FONT_OFFSET, sizeof fontId);
    if (lines.empty()) NewLine();
    for (uint32_t at = TEXT_FIXED_LENGTH; at < length; ++at) {
      if (record[at] == '\0') {
        NewLine();
        continue;
      }
      if (!lineHasText) lines.back().side = SideOfColor(static_cast<uint8_t>(fontId >> FONT_COLOR_SHIFT));
      lineHasText = true;
      lines.back().text += static_cast<char>(record[at]);
    }
  }

  static STATUS Take(const uint8_t* record, uint16_t signature, uint32_t length, void* context) {
    auto* reader = static_cast<BodyReader*>(context);
    if (signature == RECSIG_PARAGRAPH) reader->NewLine();
    if (signature == RECSIG_TEXT && length >= TEXT_FIXED_LENGTH) reader->AddText(record, length);
    return NOERROR;
  }
};

}  // namespace

std::vector<ReportBodyLine> ReadReportBody(NOTEHANDLE note) {
  BodyReader reader;
  BLOCKID item{};
  DHANDLE value = NULLHANDLE;
  uint32_t length = 0;
  const uint16_t nameLength = static_cast<uint16_t>(std::strlen(REPORT_ITEM_BODY));
  STATUS status = ItemInfo(note, REPORT_ITEM_BODY, nameLength, &item, nullptr, &value, &length);
  while (status == NOERROR) {
    ItemValueScan(value, 0, length, BodyReader::Take, &reader);
    status = ItemInfoNext(note, item, REPORT_ITEM_BODY, nameLength, &item, nullptr, &value, &length);
  }
  return reader.lines;
}

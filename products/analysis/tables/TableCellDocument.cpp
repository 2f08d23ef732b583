// The table-cell document "CTBC00": place, margins, width, spans, row height, options, the
// border of each side, colours, background image and HTML attributes, from the cell's record
// collection.
#include <vector>

#include "core/items/ItemText.h"
#include "model/QORDNodeClasses.h"
#include "model/RecordKinds.h"
#include "richtext/buffer/RecordFixedPart.h"
#include "rivov/item.h"
#include "tables/TableCollections.h"
#include "tables/TableDocumentFrame.h"
#include "writers/CodeProperties.h"
#include "writers/ColourProperty.h"
#include "writers/KeywordTables.h"
#include "writers/LayoutProperties.h"
#include "writers/LinkProperties.h"
#include "xref/FieldCrossReference.h"

namespace {

constexpr PartDocumentKind kCellDocument{43, "CTBC00", 51};

// Offsets in the decoded structures (the row and column are the collection's); stored
// bodies depend on them. The row height stands
// after the record's header, the only word its structure holds.
enum : uint16_t {
  CELL_LEFT_MARGIN = 4,
  CELL_RIGHT_MARGIN = 6,
  CELL_FRACTIONAL_WIDTH = 8,
  CELL_BORDER_TYPES = 10,  // two bits a side
  CELL_FLAGS = 11,
  CELL_BORDER_WIDTHS = 12,  // four bits a side
  CELL_ROW_SPAN = 14,
  CELL_COLUMN_SPAN = 15,
  CELL_BACKGROUND = 16,
  ROW_HEIGHT = 2,
  REPEAT_MODE = 4,
  COLOURS_FIRST = 2,  // a colour value; the second starts the variable part
};

// Cell flags beside the option bits.
enum : uint8_t {
  CELL_USE_BACKGROUND = 0x1,
  CELL_BORDER_WIDTHS_SET = 0x2,
  CELL_GRADIENT = 0x10,
  CELL_VALIGN_CENTER = 0x20,
  CELL_GRADIENT_LTR = 0x40,
  CELL_VALIGN_BOTTOM = 0x80,
};
// The first colour value's flag that a second colour follows.
enum : uint8_t { COLOUR_HAS_SECOND = 0x10 };

constexpr BitKeyword kCellOptions[] = {{0x1, "USE_BKGCOLOR"}, {0x2, "USE_V42BORDERS"}, {0x4, "INVISIBLEH"},
                                       {0x8, "INVISIBLEV"},   {0x20, "VALIGN_CENTER"}, {0x80, "VALIGN_BOTTOM"}};
constexpr ValueKeyword kRepeats[] = {{1, "REPEAT_ONCE"}, {2, "REPEAT_VERT"}, {3, "REPEAT_HORIZ"},
                                     {4, "REPEAT_BOTH"}, {5, "REPEAT_SIZE"}, {6, "REPEAT_CENTER"}};
constexpr const char* kBorderTypes[] = {"NONE", "SINGLE", "DOUBLE", "UNKNOWN"};

// The sides in the order of the border bits: their type and width items.
struct Side {
  const char* typeItem;
  const char* widthItem;
};
constexpr Side kSides[] = {{"ftbcLeftBorder", "ftbcLeftBorderWidth"},
                           {"ftbcRightBorder", "ftbcRightBorderWidth"},
                           {"ftbcTopBorder", "ftbcTopBorderWidth"},
                           {"ftbcBottomBorder", "ftbcBottomBorderWidth"}};

void WriteCellOptions(NOTEHANDLE note, uint8_t flags) {
  std::vector<CKRVString> options;
  AddBitKeywords(flags, kCellOptions, &options);
  if (flags & CELL_GRADIENT) options.emplace_back(flags & CELL_GRADIENT_LTR ? "GRADIENT_LTR" : "USE_GRADIENT");
  if (!(flags & (CELL_VALIGN_CENTER | CELL_VALIGN_BOTTOM))) options.emplace_back("VALIGN_TOP");
  WriteTextListFromList(note, "ftbcOptions", options);
}

// The type of every side, and its width when the cell sets widths.
void WriteCellBorders(NOTEHANDLE note, const RecordFixedPart& begin) {
  const uint8_t types = begin.Byte(CELL_BORDER_TYPES);
  const uint16_t widths = begin.Word(CELL_BORDER_WIDTHS);
  const bool withWidths = begin.Byte(CELL_FLAGS) & CELL_BORDER_WIDTHS_SET;
  for (unsigned side = 0; side < std::size(kSides); ++side) {
    if (withWidths) ItemSetNumber(note, kSides[side].widthItem, (widths >> (4 * side)) & 0xF);
    WriteTextItem(note, kSides[side].typeItem, CKRVString(kBorderTypes[(types >> (2 * side)) & 0x3]));
  }
}

void WriteTableCellProperties(NOTEHANDLE note, const CQordCollTableCell& cell) {
  const RecordFixedPart begin = cell.Fields(CQordCollTableCell::CELL_BEGIN);
  const uint8_t flags = begin.Byte(CELL_FLAGS);
  if (cell.HasCellBegin()) {
    ItemSetNumber(note, "ftbcRow", cell.GetRow());
    ItemSetNumber(note, "ftbcColumn", cell.GetColumn());
    WriteTwipsLength(note, "ftbcLeftMargin", "ftbcLeftMargin_cm", begin.Word(CELL_LEFT_MARGIN));
    WriteTwipsLength(note, "ftbcRightMargin", "ftbcRightMargin_cm", begin.Word(CELL_RIGHT_MARGIN));
    ItemSetNumber(note, "ftbcFractionalWidth", begin.Word(CELL_FRACTIONAL_WIDTH));
    ItemSetNumber(note, "ftbcRowSpan", begin.Byte(CELL_ROW_SPAN));
    ItemSetNumber(note, "ftbcColumnSpan", begin.Byte(CELL_COLUMN_SPAN));
    if (flags & CELL_USE_BACKGROUND) ItemSetNumber(note, "ftbcColor1", begin.Word(CELL_BACKGROUND));
    WriteTwipsLength(note, "ftbcRowHeight", "ftbcRowHeight_cm",
                     cell.Fields(CQordCollTableCell::ROW_HEIGHT).Word(ROW_HEIGHT));
  }
  WriteCellOptions(note, flags);
  WriteCellBorders(note, begin);
}

void WriteTableCellColours(NOTEHANDLE note, const CQordCollTableCell& cell) {
  if (!cell.Seen(CQordCollTableCell::COLOURS)) return;
  const auto colours = cell.Structure(CQordCollTableCell::COLOURS);
  WriteColourProperty(note, "ftbcColorRGB1", colours.subspan(COLOURS_FIRST));
  if (colours[COLOURS_FIRST] & COLOUR_HAS_SECOND)
    WriteColourProperty(note, "ftbcColorRGB2", cell.Variable(CQordCollTableCell::COLOURS));
}

// The repeat mode (both ways without a repeat record, absent for an unknown one) and what
// the image refers to.
void WriteCellImage(CQORDTableCell* node, NOTEHANDLE note, const CQordCollTableCell& cell, FieldCrossReference* xref) {
  if (!cell.Seen(CQordCollTableCell::IMAGE)) return;
  const char* repeat = "REPEAT_BOTH";
  if (cell.Seen(CQordCollTableCell::IMAGE_REPEAT))
    repeat = ValueKeywordOf(cell.Fields(CQordCollTableCell::IMAGE_REPEAT).Byte(REPEAT_MODE), kRepeats, nullptr);
  if (repeat) WriteTextItem(note, "ftbcBackgroundRepeat", CKRVString(repeat));
  const std::vector<uint8_t> bytes = cell.RecordBytes(CQordCollTableCell::IMAGE);
  const CKRVCDRecord reference(CD_KIND_RESOURCE_LINK, bytes.data(), static_cast<uint16_t>(bytes.size()));
  WriteImageResourceReference(node, note, "ftbcImage", reference, xref);
}

}  // namespace

KRVSTATUS CQORDTableCell::WriteDocument(const CQordCollTableCell& cell, int32_t number) {
  FieldCrossReference xref;
  NOTEHANDLE note = NULLHANDLE;
  if (KRVSTATUS status = CreateTableDocument(this, kCellDocument, number, cell.FormatName(number), &note))
    return status;
  WriteTableCellProperties(note, cell);
  WriteTableCellColours(note, cell);
  WriteCellImage(this, note, cell, &xref);
  if (cell.Seen(CQordCollTableCell::ID_NAME))
    WriteHtmlAttributes(cell.RecordBytes(CQordCollTableCell::ID_NAME), note, nullptr);
  WriteFieldCrossReference(xref, note);
  return SaveTableDocument(this, note);
}

// The table document "CTAB00": rows, columns, viewer type, style and its colours, margins,
// spacing and options, HTML attributes, border, timer, transition, labels and label font,
// from the table's record collection; then its cells' documents.
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "core/items/ItemText.h"
#include "core/items/LittleEndianWords.h"
#include "core/messages/MessageText.h"
#include "items/NameListItem.h"
#include "model/QORDNodeClasses.h"
#include "model/QordMessageIds.h"
#include "richtext/buffer/RecordFixedPart.h"
#include "richtext/records/CDTextBearingRecords.h"
#include "rivov/item.h"
#include "tables/TableCollections.h"
#include "tables/TableDocumentFrame.h"
#include "writers/BorderProperties.h"
#include "writers/CodeProperties.h"
#include "writers/ColourProperty.h"
#include "writers/FontProperties.h"
#include "writers/KeywordTables.h"
#include "writers/LayoutProperties.h"

namespace {

constexpr PartDocumentKind kTableDocument{42, "CTAB00", 19};

// Offsets in the decoded structures; stored bodies depend on them.
enum : uint16_t {
  // The five lengths are consecutive words at 2, 4, 6, 8 and 10, which is why the flags come at
  // 12. WriteTableLayoutProperties steps through them by index.
  BEGIN_LEFT_MARGIN = 2,  // then horizontal, vertical, version-4 horizontal and vertical spacing
  BEGIN_FLAGS = 12,
  PRE_FLAGS = 4,
  PRE_ROWS = 8,
  PRE_COLUMNS = 9,
  PRE_VIEWER_TYPE = 18,
  PRE_MIN_ROW_HEIGHT = 20,
  PRE_STYLE_COLOUR_1 = 24,  // red, green, blue
  PRE_STYLE_COLOUR_2 = 28,
  PRE_INNER_BORDER = 32,  // a colour value
  TIMER_INTERVAL = 2,
  TRANSITION_TYPE = 4,
  EXTENSION_EQUAL_TABS = 12,
  EXTENSION_INDENT = 14,
  EXTENSION_FONT_LENGTH = 40,
  EXTENSION_FONT_COLOUR = 8,  // in the variable part, after the font id
};

// Table flags: the style bits (all of them make a solid style), the bits left as options of
// a solid style, and alignment and width.
enum : uint32_t {
  // The union of the bits in kStyles. 0x1000 lies between them but is left out, since it means
  // centred alignment.
  TABLE_STYLE_BITS = 0x6F80,
  // The 16-bit complement of TABLE_STYLE_BITS: 0xFFFF - 0x6F80 = 0x907F. A new style bit has to
  // change both constants and kStyles.
  TABLE_SOLID_KEEPS = 0x907F,
  TABLE_SIZE_WINDOW = 0x1,
  TABLE_ALIGNED_RIGHT = 0x20,
  TABLE_ALIGNED_CENTER = 0x1000,
};
// Pre-table flags: width, inner border colour.
enum : uint32_t { PRE_SIZED = 0x1, PRE_SIZE_WINDOW = 0x40, PRE_INNER_BORDER_COLOUR = 0x20 };
// Label flags beside the row's.
enum : uint16_t { TABLE_LABEL_TAB = 0x2 };

constexpr ValueKeyword kViewerTypes[] = {{1, "ONCLICK"},     {2, "ONLOADTIMER"}, {3, "ONLOADCYCLEONCE"}, {4, "TABS"},
                                         {5, "FIELDDRIVEN"}, {6, "CYCLEONCE"},   {8, "CAPTIONS"}};
constexpr BitKeyword kStyles[] = {
    {0x80, "LEFTTOP"},          {0x100, "TOP"},       {0x200, "LEFT"},  {0x400, "ALTERNATINGCOLS"},
    {0x800, "ALTERNATINGROWS"}, {0x2000, "RIGHTTOP"}, {0x4000, "RIGHT"}};
// Bits 0x1, 0x20 and 0x1000 are missing on purpose: width and alignment are choices among several
// words, which WriteTableOptions adds itself.
constexpr BitKeyword kTableOptions[] = {{0x2, "V4_BORDERS"},     {0x4, "3D_BORDER_EMBOSS"}, {0x8, "3D_BORDER_EXTRUDE"},
                                        {0x10, "BIDI_RTLTABLE"}, {0x40, "COLLAPSIBLE"},     {0x8000, "TEXTFLOWS"}};
// The width bits 0x1 and 0x40 are left to WidthOf, and 0x100 to 0x400 to kDisplayPlaces, which
// feeds an item of its own.
constexpr BitKeyword kPreTableOptions[] = {
    {0x2, "NOWRAP"}, {0x10, "V4SPACING"}, {0x20, "USEBORDERCOLOR"}, {0x80, "SHOWTABS"}};
constexpr BitKeyword kDisplayPlaces[] = {{0x100, "Left"}, {0x200, "Bottom"}, {0x400, "Right"}};
constexpr ValueKeyword kTransitions[] = {{1, "LEFTTORIGHT"}, {2, "ROLLING"}, {3, "TOPTOBOTTOM"}, {4, "WIPE"},
                                         {5, "INCREMENT"},   {6, "EXPLODE"}, {7, "DISSOLVE"}};

// The spacing lengths of the begin record, in its order from the left margin on.
constexpr const char* kSpacingItems[][2] = {{"ftabLeftMargin", "ftabLeftMargin_cm"},
                                            {"ftabHorizInterCellSpace", "ftabHorizInterCellSpace_cm"},
                                            {"ftabVertInterCellSpace", "ftabVertInterCellSpace_cm"},
                                            {"ftabV4HorizInterCellSpace", "ftabV4HorizInterCellSpace_cm"},
                                            {"ftabV4VertInterCellSpace", "ftabV4VertInterCellSpace_cm"}};

void WriteWord(NOTEHANDLE note, const char* item, const char* word) { WriteTextItem(note, item, CKRVString(word)); }

// A colour stored as red, green and blue alone.
void WriteRgbColour(NOTEHANDLE note, const char* item, const RecordFixedPart& part, uint16_t offset) {
  // WriteColourProperty expects a full colour value, so the three stored bytes are set behind two
  // zero flag bytes: 10, 20, 30 becomes 0, 0, 10, 20, 30, 0.
  const uint8_t value[COLOUR_VALUE_BYTES] = {0, 0, part.Byte(offset), part.Byte(offset + 1), part.Byte(offset + 2), 0};
  WriteColourProperty(note, item, value);
}

const char* StyleOf(uint32_t flags) {
  // The full set has to be tested first, because a solid table also has every single style's bit.
  // So 0x6F80 gives "SOLID", 0x80 alone "LEFTTOP" and 0 "NONE".
  if ((flags & TABLE_STYLE_BITS) == TABLE_STYLE_BITS) return "SOLID";
  return FirstBitKeyword(flags, kStyles, "NONE");
}

void WriteTableStyleProperties(NOTEHANDLE note, const CQordCollTable& table) {
  // The items below mix both records: counts, viewer type and colours come from the pre-table
  // begin, the style bits that decide on the colours from the begin record. With either one
  // absent, none of them is written.
  if (!table.Seen(CQordCollTable::PRE_TABLE_BEGIN) || !table.Seen(CQordCollTable::TABLE_BEGIN)) return;
  const RecordFixedPart pre = table.Fields(CQordCollTable::PRE_TABLE_BEGIN);
  const uint32_t flags = table.Fields(CQordCollTable::TABLE_BEGIN).Word(BEGIN_FLAGS);
  const uint32_t preFlags = pre.Dword(PRE_FLAGS);
  ItemSetNumber(note, "ftabRows", pre.Byte(PRE_ROWS));
  ItemSetNumber(note, "ftabColumns", pre.Byte(PRE_COLUMNS));
  WriteWord(note, "ftabViewerType", ValueKeywordOf(pre.Byte(PRE_VIEWER_TYPE), kViewerTypes, "NORMAL"));
  WriteTwipsLength(note, "ftabMinRowHeight", "ftabMinRowHeight_cm", pre.Word(PRE_MIN_ROW_HEIGHT));
  // A solid style has one colour and the other styles two: flags 0x6F80 write the first alone,
  // 0x80 writes both, and 0 writes neither.
  if (flags & TABLE_STYLE_BITS) {
    WriteRgbColour(note, "ftabStyleColor1", pre, PRE_STYLE_COLOUR_1);
    if ((flags & TABLE_STYLE_BITS) != TABLE_STYLE_BITS)
      WriteRgbColour(note, "ftabStyleColor2", pre, PRE_STYLE_COLOUR_2);
  }
  // Unlike the style colours, this one is stored as a complete colour value, so it is passed on
  // from its offset without WriteRgbColour.
  if (preFlags & PRE_INNER_BORDER_COLOUR)
    WriteColourProperty(note, "ftabStyleInnerBorderColor",
                        table.Structure(CQordCollTable::PRE_TABLE_BEGIN).subspan(PRE_INNER_BORDER));
  WriteWord(note, "ftabDispOptions", FirstBitKeyword(preFlags, kDisplayPlaces, "Top"));
}

// The width keyword: from the pre-table flags when the table has one, else the table flags.
const char* WidthOf(const CQordCollTable& table, uint32_t flags) {
  if (!table.Seen(CQordCollTable::PRE_TABLE_BEGIN)) return flags & TABLE_SIZE_WINDOW ? "SIZEWINDOW" : "FIXED";
  const uint32_t preFlags = table.Fields(CQordCollTable::PRE_TABLE_BEGIN).Dword(PRE_FLAGS);
  // The sized bit decides first, and the window bit counts only beside it: 0x1 gives "SIZEMARGIN",
  // 0x41 "SIZEWINDOW", and 0x40 alone still "FIXED".
  if (!(preFlags & PRE_SIZED)) return "FIXED";
  return preFlags & PRE_SIZE_WINDOW ? "SIZEWINDOW" : "SIZEMARGIN";
}

// Alignment and width each add exactly one word whatever the flags are, so the list is never
// empty.
void WriteTableOptions(NOTEHANDLE note, const CQordCollTable& table, uint32_t flags) {
  std::vector<CKRVString> options;
  AddBitKeywords(flags, kTableOptions, &options);
  // Right is tested before centre, so a table with both bits set counts as right-aligned.
  options.emplace_back(flags & TABLE_ALIGNED_RIGHT    ? "ALIGNED_RIGHT"
                       : flags & TABLE_ALIGNED_CENTER ? "ALIGNED_CENTER"
                                                      : "ALIGNED_LEFT");
  if (table.Seen(CQordCollTable::PRE_TABLE_BEGIN))
    AddBitKeywords(table.Fields(CQordCollTable::PRE_TABLE_BEGIN).Dword(PRE_FLAGS), kPreTableOptions, &options);
  options.emplace_back(WidthOf(table, flags));
  if (table.Seen(CQordCollTable::EXTENSION) && table.Fields(CQordCollTable::EXTENSION).Word(EXTENSION_EQUAL_TABS))
    options.emplace_back("EQUALTABSIZE");
  WriteTextListFromList(note, "ftabOptions", options);
}

// Margins, spacing and style of a table that began; its options always, from no flags when it
// did not begin.
void WriteTableLayoutProperties(NOTEHANDLE note, const CQordCollTable& table) {
  // Zero flags stand for a table without a readable begin record. Its options then say
  // "ALIGNED_LEFT", and "FIXED" too if there is no pre-table begin.
  uint32_t flags = 0;
  if (table.Seen(CQordCollTable::TABLE_BEGIN)) {
    const RecordFixedPart begin = table.Fields(CQordCollTable::TABLE_BEGIN);
    // The item names and the stored words must keep the same order: index 3 reads the word at 2 +
    // 2 * 3 = 8, the version-4 horizontal spacing.
    for (uint16_t index = 0; index < std::size(kSpacingItems); ++index)
      WriteTwipsLength(note, kSpacingItems[index][0], kSpacingItems[index][1],
                       begin.Word(static_cast<uint16_t>(BEGIN_LEFT_MARGIN + 2 * index)));
    flags = begin.Word(BEGIN_FLAGS);
    const char* style = StyleOf(flags);
    WriteWord(note, "ftabStyle", style);
    // This has to follow StyleOf, which needs the bits cleared here. The mask leaves the
    // alignment, width and kTableOptions bits as they were.
    if (std::strcmp(style, "SOLID") == 0) flags &= TABLE_SOLID_KEEPS;
  }
  WriteTableOptions(note, table, flags);
}

void WriteTableTimer(NOTEHANDLE note, const CQordCollTable& table) {
  if (table.Seen(CQordCollTable::TIMER))
    ItemSetNumber(note, "ftabTimerInterval", table.Fields(CQordCollTable::TIMER).Dword(TIMER_INTERVAL));
}

void WriteTableTransition(NOTEHANDLE note, const CQordCollTable& table) {
  if (!table.Seen(CQordCollTable::TRANSITION)) return;
  const uint16_t type = table.Fields(CQordCollTable::TRANSITION).Word(TRANSITION_TYPE);
  // A type outside the table, such as 0 or 8, writes no item at all, whereas an unknown viewer
  // type falls back to "NORMAL".
  if (const char* name = ValueKeywordOf(type, kTransitions, nullptr)) WriteWord(note, "ftabTransitionType", name);
}

// The label's text, up to its NUL or the end of its field.
CKRVString LabelText(const std::vector<uint8_t>& entry) {
  const auto* text = reinterpret_cast<const char*>(entry.data() + TABLE_LABEL_TEXT);
  // The length is bounded because a text that fills its field has no NUL, and an unbounded scan
  // would run on into the label's flags.
  return CKRVString(text, strnlen(text, TABLE_LABEL_TEXT_SIZE));
}

void WriteTableLabels(NOTEHANDLE note, const CQordCollTable& table) {
  if (table.GetLabels().empty()) return;
  std::vector<CKRVString> tabs, rows;
  for (const std::vector<uint8_t>& entry : table.GetLabels()) {
    const uint16_t flags = ReadLittleWord(entry.data() + TABLE_LABEL_FLAGS);
    // A label with both flags counts as a tab label, and one with neither is dropped.
    if (flags & TABLE_LABEL_TAB) {
      tabs.push_back(LabelText(entry));
    } else if (flags & TABLE_LABEL_ROW) {
      rows.push_back(LabelText(entry));
    }
  }
  WriteNameListItem(note, "ftabTabLabels", tabs);
  WriteNameListItem(note, "ftabRowLabels", rows);
}

// The indent and the labels' font and its colour, from the extension record.
void WriteTableExtension(NOTEHANDLE note, const CQordCollTable& table, const CKRVFontList& fonts) {
  if (!table.Seen(CQordCollTable::EXTENSION)) return;
  const RecordFixedPart extension = table.Fields(CQordCollTable::EXTENSION);
  // The indent does not depend on the font, so it is written before the checks that may end the
  // method.
  ItemSetNumber(note, "ftabIndent", extension.Word(EXTENSION_INDENT));
  const uint16_t fontLength = extension.Word(EXTENSION_FONT_LENGTH);
  const std::span<const uint8_t> font = table.Variable(CQordCollTable::EXTENSION);
  // The font id is read as four bytes, so both a stated font length and that many kept bytes are
  // needed.
  if (fontLength == 0 || font.size() < sizeof(uint32_t)) return;
  WriteFontProperties(note, "ftabLabelFont", ReadLittleDword(font.data()), fonts);
  // The stated length and the bytes really kept must both reach past offset 8. A font length of
  // exactly 8 therefore writes the font without a colour.
  if (fontLength > EXTENSION_FONT_COLOUR && font.size() > EXTENSION_FONT_COLOUR)
    WriteColourProperty(note, "ftabLabelFontColorRGB", font.subspan(EXTENSION_FONT_COLOUR));
}

void WriteTableItems(NOTEHANDLE note, const CQordCollTable& table, const CKRVFontList& fonts) {
  WriteTableStyleProperties(note, table);
  WriteTableLayoutProperties(note, table);
  if (table.Seen(CQordCollTable::ID_NAME))
    WriteHtmlAttributes(table.RecordBytes(CQordCollTable::ID_NAME), note, nullptr);
  // A table without a border record still gets its border items, read from a zeroed record. The
  // vector needs a name because the span only views its bytes and must not outlive them.
  const std::vector<uint8_t> noBorder(BORDER_RECORD_BYTES, 0);
  WriteBorderProperties(note, table.Seen(CQordCollTable::BORDER) ? table.Structure(CQordCollTable::BORDER)
                                                                 : std::span<const uint8_t>(noBorder));
  WriteTableTimer(note, table);
  WriteTableTransition(note, table);
  WriteTableLabels(note, table);
  WriteTableExtension(note, table, fonts);
}

}  // namespace

// The table's own document is created, filled and saved before any cell is written, and a failure
// to create or save it returns at once, leaving the cells unwritten. The collection is not const
// because writing the cells extends their names.
KRVSTATUS CQORDTable::WriteDocument(CQordCollTable& table, int32_t number, const CKRVFontList& fonts) {
  NOTEHANDLE note = NULLHANDLE;
  if (KRVSTATUS status = CreateTableDocument(this, kTableDocument, number, table.FormatName(number), &note))
    return status;
  WriteTableItems(note, table, fonts);
  if (KRVSTATUS status = SaveTableDocument(this, note)) return status;
  return WriteCellDocuments(table);
}

KRVSTATUS CQORDTable::WriteCellDocuments(CQordCollTable& table) {
  // Returning here keeps a table without cells from getting an empty group node.
  if (table.GetCells().empty()) return 0;
  CKRVString heading;
  LoadMessageString(MSG_QORD_TABLE_CELLS, &heading);
  CQORDNode* group = nullptr;
  if (KRVSTATUS status = GetGroupNode(heading.GetText(), &group)) return status;
  KRVSTATUS first = 0;
  int32_t number = 0;
  for (const std::unique_ptr<CQordCollTableCell>& cell : table.GetCells()) {
    char place[16];
    // A cell at row 2, column 3 gets " 2, 3". Both values are single bytes, so the longest text, "
    // 255, 255", takes 10 bytes with its NUL and fits the buffer.
    std::snprintf(place, sizeof place, " %d, %d", cell->GetRow(), cell->GetColumn());
    // The place must be appended before WriteDocument, which asks the cell for its finished name.
    cell->AppendToName(CKRVString(place));
    // The group takes ownership of the new node; the cast relies on AddChild handing back that
    // same node.
    auto* node = static_cast<CQORDTableCell*>(group->AddChild(std::make_unique<CQORDTableCell>(GetContext())));
    // Cells are numbered from 1 in the order they were read, not by row and column, and a cell
    // that fails still uses up its number.
    const KRVSTATUS status = node->WriteDocument(*cell, ++number);
    // A failed cell does not stop the loop: the remaining cells are still written, and the caller
    // gets the first failure.
    if (first == 0) first = status;
  }
  return first;
}

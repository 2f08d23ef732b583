// The table and layout records' lines, and the table begin's and cell's comparisons that
// let margins and widths alone differ.
#include "compare/records/TableLayoutRecordNodes.h"

#include <cstdio>

#include "compare/records/RecordFieldLines.h"
#include "core/messages/MessageText.h"
#include "richtext/records/LayoutRegionLayout.h"
#include "rivov/ods.h"

namespace {

// Texts of this family's labels, registered by this library (from 79200; nothing stored
// depends on them).
enum : KRVSTATUS {
  // Numbered by position from 79200, so a label inserted in the middle moves the later ones. The
  // field and flag tables below refer to them by name.
  MSG_LEFT_MARGIN_TWIPS = 79200, MSG_HORIZONTAL_SPACING, MSG_VERTICAL_SPACING, MSG_V4_HORIZONTAL_SPACING,
  MSG_V4_VERTICAL_SPACING, MSG_FIT_TO_WINDOW, MSG_CREATED_V4, MSG_BORDER_EMBOSS, MSG_BORDER_EXTRUDE,
  MSG_TABLE_RTL, MSG_RIGHT_ALIGNED, MSG_COLLAPSIBLE, MSG_COLOR_SOLID, MSG_COLOR_LEFT_TOP, MSG_COLOR_TOP,
  MSG_COLOR_LEFT, MSG_COLOR_ALTERNATING_COLUMNS, MSG_COLOR_ALTERNATING_ROWS, MSG_COLOR_RIGHT_TOP, MSG_COLOR_RIGHT,
  MSG_CENTER_ALIGNED, MSG_TEXT_FLOWS,
  MSG_ROW, MSG_COLUMN, MSG_CELL_LEFT_MARGIN, MSG_CELL_RIGHT_MARGIN, MSG_FRACTIONAL_WIDTH, MSG_CELL_BACKGROUND,
  MSG_CELL_R45, MSG_CELL_HORIZONTAL_GROUP, MSG_CELL_VERTICAL_GROUP, MSG_BORDER_V42, MSG_BORDER, MSG_BORDER_VALUE,
  MSG_ROW_SPAN, MSG_COLUMN_SPAN, MSG_BACKGROUND_COLOR,
  MSG_LEFT, MSG_WIDTH, MSG_HEIGHT, MSG_SHOW_BORDER, MSG_SHOW_GRID, MSG_SNAP_TO_GRID, MSG_3D_STYLE,
  MSG_LAYOUT_RTL, MSG_DONT_WRAP, MSG_GRID_SIZE,
  MSG_TRANSPARENT_BACKGROUND, MSG_CENTER, MSG_RIGHT_JUSTIFY, MSG_CENTER_VERTICALLY, MSG_LTR_READING,
  MSG_RTL_READING,
  MSG_SINGLE_LINE_BORDER, MSG_VERTICAL_SCROLLING, MSG_MULTIPLE_SELECTIONS, MSG_PREVENT_EDITING, MSG_NO_BORDER,
  MSG_FIELD_AS_IMAGE, MSG_FIELD_TYPE, MSG_TEXT_BOX, MSG_CHECK_BOX, MSG_RADIO_BUTTON, MSG_LIST_BOX, MSG_COMBO_BOX,
  MSG_FIELD_TYPE_UNRECOGNIZED, MSG_ALSO_BUTTON, MSG_TEXT,
};
// Two entries are formats, not plain labels. MSG_BORDER_VALUE takes the four numbers that
// AddBorderLine passes, in the order left, top, right, bottom, and MSG_FIELD_TYPE_UNRECOGNIZED
// takes the unknown type number. A changed wording must keep their placeholders and the order.
const MessageTableEntry kTableLayoutMessages[] = {
    {MSG_LEFT_MARGIN_TWIPS, "Left margin (TWIPS)"},
    {MSG_HORIZONTAL_SPACING, "Horizontal spacing"},
    {MSG_VERTICAL_SPACING, "Vertical spacing"},
    {MSG_V4_HORIZONTAL_SPACING, "V4 horizontal spacing"},
    {MSG_V4_VERTICAL_SPACING, "V4 vertical spacing"},
    {MSG_FIT_TO_WINDOW, "Fit table width to window"},
    {MSG_CREATED_V4, "Table created with Rivov 4.x or above"},
    {MSG_BORDER_EMBOSS, "Border style: Emboss"},
    {MSG_BORDER_EXTRUDE, "Border style: Extrude"},
    {MSG_TABLE_RTL, "Right to left reading"},
    {MSG_RIGHT_ALIGNED, "Right-aligned"},
    {MSG_COLLAPSIBLE, "Collapsible"},
    {MSG_COLOR_SOLID, "Color: Solid"},
    {MSG_COLOR_LEFT_TOP, "Color: Left top"},
    {MSG_COLOR_TOP, "Color: Top"},
    {MSG_COLOR_LEFT, "Color: Left"},
    {MSG_COLOR_ALTERNATING_COLUMNS, "Color: Alternating columns"},
    {MSG_COLOR_ALTERNATING_ROWS, "Color: Alternating rows"},
    {MSG_COLOR_RIGHT_TOP, "Color: Right top"},
    {MSG_COLOR_RIGHT, "Color: Right"},
    {MSG_CENTER_ALIGNED, "Center-aligned"},
    {MSG_TEXT_FLOWS, "Text flows"},
    {MSG_ROW, "Row"},
    {MSG_COLUMN, "Column"},
    {MSG_CELL_LEFT_MARGIN, "Left Margin"},
    {MSG_CELL_RIGHT_MARGIN, "Right Margin"},
    {MSG_FRACTIONAL_WIDTH, "Fractional Width"},
    {MSG_CELL_BACKGROUND, "Background color specified"},
    {MSG_CELL_R45, "Created with Rivov R4.5 or later"},
    {MSG_CELL_HORIZONTAL_GROUP, "In a horizontal cell group"},
    {MSG_CELL_VERTICAL_GROUP, "In a vertical cell group"},
    {MSG_BORDER_V42, "Border (V42)"},
    {MSG_BORDER, "Border"},
    {MSG_BORDER_VALUE, "Left=%u, Top=%u, Right=%u, Bottom=%u"},
    {MSG_ROW_SPAN, "Row Span"},
    {MSG_COLUMN_SPAN, "Column Span"},
    {MSG_BACKGROUND_COLOR, "Background Color"},
    {MSG_LEFT, "Left"},
    {MSG_WIDTH, "Width"},
    {MSG_HEIGHT, "Height"},
    {MSG_SHOW_BORDER, "Show border"},
    {MSG_SHOW_GRID, "Show grid"},
    {MSG_SNAP_TO_GRID, "Snap to grid"},
    {MSG_3D_STYLE, "3D style"},
    {MSG_LAYOUT_RTL, "RTL reading"},
    {MSG_DONT_WRAP, "Don't wrap"},
    {MSG_GRID_SIZE, "Grid size"},
    {MSG_TRANSPARENT_BACKGROUND, "Display with transparent background"},
    {MSG_CENTER, "Center"},
    {MSG_RIGHT_JUSTIFY, "Right-justify"},
    {MSG_CENTER_VERTICALLY, "Center vertically"},
    {MSG_LTR_READING, "LTR reading"},
    {MSG_RTL_READING, "RTL reading"},
    {MSG_SINGLE_LINE_BORDER, "Draw single-line border"},
    {MSG_VERTICAL_SCROLLING, "Allow vertical scrolling"},
    {MSG_MULTIPLE_SELECTIONS, "Allow multiple selections"},
    {MSG_PREVENT_EDITING, "Prevent editing"},
    {MSG_NO_BORDER, "Do not draw a border"},
    {MSG_FIELD_AS_IMAGE, "Display field as image"},
    {MSG_FIELD_TYPE, "Field type"},
    {MSG_TEXT_BOX, "Text box"},
    {MSG_CHECK_BOX, "Check box"},
    {MSG_RADIO_BUTTON, "Radio button"},
    {MSG_LIST_BOX, "List box"},
    {MSG_COMBO_BOX, "Combo box"},
    {MSG_FIELD_TYPE_UNRECOGNIZED, "Unrecognized %d"},
    {MSG_ALSO_BUTTON, "Also used as button"},
    {MSG_TEXT, "Text"},
    {0, nullptr}};
const CKRVMessageTableRegistrar g_tableLayoutEnglish(kTableLayoutMessages, MESSAGE_LANGUAGE_ENGLISH);
// Registers the English texts for Japanese as well, so a node's labels are the same in both
// languages.
const CKRVMessageTableRegistrar g_tableLayoutJapanese(kTableLayoutMessages, MESSAGE_LANGUAGE_JAPANESE);

// Table begin (structure 176). The colour style without any of its bits is "Color: Solid";
// it is listed through a bit above the 16 stored ones, set when the style is solid.
enum : uint32_t { TABLE_COLOR_STYLE_BITS = 0x6F80, TABLE_COLOR_SOLID = 0x10000 };
// The flag word follows the five words of kTableBeginFields, which fill bytes 2 to 11.
enum : uint16_t { TABLE_BEGIN_FLAGS = 12 };
// The entries with a colour text, apart from Solid, add up to TABLE_COLOR_STYLE_BITS: 0x0080 to
// 0x0800 make 0x0F80, and 0x2000 with 0x4000 brings it to 0x6F80. 0x1000 lies between them but is
// an alignment, so it is not in the mask. A new colour bit has to be added in both places, or its
// tables would be listed as solid too.
const NodeFlagEntry kTableBeginFlags[] = {
    {1, 0x0001, MSG_FIT_TO_WINDOW},       {1, 0x0002, MSG_CREATED_V4},
    {1, 0x0004, MSG_BORDER_EMBOSS},       {1, 0x0008, MSG_BORDER_EXTRUDE},
    {1, 0x0010, MSG_TABLE_RTL},           {1, 0x0020, MSG_RIGHT_ALIGNED},
    {1, 0x0040, MSG_COLLAPSIBLE},         {1, TABLE_COLOR_SOLID, MSG_COLOR_SOLID},
    {1, 0x0080, MSG_COLOR_LEFT_TOP},      {1, 0x0100, MSG_COLOR_TOP},
    {1, 0x0200, MSG_COLOR_LEFT},          {1, 0x0400, MSG_COLOR_ALTERNATING_COLUMNS},
    {1, 0x0800, MSG_COLOR_ALTERNATING_ROWS}, {1, 0x2000, MSG_COLOR_RIGHT_TOP},
    {1, 0x4000, MSG_COLOR_RIGHT},         {1, 0x1000, MSG_CENTER_ALIGNED},
    {1, 0x8000, MSG_TEXT_FLOWS},          {0, 0, 0}};
// The flag word is left out here, because AddTableBeginLines has to adjust it before it is
// printed.
const RecordField kTableBeginFields[] = {
    {MSG_LEFT_MARGIN_TWIPS, FieldFormat::Word, 2},
    {MSG_HORIZONTAL_SPACING, FieldFormat::Word, 4},
    {MSG_VERTICAL_SPACING, FieldFormat::Word, 6},
    {MSG_V4_HORIZONTAL_SPACING, FieldFormat::Word, 8},
    {MSG_V4_VERTICAL_SPACING, FieldFormat::Word, 10},
};

// Table cell (structure 177): the border line reads the V42 word or the border byte.
enum : uint16_t {
  // The two border forms are stored side by side: a byte at 10 and a word at 12 and 13, with the
  // flag byte between them at 11. The spans follow at 14 and 15 and the colour at 16.
  CELL_BORDER = 10, CELL_FLAGS = 11, CELL_BORDER_V42 = 12,
  CELL_FLAG_BACKGROUND = 0x01, CELL_FLAG_V42_BORDER = 0x02,
};
// The first two bits do more than give a text: 0x01 decides whether the background colour is
// printed, and 0x02 which of the border fields is read. They are the same bits as
// CELL_FLAG_BACKGROUND and CELL_FLAG_V42_BORDER.
const NodeFlagEntry kCellFlags[] = {{1, 0x01, MSG_CELL_BACKGROUND}, {1, 0x02, MSG_CELL_R45},
                                   {1, 0x04, MSG_CELL_HORIZONTAL_GROUP}, {1, 0x08, MSG_CELL_VERTICAL_GROUP},
                                   {0, 0, 0}};
// Byte 10, the border, is skipped on purpose of the layout: how it is shown depends on the flags,
// so AddTableCellLines prints it after this table.
const RecordField kCellHead[] = {
    {MSG_ROW, FieldFormat::Byte, 2},
    {MSG_COLUMN, FieldFormat::Byte, 3},
    {MSG_CELL_LEFT_MARGIN, FieldFormat::Word, 4},
    {MSG_CELL_RIGHT_MARGIN, FieldFormat::Word, 6},
    {MSG_FRACTIONAL_WIDTH, FieldFormat::Word, 8},
    {MSG_RECORD_FLAGS, FieldFormat::Flags8, CELL_FLAGS, 0, kCellFlags},
};
// A table of its own so that the border line can come between the flags and the spans.
const RecordField kCellSpans[] = {{MSG_ROW_SPAN, FieldFormat::Byte, 14}, {MSG_COLUMN_SPAN, FieldFormat::Byte, 15}};
const RecordField kCellBackground[] = {{MSG_BACKGROUND_COLOR, FieldFormat::Color, 16}};

const RecordField kTableEndFields[] = {{MSG_RECORD_SPARE, FieldFormat::Dword, 2}};

// Layout region records.
const NodeFlagEntry kLayoutFlags[] = {
    {1, LAYOUT_SHOW_BORDER, MSG_SHOW_BORDER}, {1, LAYOUT_SHOW_GRID, MSG_SHOW_GRID}, {1, LAYOUT_SNAP_TO_GRID, MSG_SNAP_TO_GRID},
    {1, LAYOUT_3D, MSG_3D_STYLE},             {1, LAYOUT_RTL, MSG_LAYOUT_RTL},     {1, LAYOUT_NO_WRAP, MSG_DONT_WRAP},
    {0, 0, 0}};
// Shared by the text and field elements. These bits all lie in the top byte, so they can stand
// beside the field's own bits 0x01 to 0x20. The macro has no closing entry; an array using it must
// add one.
#define LAYOUT_TEXT_FLAG_ENTRIES                                                                       \
  {1, 0x10000000, MSG_TRANSPARENT_BACKGROUND}, {1, 0x20000000, MSG_CENTER}, {1, 0x40000000, MSG_RIGHT_JUSTIFY}, \
      {1, 0x80000000, MSG_CENTER_VERTICALLY}, {1, 0x01000000, MSG_LTR_READING}, {1, 0x02000000, MSG_RTL_READING}
const NodeFlagEntry kLayoutTextFlags[] = {LAYOUT_TEXT_FLAG_ENTRIES, {0, 0, 0}};
// Own and shared bits combine freely: 0x20000021 lists a single-line border, display as image and
// centring.
const NodeFlagEntry kLayoutFieldFlags[] = {
    {1, 0x01, MSG_SINGLE_LINE_BORDER}, {1, 0x02, MSG_VERTICAL_SCROLLING}, {1, 0x04, MSG_MULTIPLE_SELECTIONS},
    {1, 0x08, MSG_PREVENT_EDITING},    {1, 0x10, MSG_NO_BORDER},          {1, 0x20, MSG_FIELD_AS_IMAGE},
    LAYOUT_TEXT_FLAG_ENTRIES,          {0, 0, 0}};
#undef LAYOUT_TEXT_FLAG_ENTRIES
// A type outside 0 to 4 is printed through the fallback text named in kLayoutFieldFields, so 7
// gives "Unrecognized 7".
const NodeEnumEntry kLayoutFieldTypes[] = {{0, MSG_TEXT_BOX},   {1, MSG_CHECK_BOX}, {2, MSG_RADIO_BUTTON},
                                           {3, MSG_LIST_BOX},   {4, MSG_COMBO_BOX}, {0, 0}};
const NodeFlagEntry kLayoutGraphicFlags[] = {{1, 0x01, MSG_ALSO_BUTTON}, {0, 0, 0}};
const NodeFlagEntry kNoFlags[] = {{0, 0, 0}};

const RecordField kLayoutFields[] = {
    {MSG_LEFT, FieldFormat::Word, LAYOUT_LEFT},
    {MSG_WIDTH, FieldFormat::Word, LAYOUT_WIDTH},
    {MSG_HEIGHT, FieldFormat::Word, LAYOUT_HEIGHT},
    {MSG_RECORD_FLAGS, FieldFormat::Flags32, LAYOUT_FLAGS, 0, kLayoutFlags},
    {MSG_GRID_SIZE, FieldFormat::Word, LAYOUT_GRID_SIZE},
    {MSG_RECORD_RESERVED, FieldFormat::ByteArray, LAYOUT_RESERVED, LAYOUT_RESERVED_LENGTH},
};
// The element header starts at 2 and the flags at 22, which leaves it 20 bytes. The flags end at
// 26 and the 16 reserved bytes at 42, where the element's text begins.
const RecordField kLayoutTextFields[] = {
    {0, FieldFormat::ElementHeader, 2},
    {MSG_RECORD_FLAGS, FieldFormat::Flags32, 22, 0, kLayoutTextFlags},
    {MSG_RECORD_RESERVED, FieldFormat::ByteArray, 26, 16},
};
// The record stores no length for this text: it is whatever remains after the fixed part. It is a
// separate table because it is printed only when something remains.
const RecordField kLayoutTextBody[] = {{MSG_TEXT, FieldFormat::QuotedTextRest, 0}};
const RecordField kLayoutEndFields[] = {{MSG_RECORD_RESERVED, FieldFormat::ByteArray, 2, 16}};
// The type byte takes the first of the 16 bytes that are reserved in the other elements, so 15
// remain from 27 and the fields again end at 42.
const RecordField kLayoutFieldFields[] = {
    {0, FieldFormat::ElementHeader, 2},
    {MSG_RECORD_FLAGS, FieldFormat::Flags32, 22, 0, kLayoutFieldFlags},
    {MSG_FIELD_TYPE, FieldFormat::Enum8, 26, 0, kLayoutFieldTypes, MSG_FIELD_TYPE_UNRECOGNIZED},
    {MSG_RECORD_RESERVED, FieldFormat::ByteArray, 27, 15},
};
const RecordField kLayoutGraphicFields[] = {
    {0, FieldFormat::ElementHeader, 2},
    {MSG_RECORD_FLAGS, FieldFormat::Flags32, 22, 0, kLayoutGraphicFlags},
    {MSG_RECORD_RESERVED, FieldFormat::ByteArray, 26, 16},
};
// Like the graphic element, but none of its flag bits has a text.
const RecordField kLayoutButtonFields[] = {
    {0, FieldFormat::ElementHeader, 2},
    {MSG_RECORD_FLAGS, FieldFormat::Flags32, 22, 0, kNoFlags},
    {MSG_RECORD_RESERVED, FieldFormat::ByteArray, 26, 16},
};

// Records whose lines don't depend on their contents are described by a layout alone. Table begin,
// table cell and layout text have conditions and are printed by the functions below.
const RecordLayout kTableEndLayout{ODS_TABLE_END, 0, RecordHeaderForm::Byte, kTableEndFields};
const RecordLayout kLayoutLayout{ODS_LAYOUT, 0, RecordHeaderForm::Byte, kLayoutFields};
const RecordLayout kLayoutEndLayout{ODS_LAYOUT_END, 0, RecordHeaderForm::Byte, kLayoutEndFields};
const RecordLayout kLayoutFieldLayout{ODS_LAYOUT_FIELD, 0, RecordHeaderForm::Byte, kLayoutFieldFields};
const RecordLayout kLayoutGraphicLayout{ODS_LAYOUT_GRAPHIC, 0, RecordHeaderForm::Byte, kLayoutGraphicFields};
const RecordLayout kLayoutButtonLayout{ODS_LAYOUT_BUTTON, 0, RecordHeaderForm::Byte, kLayoutButtonFields};

// Prints the margin and spacings from the table, then the flags with the solid colour worked out.
void AddTableBeginLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  RecordFixedPart part(record, ODS_TABLE_BEGIN);
  if (!AddRecordHeader(node, part, RecordHeaderForm::Byte)) return;
  AddRecordFields(node, part, kTableBeginFields);
  // Held in 32 bits although 16 are stored, so that the added TABLE_COLOR_SOLID bit, 0x10000,
  // can't meet a stored one.
  uint32_t flags = part.Word(TABLE_BEGIN_FLAGS);
  // Solid is the absence of a style: 0x0003 has no colour bit and becomes 0x10003, which lists
  // "Color: Solid", while 0x0102 names the top style and stays as it is. A flag word of 0 is left
  // at 0, so no solid line is made up for it.
  if (flags != 0 && !(flags & TABLE_COLOR_STYLE_BITS)) flags |= TABLE_COLOR_SOLID;
  node.AddPropertyFlags(MSG_RECORD_FLAGS, flags, kTableBeginFlags);
}

// The four border widths, each `bits` wide, from the shifts of left, top, right and bottom.
void AddBorderLine(CDIFFNodeData& node, KRVSTATUS label, uint32_t value, uint32_t bits, const int (&shifts)[4]) {
  // Four bits give the mask 0xF, two give 0x3. The V42 word 0x1234 with shifts 0, 8, 4, 12 yields
  // Left=4, Top=2, Right=3, Bottom=1; the byte 0xE4 with shifts 0, 4, 2, 6 yields Left=0, Top=2,
  // Right=1, Bottom=3.
  const uint32_t mask = (1u << bits) - 1;
  CKRVString text;
  FormatMessageString(MSG_BORDER_VALUE, &text, (value >> shifts[0]) & mask, (value >> shifts[1]) & mask,
                      (value >> shifts[2]) & mask, (value >> shifts[3]) & mask);
  node.Lines().AddProperty(label, text.GetText());
}

// Prints in the order head, border, spans, background; the flag byte decides the form of the
// border and whether there is a background line.
void AddTableCellLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  RecordFixedPart part(record, ODS_TABLE_CELL);
  // Uses the header form None where the other records here use Byte, but the result is still
  // checked before any field is read.
  if (!AddRecordHeader(node, part, RecordHeaderForm::None)) return;
  AddRecordFields(node, part, kCellHead);
  const uint8_t flags = part.Byte(CELL_FLAGS);
  // Exactly one border line is printed. The word has four bits a side and the byte two, and in
  // both the right side is stored before the top, which is why the shifts are not in rising order.
  if (flags & CELL_FLAG_V42_BORDER)
    AddBorderLine(node, MSG_BORDER_V42, part.Word(CELL_BORDER_V42), 4, {0, 8, 4, 12});
  else
    AddBorderLine(node, MSG_BORDER, part.Byte(CELL_BORDER), 2, {0, 4, 2, 6});
  AddRecordFields(node, part, kCellSpans);
  // The colour is shown only when the cell says it has one; otherwise the stored bytes are passed
  // over without a line.
  if (flags & CELL_FLAG_BACKGROUND) AddRecordFields(node, part, kCellBackground);
}

// The conditions run in order and stop at the first that fails, so the text is not tried after a
// header or field that couldn't be read. An element without text gets no text line.
void AddLayoutTextLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  RecordFixedPart part(record, ODS_LAYOUT_TEXT);
  if (AddRecordHeader(node, part, RecordHeaderForm::Byte) && AddRecordFields(node, part, kLayoutTextFields) &&
      part.GetVariableLength() > 0)
    AddRecordFields(node, part, kLayoutTextBody);
}

// What the relaxed comparisons let differ: the header word always, and this side's margins
// and widths copied over the other's.
const FieldSpan kByteHeader[] = {{0, 2}};
// A span is an offset and a length: bytes 2 and 3, the left margin that kTableBeginFields prints.
const FieldSpan kTableLeftMargin[] = {{2, 2}};
// Six bytes from offset 4 cover three words: left margin, right margin and fractional width. They
// must keep to the offsets in kCellHead. Row and column, at 2 and 3, lie outside and still count.
const FieldSpan kCellMarginsAndWidth[] = {{4, 6}};
// Two table begins that differ in the left margin alone match; a different horizontal spacing, at
// offset 4, still makes them differ.
bool TableBeginsMatch(std::span<const uint8_t> mine, std::span<const uint8_t> theirs) {
  return FixedPartsMatchIgnoring(mine, theirs, ODS_TABLE_BEGIN, kByteHeader, kTableLeftMargin);
}
// A cell with left margin 100 matches one with 200 if the rest is equal, but not if the row span,
// border or flags differ too.
bool TableCellsMatch(std::span<const uint8_t> mine, std::span<const uint8_t> theirs) {
  return FixedPartsMatchIgnoring(mine, theirs, ODS_TABLE_CELL, kByteHeader, kCellMarginsAndWidth);
}

}  // namespace

// Written out, with the same effect as the anchor macro used for the classes below.
CDIFFCDTableBeginNodeData::~CDIFFCDTableBeginNodeData() = default;
// The lines and the relaxed comparison are bound separately, and just table begin and table cell
// have the latter. The nested table classes further down get an anchor alone, with no lines
// function bound to them here.
DIFF_RECORD_LINES(CDIFFCDTableBeginNodeData, AddTableBeginLines)
DIFF_RECORD_RELAXED_COMPARE(CDIFFCDTableBeginNodeData, TableBeginsMatch)

DIFF_RECORD_LINES(CDIFFCDTableCellNodeData, AddTableCellLines)
DIFF_RECORD_RELAXED_COMPARE(CDIFFCDTableCellNodeData, TableCellsMatch)

DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDTableEndNodeData)
DIFF_RECORD_LINES(CDIFFCDTableEndNodeData, AddLayoutLines<kTableEndLayout>)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDNestedTableBeginNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDNestedTableCellNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDNestedTableEndNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDLayoutNodeData)
DIFF_RECORD_LINES(CDIFFCDLayoutNodeData, AddLayoutLines<kLayoutLayout>)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDLayoutTextNodeData)
DIFF_RECORD_LINES(CDIFFCDLayoutTextNodeData, AddLayoutTextLines)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDLayoutEndNodeData)
DIFF_RECORD_LINES(CDIFFCDLayoutEndNodeData, AddLayoutLines<kLayoutEndLayout>)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDLayoutFieldNodeData)
DIFF_RECORD_LINES(CDIFFCDLayoutFieldNodeData, AddLayoutLines<kLayoutFieldLayout>)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDLayoutGraphicNodeData)
DIFF_RECORD_LINES(CDIFFCDLayoutGraphicNodeData, AddLayoutLines<kLayoutGraphicLayout>)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDLayoutButtonNodeData)
DIFF_RECORD_LINES(CDIFFCDLayoutButtonNodeData, AddLayoutLines<kLayoutButtonLayout>)

namespace {
// A cell record's row and column: the bytes after its two-byte header.
constexpr uint32_t CELL_ROW_OFFSET = 2, CELL_COLUMN_OFFSET = 3;
}  // namespace

// Adds the cell's position to the key the base class has set: with 1 and 2 in the record, a key
// "Cell" becomes "Cell (1,2)", which tells the cells of a table apart.
CDIFFCDTableCellNodeData::CDIFFCDTableCellNodeData(const CDRecordNodeSource& source) : CDIFFCDRecordNodeData(source) {
  const std::span<const uint8_t> bytes = GetRecordBytes();
  // Both bytes are needed, so a record of three bytes or fewer keeps the plain key.
  if (bytes.size() <= CELL_COLUMN_OFFSET) return;
  char key[MESSAGE_TEXT_BUFFER];
  // Built in a separate buffer because the old key is itself an input. A key too long for the
  // buffer is cut at its end, which loses the position first, but it still ends in a NUL.
  std::snprintf(key, sizeof key, "%s (%d,%d)", m_key.GetText(), bytes[CELL_ROW_OFFSET], bytes[CELL_COLUMN_OFFSET]);
  m_key.SetCString(key);
}
CDIFFCDTableCellNodeData::~CDIFFCDTableCellNodeData() = default;

// The view format's lines: the table and column section through one checked reader, the parts
// behind it as the view format's part walk measured them, so nothing is read past the value.
#include "compare/views/ViewFormatLines.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <string>

#include "compare/records/RecordFieldLines.h"
#include "compare/views/ViewColumnFormats.h"
#include "core/messages/MessageText.h"
#include "core/string/LmbcsText.h"
#include "design/itemvalues/ItemViewFormat.h"
#include "design/itemvalues/ViewFormatLayout.h"
#include "design/itemvalues/ViewFormatPartWalk.h"
#include "richtext/buffer/OdsLengths.h"
#include "rivov/ods.h"

namespace {

// View flags this printer has no text for.
constexpr uint16_t VIEW_FLAGS_UNKNOWN = 0x8000;

// Texts of the flag and enumeration entries, registered by this library (from 80000;
// nothing stored depends on them).
enum : KRVSTATUS {
  // The values count up from 80000 by position, so adding an entry in the middle renumbers those
  // after it. The tables below refer to entries by name, so only the names have to match.
  MSG_VF_COLLAPSE = 80000, MSG_VF_HIERARCHY, MSG_VF_UNREAD_STANDARD, MSG_VF_CONFLICTS, MSG_VF_UNREAD_ONLY,
  MSG_VF_GO_TOP, MSG_VF_GO_BOTTOM, MSG_VF_ALTERNATE, MSG_VF_HEADINGS, MSG_VF_MARGIN, MSG_VF_SIMPLE_HEADINGS,
  MSG_VF_SHRINK, MSG_VF_REFRESH_INDICATOR, MSG_VF_REFRESH_TOP, MSG_VF_REFRESH_BOTTOM, MSG_VF_REFRESH,
  MSG_VF_EXTEND_LAST,
  MSG_F2_HEADER_STYLE, MSG_F2_COLORIZE, MSG_F2_HIDE_SEARCH, MSG_F2_HIDE_CALENDAR, MSG_F2_NOT_CUSTOMIZED,
  MSG_T2_LINK_COLUMN, MSG_T2_HTML, MSG_T2_RIGHT_TO_LEFT, MSG_T2_COLOR_MASK,
  MSG_SPACING_SINGLE, MSG_SPACING_125, MSG_SPACING_150, MSG_SPACING_175, MSG_SPACING_DOUBLE,
  MSG_V5_SOLID, MSG_V5_DASHED, MSG_V5_DOTS, MSG_V5_DASH_DOTS, MSG_V5_CUSTOMIZE, MSG_V5_EVALUATE,
  MSG_V5_HIDE_BORDER, MSG_V5_UNREAD_BOLD, MSG_V5_CREATE_AT_VIEW, MSG_V5_BACKGROUND_IMAGE, MSG_V5_SWITCHER,
  MSG_V5_TAB_NAVIGATOR, MSG_V5_THREADS, MSG_V5_NO_JAVA_HIDE, MSG_V5_HIDE_HEADER,
  MSG_REPEAT_ONCE, MSG_REPEAT_VERTICAL, MSG_REPEAT_HORIZONTAL, MSG_REPEAT_BOTH, MSG_REPEAT_FIT, MSG_REPEAT_CENTER,
  MSG_C1_SORT, MSG_C1_CATEGORIZE, MSG_C1_DESCENDING, MSG_C1_HIDDEN, MSG_C1_RESPONSE, MSG_C1_HIDE_DETAIL,
  MSG_C1_ICONS, MSG_C1_RESIZABLE, MSG_C1_RESORT_ASCENDING, MSG_C1_RESORT_DESCENDING, MSG_C1_TWISTIE,
  MSG_C1_RESORT_VIEW, MSG_C1_SECONDARY, MSG_C1_SECONDARY_DESCENDING, MSG_C1_CASE, MSG_C1_ACCENT,
  MSG_C2_PERMUTE, MSG_C2_SECONDARY_UNIQUE, MSG_C2_SECONDARY_CATEGORIZED, MSG_C2_SECONDARY_PERMUTE,
  MSG_C2_SECONDARY_PAIR, MSG_C2_LINKS,
  MSG_JUSTIFY_LEFT, MSG_JUSTIFY_RIGHT, MSG_JUSTIFY_CENTER,
  MSG_SUBTOTAL_NONE, MSG_SUBTOTAL_TOTAL, MSG_SUBTOTAL_AVERAGE, MSG_SUBTOTAL_PERCENT, MSG_SUBTOTAL_PARENT,
  MSG_SUBTOTAL_SUBCATEGORY,
  MSG_C3_FLAT, MSG_C3_CASE, MSG_C3_ACCENT, MSG_C3_HIDE_WHEN, MSG_C3_TWISTIE, MSG_C3_COLOR, MSG_C3_DATE,
  MSG_C3_NUMBER, MSG_C3_EDITABLE, MSG_C3_USER_COLOR, MSG_C3_HIDE_R5, MSG_C3_NAME, MSG_C3_HIDE_TITLE,
  MSG_C3_SHARED, MSG_C3_SHARED_FORMULA, MSG_C3_VERTICAL,
  MSG_HIDE_NORMAL, MSG_HIDE_2DAY, MSG_HIDE_1WEEK, MSG_HIDE_2WEEKS, MSG_HIDE_1MONTH, MSG_HIDE_1YEAR, MSG_HIDE_1DAY,
  MSG_HIDE_WORK_WEEK,
};
// New texts go before the closing entry, whose id is 0 and whose text is null.
const MessageTableEntry kViewFormatMessages[] = {
    {MSG_VF_COLLAPSE, "Collapse all when database is first opened"},
    {MSG_VF_HIERARCHY, "Show response documents in a hierarchy"},
    {MSG_VF_UNREAD_STANDARD, "Unread marks: Standard ( Compute in hierarchy )"},
    {MSG_VF_CONFLICTS, "Display replication conflicts"},
    {MSG_VF_UNREAD_ONLY, "Unread marks: Unread Documents Only"},
    {MSG_VF_GO_TOP, "On open: Go to top row"},
    {MSG_VF_GO_BOTTOM, "On open: Go to bottom row"},
    {MSG_VF_ALTERNATE, "Alternate row coloring"},
    {MSG_VF_HEADINGS, "Show column headings"},
    {MSG_VF_MARGIN, "Show selection margin"},
    {MSG_VF_SIMPLE_HEADINGS, "Simple headings"},
    {MSG_VF_SHRINK, "Shrink rows to content"},
    {MSG_VF_REFRESH_INDICATOR, "On refresh: Display indicator"},
    {MSG_VF_REFRESH_TOP, "On refresh: Refresh display from top row"},
    {MSG_VF_REFRESH_BOTTOM, "On refresh: Refresh display from bottom row"},
    {MSG_VF_REFRESH, "On refresh: Refresh display"},
    {MSG_VF_EXTEND_LAST, "Extend last column to window width"},
    {MSG_F2_HEADER_STYLE, "Header Style"},
    {MSG_F2_COLORIZE, "Colorize View Icons"},
    {MSG_F2_HIDE_SEARCH, "Hide Search bar"},
    {MSG_F2_HIDE_CALENDAR, "Hide Calendar Header"},
    {MSG_F2_NOT_CUSTOMIZED, "View has not been customized"},
    {MSG_T2_LINK_COLUMN, "Link column specified for Web Browsers"},
    {MSG_T2_HTML, "Treat View Contents as HTML"},
    {MSG_T2_RIGHT_TO_LEFT, "Index from right to left"},
    {MSG_T2_COLOR_MASK, "Color Mask"},
    {MSG_SPACING_SINGLE, "Single"},
    {MSG_SPACING_125, "1.25"},
    {MSG_SPACING_150, "1.50"},
    {MSG_SPACING_175, "1.75"},
    {MSG_SPACING_DOUBLE, "Double"},
    {MSG_V5_SOLID, "Grid Lines: Solid"},
    {MSG_V5_DASHED, "Grid Lines: Dashed"},
    {MSG_V5_DOTS, "Grid Lines: Dots"},
    {MSG_V5_DASH_DOTS, "Grid Lines: Dashes and Dots"},
    {MSG_V5_CUSTOMIZE, "Allow Customizations"},
    {MSG_V5_EVALUATE, "Evaluate actions for every document change"},
    {MSG_V5_HIDE_BORDER, "Hide selection margin border"},
    {MSG_V5_UNREAD_BOLD, "Unread rows are bold"},
    {MSG_V5_CREATE_AT_VIEW, "Create new documents at view level"},
    {MSG_V5_BACKGROUND_IMAGE, "Has background image"},
    {MSG_V5_SWITCHER, "Show vertical horizontal switcher"},
    {MSG_V5_TAB_NAVIGATOR, "Show tab navigator"},
    {MSG_V5_THREADS, "Allow thread gathering"},
    {MSG_V5_NO_JAVA_HIDE, "Disable hide java view"},
    {MSG_V5_HIDE_HEADER, "Hide column header"},
    {MSG_REPEAT_ONCE, "Once"},
    {MSG_REPEAT_VERTICAL, "Vertically"},
    {MSG_REPEAT_HORIZONTAL, "Horizontally"},
    {MSG_REPEAT_BOTH, "Both"},
    {MSG_REPEAT_FIT, "Size to fit"},
    {MSG_REPEAT_CENTER, "Center"},
    {MSG_C1_SORT, "Sort"},
    {MSG_C1_CATEGORIZE, "Categorize"},
    {MSG_C1_DESCENDING, "Descending"},
    {MSG_C1_HIDDEN, "Hidden"},
    {MSG_C1_RESPONSE, "Response Column"},
    {MSG_C1_HIDE_DETAIL, "Hide Detail Rows"},
    {MSG_C1_ICONS, "Display Values as Icons"},
    {MSG_C1_RESIZABLE, "Resizable"},
    {MSG_C1_RESORT_ASCENDING, "Resort Ascending"},
    {MSG_C1_RESORT_DESCENDING, "Resort Descending"},
    {MSG_C1_TWISTIE, "Show twistie when row is expandable"},
    {MSG_C1_RESORT_VIEW, "Resort to different view"},
    {MSG_C1_SECONDARY, "Secondary Sort"},
    {MSG_C1_SECONDARY_DESCENDING, "Secondary Sort Descending"},
    {MSG_C1_CASE, "Case Insensitive Sort"},
    {MSG_C1_ACCENT, "Accent Insensitive Sort"},
    {MSG_C2_PERMUTE, "Sort Permute"},
    {MSG_C2_SECONDARY_UNIQUE, "Secondary sort unique"},
    {MSG_C2_SECONDARY_CATEGORIZED, "Secondary sort categorized"},
    {MSG_C2_SECONDARY_PERMUTE, "Secondary sort permute"},
    {MSG_C2_SECONDARY_PAIR, "Secondary sort permute pair"},
    {MSG_C2_LINKS, "Show values in this column as links"},
    {MSG_JUSTIFY_LEFT, "Left"},
    {MSG_JUSTIFY_RIGHT, "Right"},
    {MSG_JUSTIFY_CENTER, "Center"},
    {MSG_SUBTOTAL_NONE, "None"},
    {MSG_SUBTOTAL_TOTAL, "Total"},
    {MSG_SUBTOTAL_AVERAGE, "Average per document"},
    {MSG_SUBTOTAL_PERCENT, "Percent of all documents"},
    {MSG_SUBTOTAL_PARENT, "Percent of parent category"},
    {MSG_SUBTOTAL_SUBCATEGORY, "Average per subcategory"},
    {MSG_C3_FLAT, "Categorized is flat version 5 or later"},
    {MSG_C3_CASE, "Case sensitive sorting"},
    {MSG_C3_ACCENT, "Accent sensitive sorting"},
    {MSG_C3_HIDE_WHEN, "Column has a hide when formula"},
    {MSG_C3_TWISTIE, "Column has a twisty image"},
    {MSG_C3_COLOR, "Use value as color"},
    {MSG_C3_DATE, "Extended date info defined"},
    {MSG_C3_NUMBER, "Extended number info defined"},
    {MSG_C3_EDITABLE, "Editable column"},
    {MSG_C3_USER_COLOR, "User definable color"},
    {MSG_C3_HIDE_R5, "Hide in Rivov R5 and earlier"},
    {MSG_C3_NAME, "Extended name info defined"},
    {MSG_C3_HIDE_TITLE, "Hide column title"},
    {MSG_C3_SHARED, "This is a shared column"},
    {MSG_C3_SHARED_FORMULA, "This is a shared column, but only uses the formula"},
    {MSG_C3_VERTICAL, "Vertical"},
    {MSG_HIDE_NORMAL, "Normal View"},
    {MSG_HIDE_2DAY, "Calendar format 2 day"},
    {MSG_HIDE_1WEEK, "Calendar format 1 week"},
    {MSG_HIDE_2WEEKS, "Calendar format 2 weeks"},
    {MSG_HIDE_1MONTH, "Calendar format 1 month"},
    {MSG_HIDE_1YEAR, "Calendar format 1 year"},
    {MSG_HIDE_1DAY, "Calendar format 1 day"},
    {MSG_HIDE_WORK_WEEK, "Calendar format work week"},
    {0, nullptr}};
// A namespace-scope object: its constructor registers the texts while the library's statics are
// initialised, before a walk asks for them. It stands after the table because it takes the table's
// address.
const CKRVMessageTableRegistrar g_viewFormatEnglish(kViewFormatMessages, MESSAGE_LANGUAGE_ENGLISH);

// The view flags block: one plain line per test that holds, `(flags & mask) == value`.
struct ViewFlagTest {
  // The bits the test looks at; more than one bit makes a small field, as 0x3000 does below.
  uint16_t mask;
  // What the masked bits must equal. 0 makes the line appear when the bits are clear, so it
  // describes the absence of a flag. A value with bits outside the mask would never match.
  uint16_t value;
  KRVSTATUS text;
};
// The four tests on 0x3000 cover every value of that two-bit field, so exactly one refresh line is
// written. Flags 0x1002, for example, give the column headings and selection margin (bits 0x0100
// and 0x0200 clear) and the refresh from the top row; the hierarchy line is left out because
// 0x0002 is set. Flags of 0 still give four lines.
constexpr ViewFlagTest kViewFlagTests[] = {
    {0x0001, 0x0001, MSG_VF_COLLAPSE},         {0x0002, 0, MSG_VF_HIERARCHY},
    {0x0004, 0x0004, MSG_VF_UNREAD_STANDARD},  {0x0008, 0x0008, MSG_VF_CONFLICTS},
    {0x0010, 0x0010, MSG_VF_UNREAD_ONLY},      {0x0020, 0x0020, MSG_VF_GO_TOP},
    {0x0040, 0x0040, MSG_VF_GO_BOTTOM},        {0x0080, 0x0080, MSG_VF_ALTERNATE},
    {0x0100, 0, MSG_VF_HEADINGS},              {0x0200, 0, MSG_VF_MARGIN},
    {0x0400, 0x0400, MSG_VF_SIMPLE_HEADINGS},  {0x0800, 0x0800, MSG_VF_SHRINK},
    {0x3000, 0, MSG_VF_REFRESH_INDICATOR},     {0x3000, 0x1000, MSG_VF_REFRESH_TOP},
    {0x3000, 0x2000, MSG_VF_REFRESH_BOTTOM},   {0x3000, 0x3000, MSG_VF_REFRESH},
    {0x4000, 0x4000, MSG_VF_EXTEND_LAST},
};

// Like the other flag tables here, this one closes with a zero entry; a text id of 0 is the end
// mark, so a real entry needs a text.
constexpr NodeFlagEntry kSecondFlags[] = {
    {1, 0x0001, MSG_F2_HEADER_STYLE}, {1, 0x0002, MSG_F2_COLORIZE},       {1, 0x0004, MSG_F2_HIDE_SEARCH},
    {1, 0x0008, MSG_F2_HIDE_CALENDAR}, {1, 0x0010, MSG_F2_NOT_CUSTOMIZED}, {0, 0, 0}};
constexpr NodeFlagEntry kTable2Flags[] = {
    {1, 0x0001, MSG_T2_LINK_COLUMN}, {1, 0x0002, MSG_T2_HTML}, {1, 0x8000, MSG_T2_RIGHT_TO_LEFT},
    {1, 0x00FF, MSG_T2_COLOR_MASK},  {0, 0, 0}};
// Value 0 is a real entry here and also the value of the closing one; only the text id of 0 tells
// the end apart.
constexpr NodeEnumEntry kRowSpacings[] = {{0, MSG_SPACING_SINGLE}, {1, MSG_SPACING_125}, {2, MSG_SPACING_150},
                                          {3, MSG_SPACING_175},     {4, MSG_SPACING_DOUBLE}, {0, 0}};
constexpr NodeFlagEntry kTable5Flags[] = {
    {1, 0x1, MSG_V5_SOLID},          {1, 0x2, MSG_V5_DASHED},           {1, 0x4, MSG_V5_DOTS},
    {1, 0x8, MSG_V5_DASH_DOTS},      {1, 0x10, MSG_V5_CUSTOMIZE},       {1, 0x20, MSG_V5_EVALUATE},
    {1, 0x40, MSG_V5_HIDE_BORDER},   {1, 0x80, MSG_V5_UNREAD_BOLD},     {1, 0x100, MSG_V5_CREATE_AT_VIEW},
    {1, 0x200, MSG_V5_BACKGROUND_IMAGE}, {1, 0x800, MSG_V5_SWITCHER},   {1, 0x1000, MSG_V5_TAB_NAVIGATOR},
    {1, 0x2000, MSG_V5_THREADS},     {1, 0x4000, MSG_V5_NO_JAVA_HIDE},  {1, 0x10000, MSG_V5_HIDE_HEADER},
    {0, 0, 0}};
constexpr NodeEnumEntry kRepeatTypes[] = {{1, MSG_REPEAT_ONCE}, {2, MSG_REPEAT_VERTICAL}, {3, MSG_REPEAT_HORIZONTAL},
                                          {4, MSG_REPEAT_BOTH}, {5, MSG_REPEAT_FIT},      {6, MSG_REPEAT_CENTER},
                                          {0, 0}};
// The styles are not consecutive, so AddTableLines searches this table by value instead of
// indexing it.
constexpr NodeEnumEntry kStyles[] = {
    {0, MSG_STYLE_TABLE}, {0x10, MSG_STYLE_DAY}, {0x11, MSG_STYLE_WEEK}, {0x12, MSG_STYLE_MONTH}, {0, 0}};

// Indexed by bit number, not by mask: entry 0 belongs to 0x0001 and entry 15 to 0x8000.
// AddColumnLines goes through all 16 bits, so the table must keep 16 entries in bit order. Flags
// 0x0009 give entries 0 and 3, "Sort" and "Hidden".
constexpr KRVSTATUS kColumnFlags1[] = {
    MSG_C1_SORT,     MSG_C1_CATEGORIZE,       MSG_C1_DESCENDING,        MSG_C1_HIDDEN,
    MSG_C1_RESPONSE, MSG_C1_HIDE_DETAIL,      MSG_C1_ICONS,             MSG_C1_RESIZABLE,
    MSG_C1_RESORT_ASCENDING, MSG_C1_RESORT_DESCENDING, MSG_C1_TWISTIE, MSG_C1_RESORT_VIEW,
    MSG_C1_SECONDARY, MSG_C1_SECONDARY_DESCENDING, MSG_C1_CASE,        MSG_C1_ACCENT,
};
// Starts at 0x0100 because the low byte of the word holds three small fields, which
// AddColumnFlags2 takes apart itself.
constexpr NodeFlagEntry kColumnFlags2Bits[] = {
    {1, 0x0100, MSG_C2_PERMUTE},           {1, 0x0200, MSG_C2_SECONDARY_UNIQUE},
    {1, 0x0400, MSG_C2_SECONDARY_CATEGORIZED}, {1, 0x0800, MSG_C2_SECONDARY_PERMUTE},
    {1, 0x1000, MSG_C2_SECONDARY_PAIR},    {1, 0x2000, MSG_C2_LINKS}, {0, 0, 0}};
// The two bits left over by the low byte and the table above; they are shown as a hex number so
// that a difference in them still appears.
constexpr uint16_t COLUMN_FLAGS2_OTHER = 0xC000;
// Used for both the column and its title. The field has two bits, so 3 can occur and has no entry;
// the callers pass a text for unknown values.
constexpr NodeEnumEntry kJustifications[] = {
    {0, MSG_JUSTIFY_LEFT}, {1, MSG_JUSTIFY_RIGHT}, {2, MSG_JUSTIFY_CENTER}, {0, 0}};
// The field has four bits, so 6 to 15 can occur without an entry and fall to the unknown text that
// AddColumnFlags2 passes.
constexpr NodeEnumEntry kSubtotals[] = {{0, MSG_SUBTOTAL_NONE},    {1, MSG_SUBTOTAL_TOTAL},
                                        {2, MSG_SUBTOTAL_AVERAGE}, {3, MSG_SUBTOTAL_PERCENT},
                                        {4, MSG_SUBTOTAL_PARENT},  {5, MSG_SUBTOTAL_SUBCATEGORY}, {0, 0}};
// For the flag word of the second column format record, shown under the label MSG_COLUMN_FLAGS2.
// It is a different word from the column's own second flags, which kColumnFlags2Bits describes.
constexpr NodeFlagEntry kColumnFlags3[] = {
    {1, 0x0001, MSG_C3_FLAT},   {1, 0x0002, MSG_C3_CASE},      {1, 0x0004, MSG_C3_ACCENT},
    {1, 0x0008, MSG_C3_HIDE_WHEN}, {1, 0x0010, MSG_C3_TWISTIE}, {1, 0x0020, MSG_C3_COLOR},
    {1, 0x0040, MSG_C3_DATE},   {1, 0x0080, MSG_C3_NUMBER},    {1, 0x0100, MSG_C3_EDITABLE},
    {1, 0x0200, MSG_C3_USER_COLOR}, {1, 0x0400, MSG_C3_HIDE_R5}, {1, 0x0800, MSG_C3_NAME},
    {1, 0x1000, MSG_C3_HIDE_TITLE}, {1, 0x2000, MSG_C3_SHARED}, {1, 0x4000, MSG_C3_SHARED_FORMULA},
    {1, 0x8000, MSG_C3_VERTICAL}, {0, 0, 0}};
constexpr NodeFlagEntry kCustomHideFlags[] = {
    {1, 0x01, MSG_HIDE_NORMAL}, {1, 0x02, MSG_HIDE_2DAY},   {1, 0x04, MSG_HIDE_1WEEK}, {1, 0x08, MSG_HIDE_2WEEKS},
    {1, 0x10, MSG_HIDE_1MONTH}, {1, 0x20, MSG_HIDE_1YEAR}, {1, 0x40, MSG_HIDE_1DAY},  {1, 0x80, MSG_HIDE_WORK_WEEK},
    {0, 0, 0}};

// The fixed lines of the parts, as field tables.
constexpr RecordField kTable2Fields[] = {
    {MSG_PROPERTY_LENGTH, FieldFormat::Word, 0},           {MSG_BACKGROUND, FieldFormat::Color, 2},
    {MSG_V2_BORDER, FieldFormat::Color, 4},       {MSG_TITLE_FONT, FieldFormat::FontId, 6},
    {MSG_UNREAD_FONT, FieldFormat::FontId, 10},   {MSG_TOTALS_FONT, FieldFormat::FontId, 14},
    {MSG_AUTO_UPDATE, FieldFormat::Word, 18},     {MSG_ALTERNATE_ROW, FieldFormat::Color, 20}};
// Kept apart from the fields above because AddTable2 shows these only when the record carries its
// signature. The entries are not in offset order: byte 25 follows byte 29.
constexpr RecordField kTable2SignedFields[] = {
    {MSG_LINES_PER_ROW, FieldFormat::Byte, 24},   {MSG_BACKGROUND_EXT, FieldFormat::Color, 26},
    {MSG_LINES_PER_HEADING, FieldFormat::Byte, 28},
    {MSG_TABLE2_FLAGS1, FieldFormat::Flags8, 29, 0, kTable2Flags},
    {MSG_ROW_SPACING, FieldFormat::Enum8, 25, 0, kRowSpacings, MSG_SPACING_UNKNOWN},
    {MSG_SPARE, FieldFormat::WordArray, 30, 4}};
// The offsets leave no gaps: a word at 0, 32 flag bits at 2, then words of two bytes and colour
// groups of six, as from 6 to 12 to 18. A changed width would move each offset after it.
constexpr RecordField kTable5Fields[] = {
    {MSG_V5_LENGTH, FieldFormat::Word, 0},              {MSG_V5_FLAGS, FieldFormat::Flags32, 2, 0, kTable5Flags},
    {MSG_V5_BACKGROUND, FieldFormat::ColorGroup, 6},    {MSG_V5_ALTERNATE_ROW, FieldFormat::ColorGroup, 12},
    {MSG_GRID_COLOR, FieldFormat::ColorGroup, 18},      {MSG_TOP_MARGIN, FieldFormat::Word, 24},
    {MSG_LEFT_MARGIN, FieldFormat::Word, 26},           {MSG_RIGHT_MARGIN, FieldFormat::Word, 28},
    {MSG_BOTTOM_MARGIN, FieldFormat::Word, 30},         {MSG_MARGIN_BACKGROUND, FieldFormat::ColorGroup, 32},
    {MSG_HEADER_BACKGROUND, FieldFormat::ColorGroup, 38}, {MSG_MARGIN_BELOW_HEADER, FieldFormat::Word, 44},
    {MSG_UNREAD_COLOR, FieldFormat::ColorGroup, 46},    {MSG_TOTALS_COLOR, FieldFormat::ColorGroup, 52}};
// The first four entries are the sizes of the column's texts, stored as consecutive words. The
// column's fields are split over two tables because AddColumnLines writes the second flag word
// between them.
constexpr RecordField kColumnSizeFields[] = {
    {MSG_ITEM_NAME_SIZE, FieldFormat::Word, VIEW_COLUMN_LENGTHS_OFFSET},
    {MSG_TITLE_SIZE, FieldFormat::Word, VIEW_COLUMN_LENGTHS_OFFSET + 2},
    {MSG_FORMULA_SIZE, FieldFormat::Word, VIEW_COLUMN_LENGTHS_OFFSET + 4},
    {MSG_CONSTANT_SIZE, FieldFormat::Word, VIEW_COLUMN_LENGTHS_OFFSET + 6},
    {MSG_DISPLAY_WIDTH, FieldFormat::Word, VIEW_COLUMN_WIDTH_OFFSET},
    {MSG_FONT_ID, FieldFormat::FontId, VIEW_COLUMN_FONT_OFFSET}};
// The fields written after the column's second flags.
constexpr RecordField kColumnFormatFields[] = {
    {MSG_PROPERTY_NUMBER_FORMAT, FieldFormat::NumberFormat, VIEW_COLUMN_NUMBER_FORMAT_OFFSET},
    {MSG_PROPERTY_TIME_FORMAT, FieldFormat::TimeFormat, VIEW_COLUMN_TIME_FORMAT_OFFSET},
    {MSG_LAST_DATA_TYPE, FieldFormat::Word, VIEW_COLUMN_LAST_TYPE_OFFSET},
    {MSG_LIST_SEPARATOR, FieldFormat::Word, VIEW_COLUMN_LIST_SEPARATOR_OFFSET}};
// The header font ends at byte 6 and the next table begins at byte 22. The 16 bytes between are
// the size of the identifier that AddFormat2 formats by itself between the two tables.
constexpr RecordField kFormat2Fields[] = {
    {MSG_SIGNATURE2, FieldFormat::Word, 0}, {MSG_PROPERTY_HEADER_FONT, FieldFormat::FontId, 2}};
constexpr RecordField kFormat2LaterFields[] = {
    {MSG_SECONDARY_SORT, FieldFormat::Word, 22},
    {MSG_COLUMN_FLAGS2, FieldFormat::Flags16, VIEW_FORMAT2_FLAGS_OFFSET, 0, kColumnFlags3},
    {MSG_CUSTOM_ORDER, FieldFormat::Word, 30},
    {MSG_CUSTOM_HIDE, FieldFormat::Flags16, 32, 0, kCustomHideFlags},
    {MSG_PROPERTY_TEXT_COLOR, FieldFormat::ColorGroup, 34},
    {MSG_HEADER_COLOR, FieldFormat::ColorGroup, 40}};

// The printers of the column extension records: the centre line and heading of their lines
// and the printer, by the kind of part the walk hands out.
using ColumnFormatMaker = std::unique_ptr<CDIFFViewColumnFormatData> (*)(const uint8_t*, const ViewFormatPart&);
// The address of a constructor cannot be taken, so this template gives each printer class a plain
// function with one common signature that the table below can hold.
template <class Printer>
std::unique_ptr<CDIFFViewColumnFormatData> MakeColumnFormat(const uint8_t* value, const ViewFormatPart& part) {
  return std::make_unique<Printer>(value, part);
}
struct ColumnFormatPrinter {
  // The key of the search in AddColumnFormat; each kind should stand in the table once, as each
  // matching row prints.
  ViewFormatPartKind kind;
  // The first centred line, naming the record.
  KRVSTATUS centre;
  // The second centred line, set off from the first by an empty one.
  KRVSTATUS heading;
  ColumnFormatMaker make;
};
// Holds the four kinds that kPartLines sends to AddColumnFormat. A kind sent there without a row
// here would print nothing, so the two tables must be extended together.
constexpr ColumnFormatPrinter kColumnFormatPrinters[] = {
    {VIEW_LATER_FORMAT3, MSG_COLUMN_PROPERTIES3, MSG_EXTENDED_DATE, MakeColumnFormat<CDIFFViewColumnFmt3Data>},
    {VIEW_LATER_FORMAT4, MSG_COLUMN_PROPERTIES4, MSG_EXTENDED_NUMBER, MakeColumnFormat<CDIFFViewColumnFmt4Data>},
    {VIEW_LATER_FORMAT5, MSG_COLUMN_PROPERTIES5, MSG_NAME_FORMAT, MakeColumnFormat<CDIFFViewColumnFmt5Data>},
    {VIEW_LATER_FORMAT6, MSG_COLUMN_PROPERTIES6, MSG_ECLIPSE, MakeColumnFormat<CDIFFViewColumnFmt6Data>},
};

// One pass over one value for one share. Run reads the table part through m_reader, WalkColumns
// has the whole column section measured into m_layout, and WalkLaterParts continues from that
// layout. The parts of other shares are measured all the same, since a later part can only be
// found by passing the earlier ones. The object keeps references and a bare pointer, so the node
// and the value must outlive it.
class ViewFormatWalk {
 public:
  // The reader starts at the value's first byte, so its offset and the offsets of the layout and
  // the parts count from the same place.
  ViewFormatWalk(CDIFFNodeData& node, const uint8_t* value, uint16_t length, int32_t share)
      : m_node(node), m_lines(node.Lines()), m_value(value), m_length(length), m_reader(value, length),
        m_share(share) {}

  // Meant for one call per object: the reader only moves forward and the lines are appended to the
  // node.
  void Run();

 private:
  bool ForProperties() const { return m_share == VIEW_SHARE_PROPERTIES; }
  // The cast makes the comparison signed, so that the properties share of -1 is not turned into a
  // large unsigned index.
  bool IsShare(const ViewFormatPart& part) const { return static_cast<int32_t>(part.column) == m_share; }
  // The part at the position in memory form, the position moved behind it; false, after the
  // error line, when the value ends inside it.
  bool TakePart(uint16_t type, RecordFixedPart* part);
  // False after the error line, like TakePart; a caller that gets false just stops.
  bool Skip(uint32_t length);
  void Cut() { m_lines.AddErrorLine(STATUS_RECORD_TOO_SHORT); }
  void AddEmptyLine() { m_lines.AddCentreLine(""); }
  // Looks the text up by its id first; AddCentreLine itself takes a finished text.
  void AddCentre(KRVSTATUS id);
  // A part's fixed record, and a reader over one of its pieces.
  RecordFixedPart FixedOf(const ViewFormatPart& part, uint16_t type) const;
  // `piece` must be below the part's pieceCount; neither this method nor its const twin above
  // checks its arguments.
  CKRVRecordReader PieceOf(const ViewFormatPart& part, uint32_t piece) const;

  // False when the column section is cut, with the error line already written; m_layout must not
  // be used then.
  bool WalkColumns();
  void WalkLaterParts();

  // The lines of each kind of later part, in the walk's order.
  using PartLines = void (ViewFormatWalk::*)(const ViewFormatPart&);
  // Indexed directly by the part's kind, so the entries must follow the order of the VIEW_LATER_
  // kinds.
  static const PartLines kPartLines[VIEW_LATER_KIND_COUNT];
  void AddTable2(const ViewFormatPart& part);
  void AddFormat2(const ViewFormatPart& part);
  void AddTable5(const ViewFormatPart& part);
  void AddFormat2Data(const ViewFormatPart& part);
  void AddTable6(const ViewFormatPart& part);
  void AddBackground(const ViewFormatPart& part);
  void AddColumnFormat(const ViewFormatPart& part);
  void AddAlias(const ViewFormatPart& part);

  void AddTableLines(const RecordFixedPart& table);
  void AddViewFlags(uint16_t flags);
  void AddColumnLines(RecordFixedPart& column, const ViewColumnLayout& layout);
  void AddColumnFlags2(uint16_t flags);

  CDIFFNodeData& m_node;
  PropertyLineList& m_lines;
  const uint8_t* m_value;
  uint16_t m_length;
  CKRVRecordReader m_reader;
  int32_t m_share;
  // Filled by WalkColumns and read by WalkLaterParts, so the calls must keep that order.
  ViewFormatLayout m_layout;
};

// Entries 0 to 5 reach up to the background, and the rest concern single columns. WalkLaterParts
// relies on the same order when it compares a damaged kind with VIEW_LATER_BACKGROUND, so a new
// view-wide kind behind that point would have its damage hidden from the properties.
// AddColumnFormat stands here four times, once for each row of kColumnFormatPrinters.
const ViewFormatWalk::PartLines ViewFormatWalk::kPartLines[VIEW_LATER_KIND_COUNT] = {
    &ViewFormatWalk::AddTable2,       &ViewFormatWalk::AddFormat2,      &ViewFormatWalk::AddTable5,
    &ViewFormatWalk::AddFormat2Data,  &ViewFormatWalk::AddTable6,       &ViewFormatWalk::AddBackground,
    &ViewFormatWalk::AddColumnFormat, &ViewFormatWalk::AddColumnFormat, &ViewFormatWalk::AddColumnFormat,
    &ViewFormatWalk::AddAlias,        &ViewFormatWalk::AddColumnFormat,
};

// The part is built from the bytes at the cursor before the reader moves; the other order would
// read the record behind it.
bool ViewFormatWalk::TakePart(uint16_t type, RecordFixedPart* part) {
  *part = RecordFixedPart(std::span(m_reader.GetCursor(), m_reader.GetRemaining()), type);
  // The length is asked for only when the record was read, and the reader then moves by the length
  // the part reports.
  if (part->IsRead() && Skip(part->GetLength())) return true;
  Cut();
  return false;
}

// The bytes are not looked at; Take is used for its range check and for moving the position.
bool ViewFormatWalk::Skip(uint32_t length) {
  const uint8_t* bytes = nullptr;
  if (m_reader.Take(length, &bytes)) return true;
  Cut();
  return false;
}

// Makes no check of its own: offset and fixedLength come from the part walk, which measured them
// against the value. Only parts handed out by that walk may be passed in.
RecordFixedPart ViewFormatWalk::FixedOf(const ViewFormatPart& part, uint16_t type) const {
  return RecordFixedPart(std::span(m_value + part.offset, part.fixedLength), type);
}

// The reader covers just this piece, so a formula or record inside it cannot run on into the next
// one.
CKRVRecordReader ViewFormatWalk::PieceOf(const ViewFormatPart& part, uint32_t piece) const {
  return CKRVRecordReader(m_value + part.pieces[piece].offset, part.pieces[piece].length);
}

void ViewFormatWalk::AddCentre(KRVSTATUS id) {
  CKRVString text;
  LoadMessageString(id, &text);
  m_lines.AddCentreLine(text.GetText());
}

// The shares take the same path and differ only in what they write. For a column the table part is
// still read, because the reader has to pass it.
void ViewFormatWalk::Run() {
  // Comes first, ahead of TakePart, which is the first call to read a record by its type.
  InitOdsLengthTable();
  // Written before anything is read, so a column of a cut value shows its heading above the error
  // line.
  if (!ForProperties()) AddCentre(MSG_COLUMN_PROPERTIES);
  // An empty placeholder; TakePart assigns the real record.
  RecordFixedPart table({}, 0);
  if (!TakePart(ODS_VIEW_TABLE_FORMAT, &table)) return;
  if (ForProperties()) AddTableLines(table);
  // A cut column section ends the walk here, since the later parts begin where the columns' data
  // ends.
  if (WalkColumns()) WalkLaterParts();
}

void ViewFormatWalk::AddTableLines(const RecordFixedPart& table) {
  m_node.AddPropertyByte(MSG_PROPERTY_HEADER_VERSION, table.Byte(VIEW_TABLE_VERSION_OFFSET));
  const uint8_t style = table.Byte(VIEW_TABLE_STYLE_OFFSET);
  // Stays in force when no entry matches. The raw byte is written either way, so an unknown style
  // can still be compared.
  KRVSTATUS styleLabel = MSG_STYLE_UNKNOWN;
  // Ends at the text id of 0, not at value 0, which is a real style. Style 0x11 gets
  // MSG_STYLE_WEEK.
  for (const NodeEnumEntry* entry = kStyles; entry->textId; ++entry)
    if (entry->value == style) styleLabel = entry->textId;
  m_node.AddPropertyByte(styleLabel, style);
  m_node.AddPropertyWord(MSG_PROPERTY_COLUMNS, table.Word(VIEW_TABLE_COLUMNS_OFFSET));
  m_node.AddPropertyWord(MSG_ITEM_SEQUENCE, table.Word(VIEW_TABLE_SEQUENCE_OFFSET));
  AddViewFlags(table.Word(VIEW_TABLE_FLAGS_OFFSET));
  m_node.AddPropertyFlags(MSG_VIEW_FLAGS2, table.Word(VIEW_TABLE_FLAGS2_OFFSET), kSecondFlags);
}

void ViewFormatWalk::AddViewFlags(uint16_t flags) {
  // Written even for flags of 0, because some of the tests hold for clear bits and there are lines
  // below it in any case.
  AddHeading(m_node, MSG_RECORD_FLAGS);
  for (const ViewFlagTest& test : kViewFlagTests)
    if ((flags & test.mask) == test.value) AddDeeperMessage(m_node, test.text);
  // The mask is a single bit, so printing the constant is the same as printing the flag that was
  // found.
  if (flags & VIEW_FLAGS_UNKNOWN) m_node.AddValueHex16(VIEW_FLAGS_UNKNOWN);
}

// The column formats and texts: the checked layout reader measures them all; the column of
// the share prints its lines.
bool ViewFormatWalk::WalkColumns() {
  // Reads from the start of the value, not from m_reader, and covers all columns at once. When it
  // fails no column is printed, not even one that lies whole before the cut.
  if (!ReadViewFormatLayout(m_value, m_length, &m_layout)) {
    Cut();
    return false;
  }
  // The properties share of -1 matches no index, and neither does an index past the last column;
  // in both cases nothing is written here and the walk goes on.
  for (uint32_t i = 0; i < m_layout.columns.size(); ++i) {
    if (static_cast<int32_t>(i) != m_share) continue;
    const ViewColumnLayout& layout = m_layout.columns[i];
    // The span runs to the value's end and not to the column's, and the subtraction relies on
    // formatOffset lying inside the value, which the layout reader has checked.
    RecordFixedPart column(std::span(m_value + layout.formatOffset, m_length - layout.formatOffset),
                                 ODS_VIEW_COLUMN_FORMAT);
    AddColumnLines(column, layout);
  }
  // dataEnd counts from the value's start, so the part already read is subtracted: with the reader
  // at 10 and dataEnd at 90, 80 bytes are passed. The later parts do not use this reader, so the
  // step serves as a last check that the columns' data ends inside the value.
  return Skip(m_layout.dataEnd - m_reader.GetOffset());
}

void ViewFormatWalk::AddColumnLines(RecordFixedPart& column, const ViewColumnLayout& layout) {
  m_node.AddPropertyWord(MSG_PROPERTY_SIGNATURE, column.Word(VIEW_COLUMN_SIGNATURE_OFFSET));
  // Unlike the view flags, these have texts for set bits only, so a word of 0 gets no heading.
  if (const uint16_t flags1 = column.Word(VIEW_COLUMN_FLAGS1_OFFSET)) {
    AddHeading(m_node, MSG_COLUMN_FLAGS1);
    for (uint32_t bit = 0; bit < 16; ++bit)
      if (flags1 & (1u << bit)) AddDeeperMessage(m_node, kColumnFlags1[bit]);
  }
  AddRecordFields(m_node, column, kColumnSizeFields);
  AddColumnFlags2(column.Word(VIEW_COLUMN_FLAGS2_OFFSET));
  AddRecordFields(m_node, column, kColumnFormatFields);
  // One reader serves the four texts below. The calls pass a length but no offset, so each text
  // starts where the one before it ended: name, title, formula, constant. Leaving out or swapping
  // a call would make the following ones read the wrong bytes.
  CKRVRecordReader texts(m_value + layout.dataOffset, m_length - layout.dataOffset);
  m_node.AddPropertyQuotedText(MSG_PROPERTY_NAME, texts, layout.lengths[VIEW_PART_ITEM_NAME]);
  m_node.AddPropertyQuotedText(MSG_PROPERTY_TITLE, texts, layout.lengths[VIEW_PART_TITLE]);
  m_node.AddPropertyFormula(MSG_PROPERTY_FORMULA, texts, layout.lengths[VIEW_PART_FORMULA]);
  m_node.AddPropertyValueText(MSG_CONSTANT, texts, layout.lengths[VIEW_PART_CONSTANT]);
}

// Bits 0-1 justify the column, bits 2-5 choose the subtotal, bits 6-7 justify the title, and the
// rest are single flags. 0x0146 gives 2 (Center), then 1 (Total), then 1 (Right), and bit 0x0100
// adds "Sort Permute".
void ViewFormatWalk::AddColumnFlags2(uint16_t flags) {
  // Only a word of 0 is left out. Any other value writes all three fields, also those that are 0,
  // such as "Left" or "None".
  if (flags == 0) return;
  AddHeading(m_node, MSG_COLUMN_FLAGS2);
  m_node.AddPropertyEnum(MSG_COLUMN_JUSTIFICATION, flags & 0x3u, kJustifications, MSG_JUSTIFICATION_UNKNOWN);
  m_node.AddPropertyEnum(MSG_SUBTOTAL_TYPE, (flags >> 2) & 0xFu, kSubtotals, MSG_SUBTOTAL_UNKNOWN);
  m_node.AddPropertyEnum(MSG_TITLE_JUSTIFICATION, (flags >> 6) & 0x3u, kJustifications, MSG_JUSTIFICATION_UNKNOWN);
  for (const NodeFlagEntry* entry = kColumnFlags2Bits; entry->textId; ++entry)
    if (flags & entry->mask) AddDeeperMessage(m_node, entry->textId);
  // Only the leftover bits are shown: 0xC123 prints 0xC000, since the rest has its own lines.
  if (flags & COLUMN_FLAGS2_OTHER) m_node.AddValueHex16(flags & COLUMN_FLAGS2_OTHER);
}

// The parts behind the column section: the view's own print on the properties share, each
// column's on its own. The columns' heading of the second format stands after table format 2.
void ViewFormatWalk::WalkLaterParts() {
  // Starts from the layout that WalkColumns filled and measures each part before handing it out,
  // so the methods below need no length checks.
  ViewFormatPartWalk walk(m_value, m_length, m_layout);
  ViewFormatPart part;
  // False means either the end of the parts or damage; only GetStatus tells which.
  bool more = walk.Next(&part);
  // Table format 2 is taken ahead of the loop so that the columns' heading can come right after
  // it. The part is optional: any other first part stays in `part` and is the first one the loop
  // handles.
  if (more && part.kind == VIEW_LATER_TABLE2) {
    AddTable2(part);
    more = walk.Next(&part);
  }
  // When the walk broke off inside table format 2, a column gets just the error line and no
  // heading with nothing under it.
  const bool table2Cut = !more && walk.GetStatus() && walk.GetDamagedKind() == VIEW_LATER_TABLE2;
  // The heading does not depend on a second format being found; a value that ends after its
  // columns still shows it.
  if (!ForProperties() && !table2Cut) {
    AddEmptyLine();
    AddCentre(MSG_COLUMN_PROPERTIES2);
  }
  // The kind is used as an index without a check, so it must stay below VIEW_LATER_KIND_COUNT.
  // Each method decides for itself whether the part belongs to the share, and returns without a
  // line if not.
  for (; more; more = walk.Next(&part)) (this->*kPartLines[part.kind])(part);
  // The properties show nothing of the column extensions, nor of their damage.
  if (walk.GetStatus() && !(ForProperties() && walk.GetDamagedKind() > VIEW_LATER_BACKGROUND)) Cut();
}

void ViewFormatWalk::AddTable2(const ViewFormatPart& part) {
  if (!ForProperties()) return;
  RecordFixedPart table2 = FixedOf(part, ODS_VIEW_TABLE_FORMAT2);
  AddEmptyLine();
  AddCentre(MSG_ADDITIONAL_PROPERTIES);
  AddRecordFields(m_node, table2, kTable2Fields);
  // Without the signature the fields from byte 24 on are not taken as meaningful, and only the
  // first table's lines appear.
  if (table2.Word(VIEW_TABLE2_SIGNATURE_OFFSET) == VIEW_TABLE2_SIGNATURE)
    AddRecordFields(m_node, table2, kTable2SignedFields);
}

void ViewFormatWalk::AddFormat2(const ViewFormatPart& part) {
  if (!IsShare(part)) return;
  RecordFixedPart format2 = FixedOf(part, ODS_VIEW_COLUMN_FORMAT2);
  AddRecordFields(m_node, format2, kFormat2Fields);
  // The identifier is copied out as four 32-bit words instead of being read in place, because its
  // position in the record need not be aligned for them.
  uint32_t unid[4];
  std::memcpy(unid, format2.GetBytes() + VIEW_FORMAT2_UNID_OFFSET, sizeof unid);
  CKRVString text;
  FormatUnidDisplayText(unid, text);
  m_lines.AddProperty(MSG_RESORT_VIEW, text.GetText());
  // The remaining fields follow the identifier, so the lines keep the record's order.
  AddRecordFields(m_node, format2, kFormat2LaterFields);
}

void ViewFormatWalk::AddTable5(const ViewFormatPart& part) {
  if (!ForProperties()) return;
  RecordFixedPart table5 = FixedOf(part, VIEW_TABLE_FORMAT5_TYPE);
  AddEmptyLine();
  AddCentre(MSG_ADDITIONAL_V5);
  AddRecordFields(m_node, table5, kTable5Fields);
  m_node.AddPropertyThemeSetting(table5.Word(VIEW_TABLE5_THEME_OFFSET));
  // Held in a local because the array printer wants an address; the value is printed as an array
  // of one.
  const uint32_t reserved = table5.Dword(VIEW_TABLE5_RESERVED_OFFSET);
  m_node.AddPropertyDwordArray(MSG_PROPERTY_DW_RESERVED, &reserved, 1);
}

// The column's hide formula and twistie image, one level deeper under their own heading.
void ViewFormatWalk::AddFormat2Data(const ViewFormatPart& part) {
  // A second piece is present only when the column has a twistie image, so pieces[1] may be read
  // only under this test.
  const bool twistie = part.pieceCount > 1;
  // A column with neither formula nor image gets no heading at all.
  if (!IsShare(part) || (part.pieces[0].length == 0 && !twistie)) return;
  AddEmptyLine();
  AddCentre(MSG_COLUMN_PROPERTIES2);
  // Must be paired with LowerDepth at the end; a return added in between would leave all later
  // lines of the node indented.
  m_lines.RaiseDepth();
  if (part.pieces[0].length) {
    CKRVRecordReader hide = PieceOf(part, 0);
    m_node.AddPropertyFormula(MSG_PROPERTY_HIDE_WHEN, hide, part.pieces[0].length);
  }
  if (twistie) {
    CKRVRecordReader record = PieceOf(part, 1);
    m_node.AddPropertyEmbeddedRecord(MSG_TWISTIE_IMAGE, record, part.pieces[1].length);
  }
  m_lines.LowerDepth();
}

void ViewFormatWalk::AddTable6(const ViewFormatPart& part) {
  if (!ForProperties()) return;
  RecordFixedPart table6 = FixedOf(part, VIEW_TABLE_FORMAT6_TYPE);
  AddEmptyLine();
  AddCentre(MSG_ADDITIONAL_V6);
  // Uses the same label as the table part's second flags, but the value is a whole 32-bit number
  // without flag texts.
  m_node.AddPropertyDword(MSG_VIEW_FLAGS2, table6.Dword(VIEW_TABLE6_FLAGS_OFFSET));
  m_node.AddPropertyEnum(MSG_REPEAT_TYPE, table6.Word(VIEW_TABLE6_REPEAT_OFFSET), kRepeatTypes,
                         MSG_UNRECOGNIZED_RECORD);
}

void ViewFormatWalk::AddBackground(const ViewFormatPart& part) {
  if (!ForProperties()) return;
  // The image record follows without an empty line or heading of its own.
  CKRVRecordReader record = PieceOf(part, 0);
  m_node.AddPropertyEmbeddedRecord(MSG_BACKGROUND_IMAGE, record, part.pieces[0].length);
}

// Extended date and number formats, name formats and the last display settings of the
// share's column, one level deeper under their heading.
void ViewFormatWalk::AddColumnFormat(const ViewFormatPart& part) {
  // Tested before a printer is made, so the records of other columns cost no allocation.
  if (!IsShare(part)) return;
  for (const ColumnFormatPrinter& kind : kColumnFormatPrinters) {
    if (kind.kind != part.kind) continue;
    AddEmptyLine();
    AddCentre(kind.centre);
    AddEmptyLine();
    AddCentre(kind.heading);
    // The printer writes into a line list of its own, not into the node's; it is freed at the end
    // of this pass, after its lines were copied.
    const auto printer = kind.make(m_value, part);
    // The depth has to be raised before Print, since it is meant for the lines Print is about to
    // add.
    printer->Lines().RaiseDepth();
    printer->Print();
    // The texts are taken over as they are. They already carry the printer's depth, so m_lines is
    // not raised here as it is in AddFormat2Data.
    for (int32_t line = 0; line < printer->Lines().GetCount(); ++line)
      m_lines.AddCentreLine(printer->Lines().GetLine(line).GetText());
  }
}

void ViewFormatWalk::AddAlias(const ViewFormatPart& part) {
  if (!IsShare(part)) return;
  AddEmptyLine();
  CKRVRecordReader alias = PieceOf(part, 0);
  // The part's only piece is the alias, so its length is the whole text.
  m_node.AddPropertyQuotedText(MSG_SHARED_ALIAS, alias, part.pieces[0].length);
}

}  // namespace

// Any share other than VIEW_SHARE_PROPERTIES is taken as a column index. An index the value does
// not have is no error: it leaves the headings without that column's lines.
void AddViewFormatLines(CDIFFNodeData& node, const uint8_t* value, uint16_t length, int32_t share) {
  ViewFormatWalk(node, value, length, share).Run();
}

// The key is built twice, first without the title to learn how much room is left. A single
// snprintf could cut inside a character and would drop the closing quote and bracket.
void FormatViewColumnKey(uint16_t index, const uint8_t* title, uint16_t titleLength, CKRVString& key) {
  CKRVString format;
  LoadMessageString(MSG_COLUMN_KEY, &format);
  // The key without its title, then as much of the title as still fits, at a whole character.
  char bare[VIEW_COLUMN_KEY_BYTES];
  // Measuring the loaded text keeps this right for any wording, but the text must hold one integer
  // and one string placeholder, in this order. For index 5, "Column 5 ('') " takes 14 bytes.
  std::snprintf(bare, sizeof bare, format.GetText(), static_cast<int>(index), "");
  // One byte is kept for the terminator: 200 - 1 - 14 leaves 185 bytes for the title in the
  // example. It cannot go below 0, since `bare` holds at most 199 characters.
  const size_t room = sizeof bare - 1 - std::strlen(bare);
  const char* text = reinterpret_cast<const char*>(title);
  // The smaller of title length and room is the upper limit, and the result may be a little less
  // so that a multi-byte character is not split.
  const uint32_t fit = WholeCharBytes(text, static_cast<uint32_t>(std::min<size_t>(titleLength, room)), nullptr);
  // The title comes with a length and need not end in a zero, which the %s below requires; the
  // copy supplies it.
  const std::string cut(text, fit);
  char full[VIEW_COLUMN_KEY_BYTES];
  std::snprintf(full, sizeof full, format.GetText(), static_cast<int>(index), cut.c_str());
  key = CKRVString(full);
}

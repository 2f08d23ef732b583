// The view-map records' lines: the dataset's settings and shape defaults, the layout
// header, and the drawn objects' common part, own fields, name, label and points.
#include "compare/records/ViewMapRecordNodes.h"

#include <cstdio>

#include "core/messages/MessageText.h"
#include "richtext/records/ViewMapRecordLayout.h"
#include "rivov/ods.h"

namespace {

// Texts of this family's labels and values, registered by this library (from 80400;
// nothing stored depends on them).
enum : KRVSTATUS {
  // The numbers run on from MSG_RECT, so MSG_VISIBLE is 80401 and a name put in the middle shifts
  // the ones after it. That does no harm while the field tables use the names, but a new name also
  // needs its row in kViewMapMessages. Zero must stay free, because the zero rows below end the
  // tables.
  MSG_RECT = 80400, MSG_VISIBLE, MSG_SELECTABLE, MSG_LOCKED, MSG_IMAGEMAP_BITMAP, MSG_RTL_READING, MSG_NAME_LENGTH,
  MSG_LABEL_LENGTH, MSG_FONT_ID, MSG_TEXT_COLOR, MSG_ALIGNMENT, MSG_WORD_WRAP, MSG_NAME, MSG_LABEL,
  MSG_SHAPE_LINE_STYLE, MSG_SOLID, MSG_SHAPE_FILL_STYLE, MSG_POINTS, MSG_SHAPE_LINE_COLOR, MSG_SHAPE_FILL_FOREGROUND,
  MSG_SHAPE_FILL_BACKGROUND, MSG_SHAPE_LINE_WIDTH, MSG_VERSION, MSG_DATA_LENGTH, MSG_WIDTH_BYTES, MSG_HEIGHT_BITS,
  MSG_COLOR_PLANES, MSG_TOUCHED_QUESTION, MSG_CLICKED_QUESTION, MSG_HIGHLIGHT_OUTLINE_COLOR,
  MSG_HIGHLIGHT_FILL_COLOR, MSG_ACTION_TYPE, MSG_ACTION_STRING_LENGTH, MSG_HIGHLIGHT_OUTLINE_WIDTH, MSG_LINK_INFO,
  MSG_EXTRA_DATA_LENGTH, MSG_DESIGN_TYPE, MSG_ACTION_STRING, MSG_EXTRA_DATA, MSG_ACTION_NONE, MSG_OPEN_VIEW,
  MSG_OPEN_NAVIGATOR, MSG_ALIAS_FOLDER, MSG_OPEN_LINK, MSG_RUN_SCRIPT, MSG_RUN_FORMULA, MSG_OPEN_URL,
  MSG_DEFAULT_VIEW_LENGTH, MSG_GRID_SIZE, MSG_SHOW_GRID, MSG_SNAP_TO_GRID, MSG_SAVE_IMAGEMAP, MSG_AUTO_ADJUST,
  MSG_BACKGROUND_COLOR, MSG_HIGHLIGHT_TOUCHED, MSG_HIGHLIGHT_CLICKED, MSG_OUTLINE_COLOR, MSG_OUTLINE_WIDTH,
  MSG_OUTLINE_STYLE, MSG_FILL_COLOR, MSG_LINE_COLOR, MSG_FILL_FOREGROUND, MSG_FILL_BACKGROUND, MSG_LINE_STYLE,
  MSG_LINE_WIDTH, MSG_FILL_STYLE, MSG_SHAPE_DEFAULTS, MSG_LINE_DEFAULTS, MSG_REGION_DEFAULTS, MSG_BUTTON_DEFAULTS,
  MSG_BITMAP_DEFAULTS, MSG_TEXTBOX_DEFAULTS, MSG_PALETTE_ENTRIES, MSG_VIEW_DESIGN_TYPE, MSG_BACKGROUND_COLOR_VALUE,
  MSG_DEFAULT_VIEW,
};
// Rows are tied to the enumerators by number and not by position, so their order is free. The row
// with 0 and a null text ends the table and has to stay last.
const MessageTableEntry kViewMapMessages[] = {
    {MSG_RECT, "Rect"},
    {MSG_VISIBLE, "Visible"},
    {MSG_SELECTABLE, "Selectable"},
    {MSG_LOCKED, "Locked"},
    {MSG_IMAGEMAP_BITMAP, "Imagemap bitmap"},
    {MSG_RTL_READING, "RTL reading"},
    {MSG_NAME_LENGTH, "Name length"},
    {MSG_LABEL_LENGTH, "Label length"},
    {MSG_FONT_ID, "Font ID"},
    {MSG_TEXT_COLOR, "Text color"},
    {MSG_ALIGNMENT, "Alignment"},
    {MSG_WORD_WRAP, "Word wrap?"},
    {MSG_NAME, "Name"},
    {MSG_LABEL, "Label"},
    {MSG_SHAPE_LINE_STYLE, "Line Style"},
    {MSG_SOLID, "Solid"},
    {MSG_SHAPE_FILL_STYLE, "Fill Style"},
    {MSG_POINTS, "Points"},
    {MSG_SHAPE_LINE_COLOR, "Line Color"},
    {MSG_SHAPE_FILL_FOREGROUND, "Fill Foreground Color"},
    {MSG_SHAPE_FILL_BACKGROUND, "Fill Background Color"},
    {MSG_SHAPE_LINE_WIDTH, "Line Width"},
    {MSG_VERSION, "Version"},
    {MSG_DATA_LENGTH, "Data length "},
    {MSG_WIDTH_BYTES, "Width (bytes)"},
    {MSG_HEIGHT_BITS, "Height (bits)"},
    {MSG_COLOR_PLANES, "Color planes"},
    {MSG_TOUCHED_QUESTION, "Highlight when touched?"},
    {MSG_CLICKED_QUESTION, "Highlight when clicked?"},
    {MSG_HIGHLIGHT_OUTLINE_COLOR, "Highlight Outline Color"},
    {MSG_HIGHLIGHT_FILL_COLOR, "Highlight FillColor"},
    {MSG_ACTION_TYPE, "Action Type"},
    {MSG_ACTION_STRING_LENGTH, "Action String Length "},
    {MSG_HIGHLIGHT_OUTLINE_WIDTH, "Highlight Outline Width "},
    {MSG_LINK_INFO, "Link Info"},
    {MSG_EXTRA_DATA_LENGTH, "Extra Data Length "},
    {MSG_DESIGN_TYPE, "Design Type"},
    {MSG_ACTION_STRING, "Action String"},
    {MSG_EXTRA_DATA, "Extra Data"},
    {MSG_ACTION_NONE, "None"},
    {MSG_OPEN_VIEW, "Open a view"},
    {MSG_OPEN_NAVIGATOR, "Open another navigator"},
    {MSG_ALIAS_FOLDER, "Alias a folder"},
    {MSG_OPEN_LINK, "Open a link"},
    {MSG_RUN_SCRIPT, "Run script"},
    {MSG_RUN_FORMULA, "Run a formula"},
    {MSG_OPEN_URL, "Open URL"},
    {MSG_DEFAULT_VIEW_LENGTH, "Default view name length"},
    {MSG_GRID_SIZE, "Grid size"},
    {MSG_SHOW_GRID, "Show grid"},
    {MSG_SNAP_TO_GRID, "Snap to grid"},
    {MSG_SAVE_IMAGEMAP, "Save imagemap"},
    {MSG_AUTO_ADJUST, "Auto adjust"},
    {MSG_BACKGROUND_COLOR, "Background color"},
    {MSG_HIGHLIGHT_TOUCHED, "Highlight when touched"},
    {MSG_HIGHLIGHT_CLICKED, "Highlight when clicked"},
    {MSG_OUTLINE_COLOR, "Outline color"},
    {MSG_OUTLINE_WIDTH, "Outline width"},
    {MSG_OUTLINE_STYLE, "Outline style"},
    {MSG_FILL_COLOR, "Fill color"},
    {MSG_LINE_COLOR, "Line color"},
    {MSG_FILL_FOREGROUND, "Fill foreground color"},
    {MSG_FILL_BACKGROUND, "Fill background color"},
    {MSG_LINE_STYLE, "Line style"},
    {MSG_LINE_WIDTH, "Line width"},
    {MSG_FILL_STYLE, "Fill style"},
    {MSG_SHAPE_DEFAULTS, "Shape defaults"},
    {MSG_LINE_DEFAULTS, "Line defaults"},
    {MSG_REGION_DEFAULTS, "Region defaults"},
    {MSG_BUTTON_DEFAULTS, "Button defaults"},
    {MSG_BITMAP_DEFAULTS, "Bitmap defaults"},
    {MSG_TEXTBOX_DEFAULTS, "Textbox defaults"},
    {MSG_PALETTE_ENTRIES, "Palette entries required"},
    {MSG_VIEW_DESIGN_TYPE, "View design type"},
    {MSG_BACKGROUND_COLOR_VALUE, "Background color value"},
    {MSG_DEFAULT_VIEW, "Default view/folder"},
    {0, nullptr}};
// The registrar is a namespace-scope object, so the texts are registered while the library's
// static objects are constructed, before a record is printed in normal use.
const CKRVMessageTableRegistrar g_viewMapEnglish(kViewMapMessages, MESSAGE_LANGUAGE_ENGLISH);
// The Japanese entry registers the same table, so this family's labels read in English under both
// languages.
const CKRVMessageTableRegistrar g_viewMapJapanese(kViewMapMessages, MESSAGE_LANGUAGE_JAPANESE);

// Each row pairs a bit mask with its label, so a flags word of 0x0006 matches Visible (0x0002) and
// Selectable (0x0004). Bit 0x0001 has no row here. The row of zeros ends the list.
const NodeFlagEntry kObjectFlags[] = {{1, 0x0002, MSG_VISIBLE},         {1, 0x0004, MSG_SELECTABLE},
                                      {1, 0x0008, MSG_LOCKED},          {1, 0x0010, MSG_IMAGEMAP_BITMAP},
                                      {1, 0x0020, MSG_RTL_READING},     {0, 0, 0}};
// The value 0 is a real entry here, so the end row can be told from it only by its zero message,
// not by its zero value.
const NodeEnumEntry kLineStyles[] = {{0, MSG_SOLID}, {0, 0}};
// Solid is 1 for fills but 0 for lines, which is why the two styles cannot share one table.
const NodeEnumEntry kFillStyles[] = {{1, MSG_SOLID}, {0, 0}};
// The values are not contiguous: 7 has no row, so it falls to the MSG_UNRECOGNIZED_U text that the
// action type field names. As with the line styles, 0 is a real value and the end row is marked by
// its zero message.
const NodeEnumEntry kActionTypes[] = {{0, MSG_ACTION_NONE},   {1, MSG_OPEN_VIEW},     {2, MSG_OPEN_NAVIGATOR},
                                      {3, MSG_ALIAS_FOLDER},  {4, MSG_OPEN_LINK},     {5, MSG_RUN_SCRIPT},
                                      {6, MSG_RUN_FORMULA},   {8, MSG_OPEN_URL},      {0, 0}};
const NodeFlagEntry kDatasetFlags[] = {
    {1, 0x0001, MSG_SHOW_GRID}, {1, 0x0002, MSG_SNAP_TO_GRID}, {1, 0x0004, MSG_SAVE_IMAGEMAP}, {0, 0, 0}};

// Offsets below count from the end of the record's header (2 bytes in the byte-length
// form, 4 in the word-length form); a cursor piece names the offset of its length.

// The common part of every drawn object: its rectangle of four signed 32-bit values, then
// these (48 bytes after the header in all).
const RecordField kCoreFields[] = {
    {MSG_RECORD_FLAGS, FieldFormat::Flags16, VIEWMAP_SHAPE_FLAGS, 0, kObjectFlags},
    {MSG_NAME_LENGTH, FieldFormat::Word, VIEWMAP_SHAPE_NAME_LENGTH},
    {MSG_LABEL_LENGTH, FieldFormat::Word, VIEWMAP_SHAPE_LABEL_LENGTH},
    {MSG_FONT_ID, FieldFormat::FontId, VIEWMAP_SHAPE_FONT},
    {MSG_TEXT_COLOR, FieldFormat::Color, VIEWMAP_SHAPE_TEXT_COLOR},
    {MSG_ALIGNMENT, FieldFormat::Word, VIEWMAP_SHAPE_ALIGNMENT},
    {MSG_WORD_WRAP, FieldFormat::Word, VIEWMAP_SHAPE_WORD_WRAP},
    {MSG_RECORD_SPARE, FieldFormat::DwordArray, VIEWMAP_SHAPE_SPARE, 4},
};
// The name and the label follow the fixed part.
const RecordField kNameAndLabel[] = {
    {MSG_NAME, FieldFormat::QuotedText, 0, VIEWMAP_SHAPE_NAME_LENGTH},
    {MSG_LABEL, FieldFormat::QuotedText, 0, VIEWMAP_SHAPE_LABEL_LENGTH},
};

// Each object's own fields after the common part: a style (offsets from the end of the
// common part) and a tail after it (offsets from the end of the style).
const RecordField kFilledStyle[] = {
    {MSG_SHAPE_LINE_COLOR, FieldFormat::Color, 0},
    {MSG_SHAPE_FILL_FOREGROUND, FieldFormat::Color, 2},
    {MSG_SHAPE_FILL_BACKGROUND, FieldFormat::Color, 4},
    {MSG_SHAPE_LINE_STYLE, FieldFormat::Enum16, 6, 0, kLineStyles, MSG_UNRECOGNIZED_U},
    {MSG_SHAPE_LINE_WIDTH, FieldFormat::Word, 8},
    {MSG_SHAPE_FILL_STYLE, FieldFormat::Enum16, 10, 0, kFillStyles, MSG_UNRECOGNIZED_U},
};
// This style has no fill colors, so it takes 6 bytes where the filled style takes 12. An object
// that has a fill style all the same, the region, gets it from its tail.
const RecordField kLineStyle[] = {
    {MSG_SHAPE_LINE_COLOR, FieldFormat::Color, 0},
    {MSG_SHAPE_LINE_STYLE, FieldFormat::Enum16, 2, 0, kLineStyles, MSG_UNRECOGNIZED_U},
    {MSG_SHAPE_LINE_WIDTH, FieldFormat::Word, 4},
};
// These four words stand where the other objects keep their colors and line style; the words of
// the bitmap are printed as plain numbers.
const RecordField kBitmapStyle[] = {
    {MSG_DATA_LENGTH, FieldFormat::Word, 0},
    {MSG_WIDTH_BYTES, FieldFormat::Word, 2},
    {MSG_HEIGHT_BITS, FieldFormat::Word, 4},
    {MSG_COLOR_PLANES, FieldFormat::Word, 6},
};
// The length is in bytes and tells AddShapeLines where the tail starts. It is kept by hand beside
// the field list, so a field added to a style must also raise it, or the tail would be read from
// the wrong place.
struct ShapeStyle {
  std::span<const RecordField> fields;
  uint16_t length;
};
// Each field of these styles takes 2 bytes, so six fields give 12, three give 6 and four give 8.
const ShapeStyle kFilled{kFilledStyle, 12}, kLined{kLineStyle, 6}, kBitmapData{kBitmapStyle, 8};

// For a DwordArray the last number is a count of 32-bit values, here 4 or 16 bytes, whereas for
// the cursor pieces the same place holds the offset of a length.
const RecordField kSpareTail[] = {{MSG_RECORD_SPARE, FieldFormat::DwordArray, 0, 4}};
// The fill style takes the first 2 bytes of this tail, so the spare values start at 2 and not at
// 0.
const RecordField kFillTail[] = {
    {MSG_SHAPE_FILL_STYLE, FieldFormat::Enum16, 0, 0, kFillStyles, MSG_UNRECOGNIZED_U},
    {MSG_RECORD_SPARE, FieldFormat::DwordArray, 2, 4},
};
// The point count opens these tails; the small polyline keeps a word after it unshown.
const RecordField kPointsTail[] = {{MSG_POINTS, FieldFormat::Word, 0}, {MSG_RECORD_SPARE, FieldFormat::DwordArray, 2, 4}};
// The count fills bytes 0 and 1 and the unshown word bytes 2 and 3, which moves the spare values
// to 4. With kPointsTail they would be read 2 bytes too early.
const RecordField kSmallPolylineTail[] = {
    {MSG_POINTS, FieldFormat::Word, 0},
    {MSG_RECORD_SPARE, FieldFormat::DwordArray, 4, 4},
};

// A drawn object: its header form, its fixed part (a structure type, else a raw length),
// its style and tail, and whether its points follow its name and label.
struct ShapeLayout {
  // The form decides both how the header is read and how far the common part is shifted: 2 bytes
  // for Byte, 4 for Word.
  RecordHeaderForm header;
  // Exactly one of this and rawLength is nonzero in each layout below; the fixed part is built
  // from whichever is given.
  uint16_t odsType;
  uint16_t rawLength;
  ShapeStyle style;
  std::span<const RecordField> tail;
  // May be true only with a tail whose first word is the point count, since AddShapeLines takes
  // the count from the tail's start.
  bool points;
};
// Short names that keep the layout rows narrow; the header layout, the action and the dataset use
// them too.
constexpr RecordHeaderForm B = RecordHeaderForm::Byte, W = RecordHeaderForm::Word;
// The layouts are named objects with static storage because AddShapeLines takes them as template
// arguments by reference. Each one yields a function of its own that needs only the node and the
// record.
const ShapeLayout kBitmap{B, ODS_VIEWMAP_BITMAP, 0, kBitmapData, kSpareTail, false};
const ShapeLayout kRect{B, ODS_VIEWMAP_RECT, 0, kFilled, kSpareTail, false};
const ShapeLayout kPolygonByte{B, ODS_VIEWMAP_POLYGON_BYTE, 0, kFilled, kPointsTail, true};
const ShapeLayout kPolylineByte{B, ODS_VIEWMAP_POLYLINE_BYTE, 0, kLined, kSmallPolylineTail, true};
// The region has the short line style followed by the fill tail, so its fill style is found at 2 +
// 48 + 6 = 56 from the start of the record.
const ShapeLayout kRegion{B, ODS_VIEWMAP_REGION, 0, kLined, kFillTail, false};
const ShapeLayout kTextBox{W, ODS_VIEWMAP_TEXTBOX, 0, kFilled, kSpareTail, false};
// This has the same style and tail as the byte-length polygon, but its 4-byte header puts the
// point count at 4 + 48 + 12 = 64 instead of 62.
const ShapeLayout kPolygon{W, 0, VIEWMAP_POLYGON_LENGTH, kFilled, kPointsTail, true};
const ShapeLayout kPolyline{W, 0, VIEWMAP_POLYLINE_LENGTH, kLined, kPointsTail, true};

// The heading "Points" and one line per point: two 32-bit values at the cursor.
void AddPointList(CDIFFNodeData& node, CKRVRecordReader& cursor, uint16_t count) {
  // The heading is added before the count is looked at, so an object with no points still shows
  // it, with nothing below.
  AddHeading(node, MSG_POINTS);
  node.Lines().RaiseDepth();
  for (uint16_t k = 0; k < count; ++k) {
    int32_t x = 0, y = 0;
    // The values are read in stored order, x first, and each read moves the cursor on. When the
    // record ends within a point, that point is dropped, an error line takes its place and the
    // rest of the count is ignored.
    if (!cursor.ReadOds(ODS_LONG, &x) || !cursor.ReadOds(ODS_LONG, &y)) {
      node.Lines().AddErrorLine(STATUS_RECORD_PAST_END);
      break;
    }
    // The longest line has two 11-character numbers such as -2147483648 and 10 characters of fixed
    // text, 33 with the terminator, so 64 bytes hold it.
    char text[64];
    // The casts make the arguments match %ld on platforms where int32_t is not a long.
    std::snprintf(text, sizeof text, "x = %ld, y = %ld", static_cast<long>(x), static_cast<long>(y));
    node.Lines().AddLine(text);
  }
  // The loop leaves by break and not by return so that this line runs after an error as well;
  // otherwise the lines added later would stay indented.
  node.Lines().LowerDepth();
}

// Prints one drawn object of the given layout: header, rectangle, common fields, style, tail, name
// and label, then the points if it has them. Fields of the fixed part are found by offset, while
// the name, label and points are taken one after another from the part's cursor, so their order
// must match the record.
template <const ShapeLayout& layout>
void AddShapeLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  RecordFixedPart part(record, layout.odsType, layout.rawLength);
  // A header that cannot be added ends the object here, before any field is read at an offset that
  // depends on it.
  if (!AddRecordHeader(node, part, layout.header)) return;
  const uint16_t base = layout.header == B ? RECORD_BYTE_HEADER_SIZE : RECORD_WORD_HEADER_SIZE;
  auto coordinate = [&](uint16_t at) {
    // The value is cast to signed because coordinates can be negative: 0xFFFFFFFF becomes -1. The
    // inner cast is needed since adding 16-bit values gives an int.
    return static_cast<int32_t>(part.Dword(static_cast<uint16_t>(base + VIEWMAP_SHAPE_RECT + at)));
  };
  node.AddPropertyRect(MSG_RECT, coordinate(0), coordinate(4), coordinate(8), coordinate(12));
  // All three offsets count from the start of the record. With the 48-byte common part, a
  // rectangle has base 2, style 50 and tail 62, and a text box 4, 52 and 64.
  const uint16_t style = base + VIEWMAP_SHAPE_CORE_LENGTH, tail = style + layout.style.length;
  // The chain stops at the first group that fails, and the points are then left out too. The name
  // and label come last because they lie behind the fixed part, and they are given the base so
  // that the offsets of their lengths resolve within the common part.
  if (!AddRecordFieldsFrom(node, part, kCoreFields, base) ||
      !AddRecordFieldsFrom(node, part, layout.style.fields, style) ||
      !AddRecordFieldsFrom(node, part, layout.tail, tail) || !AddRecordFieldsFrom(node, part, kNameAndLabel, base))
    return;
  // The count comes from the fixed part, but the points are read where the cursor stands after the
  // label. Reading them sooner would take the name's bytes for coordinates.
  if (layout.points) AddPointList(node, part.Cursor(), part.Word(tail));
}

// The layout header.
const RecordField kHeaderFields[] = {{MSG_VERSION, FieldFormat::Word, 2}, {MSG_NAME_LENGTH, FieldFormat::Word, 4}};
// Fixed fields are all that is printed for this record, so the shared AddLayoutLines serves it and
// no function is written here.
const RecordLayout kHeaderLayout{ODS_VIEWMAP_HEADER, 0, B, kHeaderFields};

// An action: its highlight and type, the link, then its action string by the type.
const RecordField kActionHead[] = {
    {MSG_TOUCHED_QUESTION, FieldFormat::Word, VIEWMAP_ACTION_TOUCHED},
    {MSG_CLICKED_QUESTION, FieldFormat::Word, VIEWMAP_ACTION_CLICKED},
    {MSG_HIGHLIGHT_OUTLINE_COLOR, FieldFormat::Color, VIEWMAP_ACTION_OUTLINE_COLOR},
    {MSG_HIGHLIGHT_FILL_COLOR, FieldFormat::Color, VIEWMAP_ACTION_FILL_COLOR},
    {MSG_ACTION_TYPE, FieldFormat::Enum16, VIEWMAP_ACTION_TYPE, 0, kActionTypes, MSG_UNRECOGNIZED_U},
    {MSG_ACTION_STRING_LENGTH, FieldFormat::Word, VIEWMAP_ACTION_STRING_LENGTH},
    {MSG_HIGHLIGHT_OUTLINE_WIDTH, FieldFormat::Word, VIEWMAP_ACTION_OUTLINE_WIDTH},
    {MSG_SHAPE_LINE_STYLE, FieldFormat::Enum16, VIEWMAP_ACTION_LINE_STYLE, 0, kLineStyles, MSG_UNRECOGNIZED_U},
};
// The action's fields are split into two tables because the link, which is printed by a call of
// its own, comes between them.
const RecordField kActionTail[] = {
    {MSG_EXTRA_DATA_LENGTH, FieldFormat::Word, VIEWMAP_ACTION_EXTRA_LENGTH},
    {MSG_DESIGN_TYPE, FieldFormat::Word, VIEWMAP_ACTION_DESIGN_TYPE},
    {MSG_RECORD_SPARE, FieldFormat::DwordArray, VIEWMAP_ACTION_SPARE, 2},
};
// The dump is read at the cursor, behind the action string, and its size comes from the length
// field in the fixed part.
const RecordField kActionExtra[] = {{MSG_EXTRA_DATA, FieldFormat::HexDump, 0, VIEWMAP_ACTION_EXTRA_LENGTH}};

// Prints an action record. Its offsets are used without adding a header size, so unlike those of
// the drawn objects they count from the start of the record. The string and the extra data follow
// the fixed part in that order and share one cursor.
void AddActionLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  RecordFixedPart part(record, ODS_VIEWMAP_ACTION, 0);
  if (!AddRecordHeader(node, part, W)) return;
  AddRecordFields(node, part, kActionHead);
  // The link is handed over as a pointer into the fixed part's bytes, so it points at memory that
  // belongs to part.
  node.AddPropertyNoteLink(MSG_LINK_INFO, part.GetBytes() + VIEWMAP_ACTION_LINK);
  AddRecordFields(node, part, kActionTail);
  // A zero length means there is no string, and no line is added for it.
  if (const uint16_t length = part.Word(VIEWMAP_ACTION_STRING_LENGTH)) {
    CKRVRecordReader& cursor = part.Cursor();
    // The type decides only how the string is shown. Types without a case, unknown ones included,
    // still go through the default, so the string is read and the extra data behind it is found at
    // the right place.
    switch (part.Word(VIEWMAP_ACTION_TYPE)) {
      case VIEWMAP_RUN_SCRIPT:
        node.AddPropertyMultiLineText(MSG_ACTION_STRING, cursor, length);
        break;
      case VIEWMAP_RUN_FORMULA:
        node.AddPropertyFormula(MSG_ACTION_STRING, cursor, length);
        break;
      default:
        node.AddPropertyQuotedText(MSG_ACTION_STRING, cursor, length);
        break;
    }
    // After a failed read the cursor no longer marks where the extra data begins, so nothing more
    // is printed.
    if (cursor.Failed()) return;
  }
  if (part.Word(VIEWMAP_ACTION_EXTRA_LENGTH)) AddRecordFields(node, part, kActionExtra);
}

// The dataset: its settings, six groups of shape defaults, and the default view's name.
const RecordField kDatasetHead[] = {
    {MSG_VERSION, FieldFormat::Word, VIEWMAP_DATASET_VERSION},
    {MSG_DEFAULT_VIEW_LENGTH, FieldFormat::Word, VIEWMAP_DATASET_VIEW_NAME_LENGTH},
    {MSG_GRID_SIZE, FieldFormat::Word, VIEWMAP_DATASET_GRID_SIZE},
    {MSG_RECORD_FLAGS, FieldFormat::Flags16, VIEWMAP_DATASET_FLAGS, 0, kDatasetFlags},
    {MSG_AUTO_ADJUST, FieldFormat::Word, VIEWMAP_DATASET_AUTO_ADJUST},
    {MSG_BACKGROUND_COLOR, FieldFormat::Color, VIEWMAP_DATASET_BACKGROUND},
};
// A style: the short style's six words, then, in the full style, six more and, in some
// groups, a font.
const RecordField kStyleFields[] = {
    {MSG_HIGHLIGHT_TOUCHED, FieldFormat::Word, 0}, {MSG_HIGHLIGHT_CLICKED, FieldFormat::Word, 2},
    {MSG_OUTLINE_COLOR, FieldFormat::Color, 4},    {MSG_OUTLINE_WIDTH, FieldFormat::Word, 6},
    {MSG_OUTLINE_STYLE, FieldFormat::Word, 8},     {MSG_FILL_COLOR, FieldFormat::Color, 10},
    {MSG_LINE_COLOR, FieldFormat::Color, 12},      {MSG_FILL_FOREGROUND, FieldFormat::Color, 14},
    {MSG_FILL_BACKGROUND, FieldFormat::Color, 16}, {MSG_LINE_STYLE, FieldFormat::Word, 18},
    {MSG_LINE_WIDTH, FieldFormat::Word, 20},       {MSG_FILL_STYLE, FieldFormat::Word, 22},
    {MSG_FONT_ID, FieldFormat::FontId, 24},
};
// These count entries of kStyleFields, not bytes. The first 6 end with the fill color at offset
// 10, the first 12 with the fill style at 22, and the 13th is the font at 24.
enum : size_t { SHORT_STYLE = 6, FULL_STYLE = 12, FULL_STYLE_WITH_FONT = 13 };
// One group of defaults: its heading, where its style starts in the record, and how many entries
// of the shared field list it has.
struct StyleGroup {
  KRVSTATUS label;
  uint16_t offset;
  size_t fields;
};
// The groups are printed in this order. Each finds its own place by offset, so changing the order
// changes only the report.
const StyleGroup kStyleGroups[] = {
    {MSG_SHAPE_DEFAULTS, VIEWMAP_DATASET_SHAPE_DEFAULTS, FULL_STYLE_WITH_FONT},
    {MSG_LINE_DEFAULTS, VIEWMAP_DATASET_LINE_DEFAULTS, FULL_STYLE},
    {MSG_REGION_DEFAULTS, VIEWMAP_DATASET_REGION_DEFAULTS, SHORT_STYLE},
    {MSG_BUTTON_DEFAULTS, VIEWMAP_DATASET_BUTTON_DEFAULTS, FULL_STYLE_WITH_FONT},
    {MSG_BITMAP_DEFAULTS, VIEWMAP_DATASET_BITMAP_DEFAULTS, SHORT_STYLE},
    {MSG_TEXTBOX_DEFAULTS, VIEWMAP_DATASET_TEXTBOX_DEFAULTS, FULL_STYLE_WITH_FONT},
};
// Kept apart from kDatasetHead so that these lines come after the six groups.
const RecordField kDatasetTail[] = {
    {MSG_PALETTE_ENTRIES, FieldFormat::Word, VIEWMAP_DATASET_PALETTE_ENTRIES},
    {MSG_VIEW_DESIGN_TYPE, FieldFormat::Word, VIEWMAP_DATASET_DESIGN_TYPE},
    {MSG_BACKGROUND_COLOR_VALUE, FieldFormat::ColorGroup, VIEWMAP_DATASET_BACKGROUND_VALUE},
    {MSG_RECORD_SPARE, FieldFormat::DwordArray, VIEWMAP_DATASET_SPARE, 14},
};
const RecordField kDatasetView[] = {
    {MSG_DEFAULT_VIEW, FieldFormat::QuotedText, 0, VIEWMAP_DATASET_VIEW_NAME_LENGTH}};

// Prints the dataset in three steps: the settings, the groups, and the closing fields with the
// view's name. As in the action, offsets count from the start of the record.
void AddDatasetLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  RecordFixedPart part(record, ODS_VIEWMAP_DATASET, 0);
  if (!AddRecordHeader(node, part, W)) return;
  AddRecordFields(node, part, kDatasetHead);
  for (const StyleGroup& group : kStyleGroups) {
    AddHeading(node, group.label);
    node.Lines().RaiseDepth();
    // The list's offsets are relative to a style, so the group's offset is passed as the base and
    // one list serves six places. The count must not exceed the 13 entries, since taking more from
    // a span is undefined.
    AddRecordFieldsFrom(node, part, std::span<const RecordField>(kStyleFields).first(group.fields), group.offset);
    node.Lines().LowerDepth();
  }
  AddRecordFields(node, part, kDatasetTail);
  // The name is the only piece read at the cursor, so it starts right behind the fixed part. With
  // a zero length the line is left out.
  if (part.Word(VIEWMAP_DATASET_VIEW_NAME_LENGTH)) AddRecordFields(node, part, kDatasetView);
}

}  // namespace

// Each line ties a node class to the function that prints its record; the template instances fit
// because they take the same two arguments. Classes that have only an anchor below, such as the
// ellipse, derive from a class listed here and print through it.
DIFF_RECORD_LINES(CDIFFCDVMDatasetNodeData, AddDatasetLines)
DIFF_RECORD_LINES(CDIFFCDVMHeaderNodeData, AddLayoutLines<kHeaderLayout>)
DIFF_RECORD_LINES(CDIFFCDVMBitmapNodeData, AddShapeLines<kBitmap>)
DIFF_RECORD_LINES(CDIFFCDVMRectNodeData, AddShapeLines<kRect>)
DIFF_RECORD_LINES(CDIFFCDVMPolygonByteNodeData, AddShapeLines<kPolygonByte>)
DIFF_RECORD_LINES(CDIFFCDVMPolylineByteNodeData, AddShapeLines<kPolylineByte>)
DIFF_RECORD_LINES(CDIFFCDVMRegionNodeData, AddShapeLines<kRegion>)
DIFF_RECORD_LINES(CDIFFCDVMTextBoxNodeData, AddShapeLines<kTextBox>)
DIFF_RECORD_LINES(CDIFFCDVMPolygonNodeData, AddShapeLines<kPolygon>)
DIFF_RECORD_LINES(CDIFFCDVMPolylineNodeData, AddShapeLines<kPolyline>)
DIFF_RECORD_LINES(CDIFFCDVMActionNodeData, AddActionLines)

DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDVMDatasetNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDVMHeaderNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDVMCoreNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDVMRectNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDVMRegionNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDVMPolygonByteNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDVMPolygonNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDVMActionNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDVMBitmapNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDVMPolylineByteNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDVMTextBoxNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDVMPolylineNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDVMEllipseNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDVMRndRectNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDVMButtonNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDVMCircleNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDVMPolyRgnByteNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDVMPolyRgnNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDVMAction2NodeData)

// The frameset records' lines: fixed parts copied raw with their stated lengths, a
// frameset's size list, and a frame's name, target and border caption parts.
#include "compare/records/FramesetRecordNodes.h"

#include "core/messages/MessageText.h"
#include "richtext/buffer/RecordReader.h"
#include "richtext/records/FramesetLayout.h"

namespace {

// Texts of this family's labels, values and line formats, registered by this library
// (from 80800; nothing stored depends on them).
enum : KRVSTATUS {
  // The identifiers count up by one from 80800, so MSG_FRAME_BORDER_WIDTH is 80801. A name
  // inserted in the middle shifts every later number, which is harmless while nothing stores them.
  // Each name also needs its row in kFramesetMessages.
  MSG_BORDER_IS_SET = 80800, MSG_FRAME_BORDER_WIDTH, MSG_DEFAULT_7, MSG_FRAME_SPACING_WIDTH, MSG_DEFAULT_0,
  MSG_FRAME_BORDER_COLOR, MSG_BY_AVAIL_1, MSG_RESERVED_1, MSG_RESERVED_2, MSG_RESERVED_3, MSG_RESERVED_4,
  MSG_RESERVED_5, MSG_RESERVED_6, MSG_RESERVED_7, MSG_ROW_FORMAT, MSG_COLUMN_FORMAT, MSG_PIXELS, MSG_PERCENTAGE,
  MSG_RELATIVE, MSG_LENGTH_BAD, MSG_BORDER_3D, MSG_MARGIN_WIDTH_SPECIFIED, MSG_MARGIN_HEIGHT_SPECIFIED,
  MSG_BORDER_COLOR_SPECIFIED, MSG_SCROLLING_SPECIFIED, MSG_RIVOV_BORDER, MSG_SHOW_ARROWS, MSG_OPEN_PERCENT,
  MSG_INITIAL_FOCUS, MSG_RTL_ORDER, MSG_DATA_FLAGS, MSG_RIVOV_STYLE, MSG_CAPTION_FONT_COLOR_SET, MSG_CAPTION_SET,
  MSG_CAPTION_FONT_NAME_SET, MSG_NO_RESIZE, MSG_SCROLLING_IS, MSG_ALWAYS_ON, MSG_NEVER_ON, MSG_ON_AUTOMATIC,
  MSG_SCROLL_UNDEFINED, MSG_DEFAULT, MSG_MARGIN_WIDTH, MSG_MARGIN_HEIGHT, MSG_DW_RESERVED, MSG_NAME_LENGTH,
  MSG_TARGET_LENGTH, MSG_BORDER_COLOR, MSG_W_RESERVED, MSG_FRAME_NAME, MSG_FRAME_TARGET, MSG_CAPTION_FORMULA,
  MSG_CAPTION_ALIGN, MSG_TOP, MSG_BOTTOM, MSG_LEFT, MSG_RIGHT, MSG_UNDEFINED, MSG_CAPTION_JUSTIFY, MSG_CENTER,
  MSG_CAPTION_OPEN, MSG_CAPTION_BACKGROUND, MSG_CAPTION_FONT, MSG_CAPTION_FONT_COLOR, MSG_CAPTION_FONT_NAME,
  MSG_HEADER_VERSION, MSG_FRAME_COUNT,
};
// The rows pair an identifier with its text, and the row with the null text closes the list, so
// new rows go in front of it. The two texts with placeholders take an index, a size and a unit
// text in that order, and the call in AddSizeList has to pass exactly those types.
const MessageTableEntry kFramesetMessages[] = {
    {MSG_BORDER_IS_SET, "Border is set."},
    {MSG_FRAME_BORDER_WIDTH, "Frame border width"},
    {MSG_DEFAULT_7, "Default (7 pixels)"},
    {MSG_FRAME_SPACING_WIDTH, "Frame spacing width"},
    {MSG_DEFAULT_0, "Default (0 pixels)"},
    {MSG_FRAME_BORDER_COLOR, "Frame border color"},
    {MSG_BY_AVAIL_1, "byAvail1"},
    {MSG_RESERVED_1, "Reserved1"},
    {MSG_RESERVED_2, "Reserved2"},
    {MSG_RESERVED_3, "Reserved3"},
    {MSG_RESERVED_4, "Reserved4"},
    {MSG_RESERVED_5, "Reserved5"},
    {MSG_RESERVED_6, "Reserved6"},
    {MSG_RESERVED_7, "Reserved7"},
    {MSG_ROW_FORMAT, "Row %d frameset height:  %d %s"},
    {MSG_COLUMN_FORMAT, "Column %d frameset width:  %d %s"},
    {MSG_PIXELS, "pixels"},
    {MSG_PERCENTAGE, "percentage"},
    {MSG_RELATIVE, "relative"},
    {MSG_LENGTH_BAD, "Frameset length is bad."},
    {MSG_BORDER_3D, "3D Border"},
    {MSG_MARGIN_WIDTH_SPECIFIED, "Margin width is specified"},
    {MSG_MARGIN_HEIGHT_SPECIFIED, "Margin height is specified"},
    {MSG_BORDER_COLOR_SPECIFIED, "Frame border color is specified"},
    {MSG_SCROLLING_SPECIFIED, "Scolling style specified"},
    {MSG_RIVOV_BORDER, "Rivov only border is set"},
    {MSG_SHOW_ARROWS, "Show Arrows"},
    {MSG_OPEN_PERCENT, "Open value is percent"},
    {MSG_INITIAL_FOCUS, "Initial focus"},
    {MSG_RTL_ORDER, "RTL reading order"},
    {MSG_DATA_FLAGS, "DataFlags"},
    {MSG_RIVOV_STYLE, "Frame border is Rivov style"},
    {MSG_CAPTION_FONT_COLOR_SET, "Border caption font and color info is specified"},
    {MSG_CAPTION_SET, "Border caption info is specified"},
    {MSG_CAPTION_FONT_NAME_SET, "Border caption font name is specified"},
    {MSG_NO_RESIZE, "No resize"},
    {MSG_SCROLLING_IS, "Scrolling is "},
    {MSG_ALWAYS_ON, "always on."},
    {MSG_NEVER_ON, "never on."},
    {MSG_ON_AUTOMATIC, "on automatic."},
    {MSG_SCROLL_UNDEFINED, "Scroll style is undefined."},
    {MSG_DEFAULT, "Default"},
    {MSG_MARGIN_WIDTH, "Margin width"},
    {MSG_MARGIN_HEIGHT, "Margin height"},
    {MSG_DW_RESERVED, "dwReserved"},
    {MSG_NAME_LENGTH, "Name length"},
    {MSG_TARGET_LENGTH, "Target length"},
    {MSG_BORDER_COLOR, "Border color"},
    {MSG_W_RESERVED, "wReserved"},
    {MSG_FRAME_NAME, "Frame Name"},
    {MSG_FRAME_TARGET, "Frame Target"},
    {MSG_CAPTION_FORMULA, "Border caption formula"},
    {MSG_CAPTION_ALIGN, "Border caption align"},
    {MSG_TOP, "Top"},
    {MSG_BOTTOM, "Bottom"},
    {MSG_LEFT, "Left"},
    {MSG_RIGHT, "Right"},
    {MSG_UNDEFINED, "Undefined"},
    {MSG_CAPTION_JUSTIFY, "Border caption justify"},
    {MSG_CENTER, "Center"},
    {MSG_CAPTION_OPEN, "Border caption open"},
    {MSG_CAPTION_BACKGROUND, "Border caption background color"},
    {MSG_CAPTION_FONT, "Border caption font"},
    {MSG_CAPTION_FONT_COLOR, "Border caption font color"},
    {MSG_CAPTION_FONT_NAME, "Border caption font name"},
    {MSG_HEADER_VERSION, "Header Version Number"},
    {MSG_FRAME_COUNT, "Total number of framesets and frames"},
    {0, nullptr}};
// Both registrars take the same table, so the Japanese messages show the English words as well.
const CKRVMessageTableRegistrar g_framesetEnglish(kFramesetMessages, MESSAGE_LANGUAGE_ENGLISH);
const CKRVMessageTableRegistrar g_framesetJapanese(kFramesetMessages, MESSAGE_LANGUAGE_JAPANESE);

// Short name for the header form that all three record kinds in this family pass on.
constexpr RecordHeaderForm W = RecordHeaderForm::Word;

// A field printed only when its flag is set, else its label with a default text.
struct FlaggedField {
  // A mask tested against the record's flags: if it holds several bits, one of them being set is
  // enough to print the stored value.
  uint32_t flag;
  // Its label heads the line in both outcomes; its format and offset count only when the flag is
  // set.
  RecordField field;
  KRVSTATUS defaultText;
};
// Prints one line either way, so the label appears even when the record leaves the value unset.
// With the flag clear the stored value is not read at all, and whatever the field holds then does
// not show up.
void AddFlaggedField(CDIFFNodeData& node, RecordFixedPart& part, uint32_t flags, const FlaggedField& flagged) {
  // The braces make a span of one element from the single field, because AddRecordFields takes a
  // list.
  if (flags & flagged.flag)
    AddRecordFields(node, part, {&flagged.field, 1});
  else
    node.AddPropertyMessage(flagged.field.label, flagged.defaultText);
}

// ---- Frameset ----
// Its flags, and its rows or columns after the fixed part.
const RecordField kBorderSet[] = {{MSG_BORDER_IS_SET, FieldFormat::Byte, FRAMESET_BORDER_ENABLE}};
// With the flag set the stored word is printed; with it clear the line reads "Default (7 pixels)"
// even if the word holds another number.
const FlaggedField kBorderWidth{FRAMESET_HAS_BORDER_WIDTH,
                                {MSG_FRAME_BORDER_WIDTH, FieldFormat::Word, FRAMESET_BORDER_WIDTH}, MSG_DEFAULT_7};
const FlaggedField kSpacing{FRAMESET_SPACING_BITS, {MSG_FRAME_SPACING_WIDTH, FieldFormat::Word, FRAMESET_SPACING_WIDTH},
                            MSG_DEFAULT_0};
// Printed whatever the flags say, unlike the border and spacing values above. All of these lie at
// fixed offsets, so printing them does not depend on the size list that follows.
const RecordField kFramesetTail[] = {
    {MSG_FRAME_BORDER_COLOR, FieldFormat::ColorGroup, FRAMESET_BORDER_COLOR},
    {MSG_BY_AVAIL_1, FieldFormat::Byte, FRAMESET_AVAILABLE},
    {MSG_RESERVED_1, FieldFormat::Word, FRAMESET_RESERVED1},
    {MSG_RESERVED_2, FieldFormat::Word, FRAMESET_RESERVED2},
    {MSG_RESERVED_3, FieldFormat::Word, FRAMESET_RESERVED3},
    {MSG_RESERVED_4, FieldFormat::Word, FRAMESET_RESERVED4},
    {MSG_RESERVED_5, FieldFormat::Word, FRAMESET_RESERVED5},
    {MSG_RESERVED_6, FieldFormat::Word, FRAMESET_RESERVED6},
};
// Kept apart from kFramesetTail because the theme setting is printed between the two through a
// call of its own.
const RecordField kFramesetLast[] = {{MSG_RESERVED_7, FieldFormat::Byte, FRAMESET_LAST_RESERVED}};
// The closing row is recognised by its zero text identifier, not by its value.
const NodeEnumEntry kSizeTypes[] = {{1, MSG_PIXELS}, {2, MSG_PERCENTAGE}, {3, MSG_RELATIVE}, {0, 0}};

// Turns the type word of a size entry into its unit text. Types 1, 2 and 3 are known; for example,
// 2 gives "percentage".
KRVSTATUS SizeTypeText(uint16_t type) {
  for (const NodeEnumEntry* entry = kSizeTypes; entry->textId; ++entry)
    if (entry->value == type) return entry->textId;
  // An unknown type, 0 included, yields the error text, which then stands in the line where the
  // unit would be. The size itself is still printed.
  return MSG_LENGTH_BAD;
}

// Two rows or more make a list of rows; otherwise the columns follow one entry further on.
void AddSizeList(CDIFFNodeData& node, RecordFixedPart& part) {
  // With 3 rows and 1 column this is true and three row lines follow. With 1 row and 2 columns it
  // is false and two column lines follow. The two lists are never both printed.
  const bool rows = part.Word(FRAMESET_ROW_COUNT) >= 2;
  const uint16_t count = part.Word(rows ? FRAMESET_ROW_COUNT : FRAMESET_COLUMN_COUNT);
  // Leaving here comes before the skip below, so a frameset with fewer than two rows and no
  // columns prints no list and reports no error, even if nothing follows the fixed part.
  if (count == 0) return;
  // A reference, so each Take moves the part's own read position on.
  CKRVRecordReader& cursor = part.Cursor();
  const uint8_t* entry = nullptr;
  // Steps over one entry without printing it. With 1 row and 2 columns, three entries are taken
  // and the last two become columns 1 and 2.
  if (!rows && !cursor.Take(FRAMESET_SIZE_ENTRY, &entry)) return node.Lines().AddErrorLine(STATUS_RECORD_PAST_END);
  for (uint16_t k = 1; k <= count; ++k) {
    // A count larger than the data ends the list with an error line; the lines already added for
    // earlier entries stay.
    if (!cursor.Take(FRAMESET_SIZE_ENTRY, &entry)) return node.Lines().AddErrorLine(STATUS_RECORD_PAST_END);
    CKRVString type, line;
    LoadMessageString(SizeTypeText(ReadLittleWord(entry)), &type);
    // An entry starts with the type word and has the size word two bytes in, both little-endian.
    // If the first row's entry begins with bytes 02 00 32 00, type 2 and size 50 give "Row 1
    // frameset height:  50 percentage". The casts match the int that %d expects.
    FormatMessageString(rows ? MSG_ROW_FORMAT : MSG_COLUMN_FORMAT, &line, static_cast<int>(k),
                        static_cast<int>(ReadLittleWord(entry + 2)), type.GetText());
    node.Lines().AddLine(line.GetText());
  }
}

// Prints the fixed part in pieces, since some lines depend on flags, and then the size list.
// Nothing more is printed if the header step fails.
void AddFramesetLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  RecordFixedPart part(record, 0, FRAMESET_LENGTH);
  if (!AddRecordHeader(node, part, W)) return;
  const uint32_t flags = part.Dword(FRAMESET_FLAGS);
  // Unlike the width and spacing, this line is left out entirely when its flag is clear, with no
  // default text.
  if (flags & FRAMESET_HAS_BORDER) AddRecordFields(node, part, kBorderSet);
  AddFlaggedField(node, part, flags, kBorderWidth);
  AddFlaggedField(node, part, flags, kSpacing);
  AddRecordFields(node, part, kFramesetTail);
  node.AddPropertyThemeSetting(part.Byte(FRAMESET_THEME));
  AddRecordFields(node, part, kFramesetLast);
  // Comes after the fixed fields, so the list's lines, or an error line from a short list, stand
  // below them.
  AddSizeList(node, part);
}

// ---- Frame ----
const NodeFlagEntry kFrameFlags[] = {
    {1, 0x1, MSG_BORDER_3D},         {1, 0x2, MSG_MARGIN_WIDTH_SPECIFIED}, {1, 0x4, MSG_MARGIN_HEIGHT_SPECIFIED},
    {1, 0x8, MSG_BORDER_COLOR_SPECIFIED}, {1, 0x10, MSG_SCROLLING_SPECIFIED}, {1, 0x20, MSG_RIVOV_BORDER},
    {1, 0x40, MSG_SHOW_ARROWS},      {1, 0x80, MSG_OPEN_PERCENT},          {1, 0x100, MSG_INITIAL_FOCUS},
    {1, 0x200, MSG_RTL_ORDER},       {0, 0, 0}};
// These bits announce the caption parts behind the frame's name and target; AddFrameLines tests
// the same word to decide which parts to read.
const NodeFlagEntry kFrameDataFlags[] = {{1, 0x8000, MSG_RIVOV_STYLE}, {1, 0x4000, MSG_CAPTION_FONT_COLOR_SET},
                                         {1, 0x2000, MSG_CAPTION_SET}, {1, 0x1000, MSG_CAPTION_FONT_NAME_SET},
                                         {0, 0, 0}};
const NodeEnumEntry kScrolling[] = {{1, MSG_ALWAYS_ON}, {2, MSG_NEVER_ON}, {3, MSG_ON_AUTOMATIC}, {0, 0}};
// Value 0 is a real choice here and in kCaptionJustifies, so only the zero text identifier can
// mark the closing row. Stopping on a zero value would lose "Top" and "Left".
const NodeEnumEntry kCaptionAligns[] = {{0, MSG_TOP}, {1, MSG_BOTTOM}, {2, MSG_LEFT}, {3, MSG_RIGHT}, {0, 0}};
const NodeEnumEntry kCaptionJustifies[] = {{0, MSG_LEFT}, {1, MSG_RIGHT}, {2, MSG_CENTER}, {0, 0}};

const RecordField kFrameHead[] = {
    {MSG_RECORD_FLAGS, FieldFormat::Flags32, FRAME_FLAGS, 0, kFrameFlags},
    {MSG_DATA_FLAGS, FieldFormat::Flags16, FRAME_DATA_FLAGS, 0, kFrameDataFlags},
};
// A table of its own because the line is printed only when the frame's border flag is set.
const RecordField kFrameBorder[] = {{MSG_BORDER_IS_SET, FieldFormat::Byte, FRAME_BORDER_ENABLE}};
const RecordField kNoResize[] = {{MSG_NO_RESIZE, FieldFormat::Byte, FRAME_NO_RESIZE}};
// Unlike the border line, these three are printed for every frame that gets past its header, with
// "Default" standing in for a value whose flag is clear.
const FlaggedField kFrameDefaults[] = {
    {FRAME_HAS_SCROLLING,
     {MSG_SCROLLING_IS, FieldFormat::Enum16, FRAME_SCROLLING, 0, kScrolling, MSG_SCROLL_UNDEFINED}, MSG_DEFAULT},
    {FRAME_HAS_MARGIN_WIDTH, {MSG_MARGIN_WIDTH, FieldFormat::Word, FRAME_MARGIN_WIDTH}, MSG_DEFAULT},
    {FRAME_HAS_MARGIN_HEIGHT, {MSG_MARGIN_HEIGHT, FieldFormat::Word, FRAME_MARGIN_HEIGHT}, MSG_DEFAULT},
};
// The name and target have no offset of their own; their last member names the fixed field holding
// their length. Their texts follow the fixed part, name first, so these two rows must keep that
// order and stay at the end.
const RecordField kFrameTail[] = {
    {MSG_DW_RESERVED, FieldFormat::Dword, FRAME_RESERVED},
    {MSG_NAME_LENGTH, FieldFormat::Word, FRAME_NAME_LENGTH},
    {MSG_RESERVED_1, FieldFormat::Word, FRAME_RESERVED_WORD},
    {MSG_TARGET_LENGTH, FieldFormat::Word, FRAME_TARGET_LENGTH},
    {MSG_BORDER_COLOR, FieldFormat::ColorGroup, FRAME_BORDER_COLOR},
    {MSG_W_RESERVED, FieldFormat::Word, FRAME_LAST_RESERVED},
    {MSG_FRAME_NAME, FieldFormat::QuotedText, 0, FRAME_NAME_LENGTH},
    {MSG_FRAME_TARGET, FieldFormat::QuotedText, 0, FRAME_TARGET_LENGTH},
};
// Border caption parts, each present only with its data flag: a formula of the length in
// front of it, the 6-byte align block, the 16-byte colour block, a font name of the
// length in front of it.
const RecordField kCaptionFormula[] = {{MSG_CAPTION_FORMULA, FieldFormat::Formula, 0, 0}};
// The offsets here count from the start of the align block, not from the start of the record.
const RecordField kCaptionAlignment[] = {
    {MSG_CAPTION_ALIGN, FieldFormat::Enum8, CAPTION_SETTINGS_ALIGN, 0, kCaptionAligns, MSG_UNDEFINED},
    {MSG_CAPTION_JUSTIFY, FieldFormat::Enum8, CAPTION_SETTINGS_JUSTIFY, 0, kCaptionJustifies, MSG_UNDEFINED},
    {MSG_CAPTION_OPEN, FieldFormat::Word, CAPTION_SETTINGS_OPEN},
};
const RecordField kCaptionColors[] = {
    {MSG_CAPTION_BACKGROUND, FieldFormat::ColorGroup, CAPTION_FONT_BACKGROUND},
    {MSG_CAPTION_FONT, FieldFormat::FontId, CAPTION_FONT_ID},
    {MSG_CAPTION_FONT_COLOR, FieldFormat::ColorGroup, CAPTION_FONT_COLOR},
};
const RecordField kCaptionFontName[] = {{MSG_CAPTION_FONT_NAME, FieldFormat::QuotedText, 0, 0}};

// A piece whose 16-bit length stands in front of it: a block of that word, printed by
// `fields` (whose length offset is 0).
bool AddLengthPrefixed(CDIFFNodeData& node, CKRVRecordReader& cursor, std::span<const RecordField> fields) {
  // The block covers just the two length bytes, and the length offset 0 in the field table points
  // at them. A prefix of 05 00 therefore announces a piece of length 5, which follows the word.
  return AddCursorBlock(node, cursor, sizeof(uint16_t),
                        [&](RecordFixedPart& block) { AddRecordFields(node, block, fields); });
}
// For a caption part whose size is known beforehand: takes `length` bytes at the cursor and prints
// the fields at their offsets inside that block. The result tells the caller whether to go on to
// the next part.
bool AddFixedBlock(CDIFFNodeData& node, CKRVRecordReader& cursor, uint16_t length,
                   std::span<const RecordField> fields) {
  return AddCursorBlock(node, cursor, length, [&](RecordFixedPart& block) { AddRecordFields(node, block, fields); });
}

// Works through the record in stored order once the fixed part is done: name, target, then the
// caption parts. Those have no offsets, so each begins where the one before it ended, and a
// failure has to stop the rest from being read at a wrong place.
void AddFrameLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  RecordFixedPart part(record, 0, FRAME_LENGTH);
  if (!AddRecordHeader(node, part, W)) return;
  // Two separate flag words: this one governs lines of the fixed part, while the data flags govern
  // the caption parts at the end.
  const uint32_t flags = part.Dword(FRAME_FLAGS);
  const uint16_t dataFlags = part.Word(FRAME_DATA_FLAGS);
  AddRecordFields(node, part, kFrameHead);
  if (flags & FRAME_HAS_BORDER) AddRecordFields(node, part, kFrameBorder);
  AddRecordFields(node, part, kNoResize);
  for (const FlaggedField& flagged : kFrameDefaults) AddFlaggedField(node, part, flags, flagged);
  // Checked, unlike the earlier field calls, because this table includes the name and target. If
  // they cannot be read, the position of the caption parts is unknown.
  if (!AddRecordFields(node, part, kFrameTail)) return;
  CKRVRecordReader& cursor = part.Cursor();
  // One flag covers two parts, the formula and the align block behind it. The inner && leaves the
  // align block unread when the formula fails, and either failure ends the frame's lines. The bit
  // test binds tighter than &&, so it needs no parentheses.
  if (dataFlags & FRAME_CAPTION_FORMULA &&
      !(AddLengthPrefixed(node, cursor, kCaptionFormula) &&
        AddFixedBlock(node, cursor, FRAME_CAPTION_SETTINGS_SIZE, kCaptionAlignment)))
    return;
  // When the flag is clear, nothing is taken from the cursor and the font name, if present, is
  // read from this same place.
  if (dataFlags & FRAME_CAPTION_FONT && !AddFixedBlock(node, cursor, FRAME_CAPTION_FONT_SIZE, kCaptionColors)) return;
  // The result is not needed, as no part follows the font name.
  if (dataFlags & FRAME_CAPTION_FONT_NAME) AddLengthPrefixed(node, cursor, kCaptionFontName);
}

// ---- Frameset header ----
const RecordField kHeaderFields[] = {
    {MSG_HEADER_VERSION, FieldFormat::Word, FRAMESET_HEADER_VERSION},
    {MSG_FRAME_COUNT, FieldFormat::Word, FRAMESET_HEADER_COUNT},
    {MSG_RECORD_RESERVED, FieldFormat::DwordArray, FRAMESET_HEADER_RESERVED, 4},
};
// Has to be constexpr because it is handed to AddLayoutLines as a template argument.
const RecordLayout kHeaderLayout{0, FRAMESET_HEADER_LENGTH, W, kHeaderFields};

}  // namespace

// The header has neither conditional lines nor trailing data, so its table alone describes it; the
// frameset and the frame need functions of their own for both.
DIFF_RECORD_LINES(CDIFFCDFramesetHeaderNodeData, AddLayoutLines<kHeaderLayout>)
DIFF_RECORD_LINES(CDIFFCDFramesetNodeData, AddFramesetLines)
DIFF_RECORD_LINES(CDIFFCDFrameNodeData, AddFrameLines)

DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDFramesetHeaderNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDFramesetNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDFrameNodeData)

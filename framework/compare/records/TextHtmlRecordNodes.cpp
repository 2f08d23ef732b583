// The text, paragraph and HTML records' lines: fixed parts copied raw with their stated
// lengths, then the texts and formulas after them.
#include "compare/records/TextHtmlRecordNodes.h"

#include "compare/records/RecordFieldLines.h"
#include "richtext/buffer/RecordReader.h"
#include "richtext/records/CDElementPartRecords.h"
#include "richtext/records/FieldExtensionLayout.h"
#include "richtext/records/CDTextBearingRecords.h"
#include "richtext/records/CDTextProperty.h"

namespace {

// Texts of this family's labels, registered by this library (from 79500; nothing stored
// depends on them).
enum : KRVSTATUS {
  // Only the first id is given a number, so the rest count up from it and end at 79572 with
  // MSG_EXTRA. An id added in the middle renumbers those after it, which is harmless because the
  // tables below refer to ids by name. The range must not run into ids registered elsewhere.
  MSG_COLOR = 79500, MSG_POSITION, MSG_BELOW_IMAGE, MSG_CENTERED_ON_IMAGE, MSG_FONT_ID, MSG_FONT_COLOR, MSG_CAPTION,
  MSG_DW_FLAGS, MSG_UNVISITED_COLOR, MSG_ACTIVE_COLOR, MSG_VISITED_COLOR, MSG_DW_SPARES, MSG_VERSION, MSG_NUMBER,
  MSG_NAME, MSG_DATALENGTH, MSG_DATA, MSG_LENGTH, MSG_RESERVED_1, MSG_RESERVED_2, MSG_TEXT, MSG_HTML_ATTRIBUTES,
  MSG_ALTERNATE_HTML, MSG_FORMULA, MSG_SEGMENTS, MSG_HTML_LENGTH, MSG_HTML, MSG_SPARES, MSG_USE_COLOR,
  MSG_USE_GRADIENT, MSG_FIT_TO_WINDOW, MSG_NO_SHADOW, MSG_WIDTH, MSG_HEIGHT, MSG_GRADIENT_COLOR, MSG_INTERVAL,
  MSG_TYPE, MSG_SIGNATURE, MSG_ALIGNMENT, MSG_BASELINE, MSG_CENTER, MSG_TOP, MSG_BOTTOM, MSG_FLOAT, MSG_LEFT,
  MSG_RIGHT, MSG_PARAGRAPH_BEGIN, MSG_PARAGRAPH_END, MSG_RIVOV_VERSION, MSG_ENTRY_COUNT, MSG_STYLE_NAME,
  MSG_LANGUAGE_NAME, MSG_PROPERTY_ID, MSG_DATA_LENGTH, MSG_INLINE_TYPE_FLAGS, MSG_JAVASCRIPT_LIBRARY,
  MSG_STYLE_SHEET, MSG_HTML_FILE, MSG_HTML_RESOURCE, MSG_UNKNOWN, MSG_HINT_LENGTH, MSG_HINT_LIMITED, MSG_HINT_TEXT,
  MSG_KEY_FIELD, MSG_STORE_LOCALLY, MSG_EXTERNAL_NAME, MSG_META_DATA_NAME, MSG_DCR_NAME, MSG_ID, MSG_CLASS,
  MSG_STYLE, MSG_TITLE, MSG_EXTRA,
};
// Pairs each id of the enum above with its label text, so a new id needs a row here as well. The
// row with the null text ends the table and must stay last.
const MessageTableEntry kTextHtmlMessages[] = {
    {MSG_COLOR, "Color"},
    {MSG_POSITION, "Position"},
    {MSG_BELOW_IMAGE, "Below image"},
    {MSG_CENTERED_ON_IMAGE, "Centered on image"},
    {MSG_FONT_ID, "Font ID"},
    {MSG_FONT_COLOR, "Font Color"},
    {MSG_CAPTION, "Caption"},
    {MSG_DW_FLAGS, "dwFlags"},
    {MSG_UNVISITED_COLOR, "Unvisited color"},
    {MSG_ACTIVE_COLOR, "Active color"},
    {MSG_VISITED_COLOR, "Visited color"},
    {MSG_DW_SPARES, "dwSpares"},
    {MSG_VERSION, "Version"},
    {MSG_NUMBER, "Number"},
    {MSG_NAME, "Name"},
    {MSG_DATALENGTH, "Datalength"},
    {MSG_DATA, "Data"},
    {MSG_LENGTH, "Length"},
    {MSG_RESERVED_1, "Reserved 1"},
    {MSG_RESERVED_2, "Reserved 2"},
    {MSG_TEXT, "Text"},
    {MSG_HTML_ATTRIBUTES, "Formula is HTML attributes"},
    {MSG_ALTERNATE_HTML, "Formula is alternate HTML"},
    {MSG_FORMULA, "Formula"},
    {MSG_SEGMENTS, "Segments"},
    {MSG_HTML_LENGTH, "HTML length"},
    {MSG_HTML, "HTML"},
    {MSG_SPARES, "Spares"},
    {MSG_USE_COLOR, "Use color"},
    {MSG_USE_GRADIENT, "Use gradient"},
    {MSG_FIT_TO_WINDOW, "Fit to window"},
    {MSG_NO_SHADOW, "No shadow"},
    {MSG_WIDTH, "Width"},
    {MSG_HEIGHT, "Height"},
    {MSG_GRADIENT_COLOR, "Gradient color"},
    {MSG_INTERVAL, "Interval"},
    {MSG_TYPE, "Type"},
    {MSG_SIGNATURE, "Signature"},
    {MSG_ALIGNMENT, "Alignment"},
    {MSG_BASELINE, "Baseline"},
    {MSG_CENTER, "Center"},
    {MSG_TOP, "Top"},
    {MSG_BOTTOM, "Bottom"},
    {MSG_FLOAT, "Float"},
    {MSG_LEFT, "Left"},
    {MSG_RIGHT, "Right"},
    {MSG_PARAGRAPH_BEGIN, "Paragraph Begin"},
    {MSG_PARAGRAPH_END, "Paragraph End"},
    {MSG_RIVOV_VERSION, "Rivov Version"},
    {MSG_ENTRY_COUNT, "Number of Entries"},
    {MSG_STYLE_NAME, "Style Name"},
    {MSG_LANGUAGE_NAME, "Language Name"},
    {MSG_PROPERTY_ID, "Property ID"},
    {MSG_DATA_LENGTH, "Data Length"},
    {MSG_INLINE_TYPE_FLAGS, "Inline Type Flags"},
    {MSG_JAVASCRIPT_LIBRARY, "JavaScript Library"},
    {MSG_STYLE_SHEET, "Style Sheet"},
    {MSG_HTML_FILE, "HTML File"},
    {MSG_HTML_RESOURCE, "HTML Resource"},
    {MSG_UNKNOWN, "Unknown"},
    {MSG_HINT_LENGTH, "Hint Length"},
    {MSG_HINT_LIMITED, "Hint Limited"},
    {MSG_HINT_TEXT, "Hint Text"},
    {MSG_KEY_FIELD, "Key Field"},
    {MSG_STORE_LOCALLY, "Store Locally"},
    {MSG_EXTERNAL_NAME, "External Name"},
    {MSG_META_DATA_NAME, "Meta Data Name"},
    {MSG_DCR_NAME, "DCR Name"},
    {MSG_ID, "ID"},
    {MSG_CLASS, "Class"},
    {MSG_STYLE, "Style"},
    {MSG_TITLE, "Title"},
    {MSG_EXTRA, "Extra"},
    {0, nullptr}};
const CKRVMessageTableRegistrar g_textHtmlEnglish(kTextHtmlMessages, MESSAGE_LANGUAGE_ENGLISH);
// The same table is registered a second time, so these labels carry the English texts under
// Japanese too.
const CKRVMessageTableRegistrar g_textHtmlJapanese(kTextHtmlMessages, MESSAGE_LANGUAGE_JAPANESE);

// Each row pairs a stored value with the label shown for it. Value 0 is a real position here, so a
// zero value alone cannot mark the end of the list; the closing row differs by its zero message
// id.
const NodeEnumEntry kCaptionPositions[] = {{0, MSG_BELOW_IMAGE}, {1, MSG_CENTERED_ON_IMAGE}, {0, 0}};
// The second number of a row is the bit and the third its label. Flags of 3 therefore match both
// rows, unlike the enum tables, where a value selects one label.
const NodeFlagEntry kHtmlFormulaFlags[] = {{1, 1, MSG_HTML_ATTRIBUTES}, {1, 2, MSG_ALTERNATE_HTML}, {0, 0, 0}};
// Bits 1 and 2 are the same ones AddRuleLines tests as RULE_USE_COLOR and RULE_USE_GRADIENT, so a
// change to either must be made in both places.
const NodeFlagEntry kRuleFlags[] = {
    {1, 1, MSG_USE_COLOR}, {1, 2, MSG_USE_GRADIENT}, {1, 4, MSG_FIT_TO_WINDOW}, {1, 8, MSG_NO_SHADOW}, {0, 0, 0}};
// The values are not consecutive: 3 and 4 have no label, and bottom is 5. The list has to be
// matched by value and not used as an index.
const NodeEnumEntry kAlignments[] = {{0, MSG_BASELINE}, {1, MSG_CENTER}, {2, MSG_TOP}, {5, MSG_BOTTOM}, {0, 0}};
// Unlike the alignments, this list has no row for 0, so a stored 0 has no label of its own.
const NodeEnumEntry kFloats[] = {{1, MSG_LEFT}, {2, MSG_RIGHT}, {0, 0}};
const NodeFlagEntry kLargeParagraphFlags[] = {{1, 1, MSG_PARAGRAPH_BEGIN}, {1, 2, MSG_PARAGRAPH_END}, {0, 0, 0}};
const NodeFlagEntry kInlineTypes[] = {{1, 1, MSG_JAVASCRIPT_LIBRARY}, {1, 2, MSG_STYLE_SHEET}, {1, 4, MSG_HTML_FILE},
                                      {1, 8, MSG_HTML_RESOURCE},      {0, 0, 0}};
const NodeFlagEntry kHintFlags[] = {{1, 1, MSG_HINT_LIMITED}, {0, 0, 0}};
const NodeFlagEntry kDecsFlags[] = {{1, 1, MSG_KEY_FIELD}, {1, 2, MSG_STORE_LOCALLY}, {0, 0, 0}};

// A row gives label, format, offset in the record, a size or count, and a value table. For quoted
// text the offset is 0, because the text lies after the fixed part, and the fourth number is the
// offset of its length word, here 4. The one-byte position at 6 leaves the later fields unaligned:
// the font id takes 7 to 10, the colour 11 to 16 and the reserved bytes 17 to 27.
const RecordField kCaptionFields[] = {
    {MSG_POSITION, FieldFormat::Enum8, 6, 0, kCaptionPositions},
    {MSG_FONT_ID, FieldFormat::FontId, 7},
    {MSG_FONT_COLOR, FieldFormat::ColorGroup, 11},
    {MSG_RECORD_RESERVED, FieldFormat::ByteArray, 17, 11},
    {MSG_CAPTION, FieldFormat::QuotedText, 0, 4},
};
// The three colour groups take 6 bytes each, at 8, 14 and 20, and four spare double words follow
// from 26. That ends at 26 + 16 = 42, the fixed length given in kLinkColorsLayout.
const RecordField kLinkColorsFields[] = {
    {MSG_DW_FLAGS, FieldFormat::Dword, 4},
    {MSG_UNVISITED_COLOR, FieldFormat::ColorGroup, 8},
    {MSG_ACTIVE_COLOR, FieldFormat::ColorGroup, 14},
    {MSG_VISITED_COLOR, FieldFormat::ColorGroup, 20},
    {MSG_DW_SPARES, FieldFormat::DwordArray, 26, 4},
};
// The name is a fixed field of 36 bytes inside the record, not text after it, so the record ends
// at 10 + 36 = 46, as kRegionBeginLayout states.
const RecordField kRegionBeginFields[] = {
    {MSG_VERSION, FieldFormat::Word, 4},
    {MSG_RECORD_FLAGS, FieldFormat::Word, 6},
    {MSG_NUMBER, FieldFormat::Word, 8},
    {MSG_NAME, FieldFormat::Name, 10, 36},
};
// With no version or flags word the name starts at 6 instead of 10, so the end record is 4 bytes
// shorter than the begin record: 6 + 36 = 42.
const RecordField kRegionEndFields[] = {{MSG_NUMBER, FieldFormat::Word, 4}, {MSG_NAME, FieldFormat::Name, 6, 36}};
// The word at 4 is used twice: it is printed as a number and then gives the length of the quoted
// data, which starts after the 10 fixed bytes.
const RecordField kAnchorFields[] = {
    {MSG_DATALENGTH, FieldFormat::Word, 4},
    {MSG_RECORD_RESERVED, FieldFormat::Dword, 6},
    {MSG_DATA, FieldFormat::QuotedText, 0, 4},
};
const RecordField kAltTextFields[] = {
    {MSG_LENGTH, FieldFormat::Word, 4},
    {MSG_RESERVED_1, FieldFormat::Word, 6},
    {MSG_RESERVED_2, FieldFormat::Dword, 8},
    {MSG_TEXT, FieldFormat::QuotedText, 0, 4},
};
// The reserved word at 10 is shown as the 32-bit value it widens to; bytes 8 and 9 are not shown.
const RecordField kHtmlFormulaFields[] = {
    {MSG_RECORD_FLAGS, FieldFormat::Flags32, 4, 0, kHtmlFormulaFlags},
    {MSG_RECORD_RESERVED, FieldFormat::Word, 10},
    {MSG_FORMULA, FieldFormat::FormulaRest, 0},
};
const RecordField kHtmlHeaderFields[] = {{MSG_SEGMENTS, FieldFormat::Word, 4}};
// The length word at 4 is the last fixed field, so the HTML begins at offset 6, straight after it.
const RecordField kHtmlSegmentFields[] = {
    {MSG_HTML_LENGTH, FieldFormat::Word, 4},
    {MSG_HTML, FieldFormat::QuotedText, 0, 4},
};
const RecordField kHtmlBracketFields[] = {{MSG_SPARES, FieldFormat::ByteArray, 4, 4}};
// The interval starts at 2 and not 4 because this record has the short, byte-form header. Four
// reserved words from 6 bring the end to 14.
const RecordField kTimerFields[] = {
    {MSG_INTERVAL, FieldFormat::Dword, 2},
    {MSG_RECORD_RESERVED, FieldFormat::WordArray, 6, 4},
};
// Ends at 14 like the timer record, but with the word-form header, so the first field is a word at
// 4 where the timer has a double word at 2.
const RecordField kTransitionFields[] = {
    {MSG_TYPE, FieldFormat::Word, 4},
    {MSG_RECORD_RESERVED, FieldFormat::WordArray, 6, 4},
};
// One list serves both the begin and the end record, so a change here alters the lines of both.
const RecordField kBeginEndFields[] = {{MSG_VERSION, FieldFormat::Word, 2}, {MSG_SIGNATURE, FieldFormat::Word, 4}};
const RecordField kVerticalAlignFields[] = {{MSG_ALIGNMENT, FieldFormat::Enum16, 2, 0, kAlignments}};
const RecordField kFloatFields[] = {{MSG_FLOAT, FieldFormat::Enum16, 2, 0, kFloats}};
// The listed fields end at 8 while the layout states 16 bytes, so the last 8 bytes are part of the
// record but are not printed.
const RecordField kLargeParagraphFields[] = {
    {MSG_VERSION, FieldFormat::Word, 4},
    {MSG_RECORD_FLAGS, FieldFormat::Flags16, 6, 0, kLargeParagraphFlags},
};
// The flags are printed as a plain number here. The same double word at 4 is read again by
// IgnoreKey, which picks the node's key from it.
const RecordField kIgnoreFields[] = {{MSG_RIVOV_VERSION, FieldFormat::Word, 2},
                                     {MSG_RECORD_FLAGS, FieldFormat::Dword, 4}};
const RecordField kPropertiesTableFields[] = {{MSG_ENTRY_COUNT, FieldFormat::Word, 4}};
// The two names are fixed fields of 128 and 8 bytes, which puts the language at 4 + 128 = 132 and
// the property id at 132 + 8 = 140.
const RecordField kTextPropertyFields[] = {
    {MSG_STYLE_NAME, FieldFormat::Name, 4, 128},
    {MSG_LANGUAGE_NAME, FieldFormat::Name, 132, 8},
    {MSG_PROPERTY_ID, FieldFormat::Dword, 140},
    {MSG_RECORD_FLAGS, FieldFormat::Dword, 144},
};
const RecordField kSpanFields[] = {{MSG_PROPERTY_ID, FieldFormat::Dword, 2}};
const RecordField kInlineFields[] = {{MSG_DATA_LENGTH, FieldFormat::Word, 4}};
// Kept apart from kInlineFields because AddInlineLines prints it only when the flags are not 0.
const RecordField kInlineTypeFields[] = {{MSG_INLINE_TYPE_FLAGS, FieldFormat::Flags32, 6, 0, kInlineTypes}};
const RecordField kFieldHintFields[] = {
    {MSG_HINT_LENGTH, FieldFormat::Word, FIELD_HINT_LENGTH},
    {MSG_RECORD_FLAGS, FieldFormat::Flags16, FIELD_HINT_FLAGS, 0, kHintFlags},
    {MSG_HINT_TEXT, FieldFormat::QuotedText, 0, FIELD_HINT_LENGTH},
};
// Three length words stand side by side, hence the steps of 2. The texts follow the fixed part one
// after another, so these rows must stay in the stored order; swapping two of them would cut the
// texts at the wrong places.
const RecordField kDecsFieldFields[] = {
    {MSG_RECORD_FLAGS, FieldFormat::Flags16, DECS_FIELD_FLAGS, 0, kDecsFlags},
    {MSG_EXTERNAL_NAME, FieldFormat::QuotedText, 0, DECS_FIELD_LENGTHS},
    {MSG_META_DATA_NAME, FieldFormat::QuotedText, 0, DECS_FIELD_LENGTHS + 2},
    {MSG_DCR_NAME, FieldFormat::QuotedText, 0, DECS_FIELD_LENGTHS + 4},
};
// Six length words at 4 to 14 belong to the six texts, and the reserved bytes fill 16 to 25. The
// texts have no offsets of their own: each starts where the one before it ended, so the row order
// is the stored order. The name comes last, after the extra text.
const RecordField kIdNameFields[] = {
    {MSG_RECORD_RESERVED, FieldFormat::ByteArray, 16, 10},
    {MSG_ID, FieldFormat::QuotedText, 0, 4},
    {MSG_CLASS, FieldFormat::QuotedText, 0, 6},
    {MSG_STYLE, FieldFormat::QuotedText, 0, 8},
    {MSG_TITLE, FieldFormat::QuotedText, 0, 10},
    {MSG_EXTRA, FieldFormat::QuotedText, 0, 12},
    {MSG_NAME, FieldFormat::QuotedText, 0, 14},
};

// Fixed parts: the own length table's structure where the rich-text library names one, else
// the record's stated fixed length (stored records depend on both).
constexpr RecordHeaderForm B = RecordHeaderForm::Byte, W = RecordHeaderForm::Word;
// A layout names either a structure or a length and leaves the other 0. The header form has to
// agree with the field offsets: fields start at 2 after a byte-form header and at 4 after a
// word-form one.
const RecordLayout kCaptionLayout{ODS_CAPTION, 0, W, kCaptionFields};
const RecordLayout kLinkColorsLayout{0, 42, W, kLinkColorsFields};
const RecordLayout kRegionBeginLayout{0, 46, W, kRegionBeginFields};
const RecordLayout kRegionEndLayout{0, 42, W, kRegionEndFields};
const RecordLayout kAnchorLayout{0, 10, W, kAnchorFields};
const RecordLayout kAltTextLayout{ODS_ALT_TEXT, 0, W, kAltTextFields};
const RecordLayout kHtmlFormulaLayout{ODS_HTML_FORMULA, 0, W, kHtmlFormulaFields};
const RecordLayout kHtmlHeaderLayout{0, 6, W, kHtmlHeaderFields};
const RecordLayout kHtmlSegmentLayout{0, 6, W, kHtmlSegmentFields};
// Shared by the HTML begin and end records: a 4-byte header and 4 spare bytes make 8.
const RecordLayout kHtmlBracketLayout{0, 8, W, kHtmlBracketFields};
const RecordLayout kTimerLayout{0, 14, B, kTimerFields};
const RecordLayout kTransitionLayout{0, 14, W, kTransitionFields};
const RecordLayout kBeginEndLayout{0, 6, B, kBeginEndFields};
const RecordLayout kVerticalAlignLayout{0, 4, B, kVerticalAlignFields};
const RecordLayout kFloatLayout{0, 4, B, kFloatFields};
const RecordLayout kLargeParagraphLayout{0, 16, W, kLargeParagraphFields};
// Only the first 8 of the 32 bytes have fields in the list. The length still covers the whole
// record, so it cannot be worked out from the fields.
const RecordLayout kIgnoreLayout{0, 32, B, kIgnoreFields};
const RecordLayout kPropertiesTableLayout{0, 6, W, kPropertiesTableFields};
const RecordLayout kTextPropertyLayout{ODS_TEXT_PROPERTY, 0, W, kTextPropertyFields};
const RecordLayout kSpanLayout{0, 6, B, kSpanFields};
const RecordLayout kFieldHintLayout{ODS_FIELD_HINT, 0, W, kFieldHintFields};
const RecordLayout kDecsFieldLayout{ODS_DECS_FIELD, 0, W, kDecsFieldFields};
const RecordLayout kIdNameLayout{ODS_ID_NAME, 0, W, kIdNameFields};

// Colour: one colour value, and a second after the fixed part when the first's flags say so.
enum : uint16_t { COLOR_LENGTH = 8, COLOR_VALUE = 2, COLOR_VALUE_BYTES = 6, COLOR_HAS_SECOND = 0x0010 };
const RecordField kColorFields[] = {{MSG_COLOR, FieldFormat::ColorGroup, COLOR_VALUE}};
// Not a plain layout because the second colour depends on data in the first. The fixed part is the
// 2-byte header and one 6-byte colour value, 8 bytes in all, and a second value may follow at
// offset 8.
void AddColorLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  RecordFixedPart part(record, 0, COLOR_LENGTH);
  // The structure argument is 0, so the stated length is what counts, as in the layouts that give
  // a length.
  if (!AddRecordHeader(node, part, B)) return;
  AddRecordFields(node, part, kColorFields);
  // The first word of a colour value holds its flags. Without bit 0x0010 the record has one colour
  // and nothing after the fixed part is read.
  if (!(part.Word(COLOR_VALUE) & COLOR_HAS_SECOND)) return;
  AddHeading(node, MSG_COLOR);
  const uint8_t* second = nullptr;
  // Guards against a record that announces a second colour but is too short for it. With 14 bytes
  // the value at 8 to 13 is taken; with 12 only 4 bytes are left, so an error line follows the
  // heading already added.
  if (!part.Cursor().Take(COLOR_VALUE_BYTES, &second)) {
    node.Lines().AddErrorLine(STATUS_RECORD_PAST_END);
    return;
  }
  // The depth is raised only after the bytes have been taken, so the error return above leaves it
  // unchanged. Any new exit between the raise and the lowering would shift the lines that come
  // after it.
  node.Lines().RaiseDepth();
  node.AddPropertyColorValue(second);
  node.Lines().LowerDepth();
}

// Horizontal rule: the colours only with their flags.
enum : uint16_t { RULE_LENGTH = 16, RULE_FLAGS = 4, RULE_USE_COLOR = 1, RULE_USE_GRADIENT = 2 };
const RecordField kRuleFields[] = {
    {MSG_RECORD_FLAGS, FieldFormat::Flags32, RULE_FLAGS, 0, kRuleFlags},
    {MSG_WIDTH, FieldFormat::Word, 8},
    {MSG_HEIGHT, FieldFormat::Word, 10},
};
const RecordField kRuleColor[] = {{MSG_COLOR, FieldFormat::Color, 12}};
const RecordField kRuleGradient[] = {{MSG_GRADIENT_COLOR, FieldFormat::Color, 14}};
// Prints flags, width and height for each rule whose header is accepted, then the colours the
// flags select. Flags of 3 print both colours, and flags of 4 print neither, even though both
// fields are present in the 16 bytes.
void AddRuleLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  RecordFixedPart part(record, 0, RULE_LENGTH);
  if (!AddRecordHeader(node, part, W)) return;
  AddRecordFields(node, part, kRuleFields);
  // The two tests are independent and not an if and else, since a rule may have both bits set; the
  // plain colour then comes before the gradient colour.
  if (part.Dword(RULE_FLAGS) & RULE_USE_COLOR) AddRecordFields(node, part, kRuleColor);
  if (part.Dword(RULE_FLAGS) & RULE_USE_GRADIENT) AddRecordFields(node, part, kRuleGradient);
}

// Inline: its type flags, or the plain line "Unknown" when they are 0.
enum : uint16_t { INLINE_LENGTH = 26, INLINE_TYPE = 6 };
// Reads a fixed part of 26 bytes but prints only the data length at 4 and the type flags at 6. The
// inline data itself gets no line here.
void AddInlineLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  RecordFixedPart part(record, 0, INLINE_LENGTH);
  if (!AddRecordHeader(node, part, W)) return;
  AddRecordFields(node, part, kInlineFields);
  // The whole double word is tested, not just the four named bits. Flags of 0x10 still go through
  // the flags field, and only an exact 0 gives the "Unknown" line.
  if (part.Dword(INLINE_TYPE) != 0)
    AddRecordFields(node, part, kInlineTypeFields);
  else
    AddDeeperMessage(node, MSG_UNKNOWN);
}

}  // namespace

// Classes that have an anchor line but no lines entry, such as the background and table cell
// colours, take their lines from the base class named in the header. The ignore class is the
// reverse: it has a lines entry and no anchor, because its constructor and destructor are written
// out at the end.
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDColorNodeData)
DIFF_RECORD_LINES(CDIFFCDColorNodeData, AddColorLines)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDBackgrounColorData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDTableCellColorNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDIDNameNodeData)
DIFF_RECORD_LINES(CDIFFCDIDNameNodeData, AddLayoutLines<kIdNameLayout>)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDTableCellIDNameNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDSpanBeginData)
DIFF_RECORD_LINES(CDIFFCDSpanBeginData, AddLayoutLines<kSpanLayout>)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDSpanEndData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDCaptionNodeData)
DIFF_RECORD_LINES(CDIFFCDCaptionNodeData, AddLayoutLines<kCaptionLayout>)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDLinkColorsNodeData)
DIFF_RECORD_LINES(CDIFFCDLinkColorsNodeData, AddLayoutLines<kLinkColorsLayout>)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDRegionBeginNodeData)
DIFF_RECORD_LINES(CDIFFCDRegionBeginNodeData, AddLayoutLines<kRegionBeginLayout>)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDRegionEndNodeData)
DIFF_RECORD_LINES(CDIFFCDRegionEndNodeData, AddLayoutLines<kRegionEndLayout>)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDAnchorNodeData)
DIFF_RECORD_LINES(CDIFFCDAnchorNodeData, AddLayoutLines<kAnchorLayout>)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDAltTextNodeData)
DIFF_RECORD_LINES(CDIFFCDAltTextNodeData, AddLayoutLines<kAltTextLayout>)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDHTMLFormulaNodeData)
DIFF_RECORD_LINES(CDIFFCDHTMLFormulaNodeData, AddLayoutLines<kHtmlFormulaLayout>)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDHTMLHeaderNodeData)
DIFF_RECORD_LINES(CDIFFCDHTMLHeaderNodeData, AddLayoutLines<kHtmlHeaderLayout>)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDHTMLSegmentNodeData)
DIFF_RECORD_LINES(CDIFFCDHTMLSegmentNodeData, AddLayoutLines<kHtmlSegmentLayout>)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDHTMLBeginNodeData)
DIFF_RECORD_LINES(CDIFFCDHTMLBeginNodeData, AddLayoutLines<kHtmlBracketLayout>)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDHTMLEndNodeData)
DIFF_RECORD_LINES(CDIFFCDHTMLEndNodeData, AddLayoutLines<kHtmlBracketLayout>)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDHRuleNodeData)
DIFF_RECORD_LINES(CDIFFCDHRuleNodeData, AddRuleLines)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDTimerInfoNodeData)
DIFF_RECORD_LINES(CDIFFCDTimerInfoNodeData, AddLayoutLines<kTimerLayout>)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDTransitionNodeData)
DIFF_RECORD_LINES(CDIFFCDTransitionNodeData, AddLayoutLines<kTransitionLayout>)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDBeginRecordNodeData)
DIFF_RECORD_LINES(CDIFFCDBeginRecordNodeData, AddLayoutLines<kBeginEndLayout>)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDEndRecordNodeData)
DIFF_RECORD_LINES(CDIFFCDEndRecordNodeData, AddLayoutLines<kBeginEndLayout>)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDVerticalAlignNodeData)
DIFF_RECORD_LINES(CDIFFCDVerticalAlignNodeData, AddLayoutLines<kVerticalAlignLayout>)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDFloatNodeData)
DIFF_RECORD_LINES(CDIFFCDFloatNodeData, AddLayoutLines<kFloatLayout>)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDLargeParagraphData)
DIFF_RECORD_LINES(CDIFFCDLargeParagraphData, AddLayoutLines<kLargeParagraphLayout>)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDTextPropertiesTableData)
DIFF_RECORD_LINES(CDIFFCDTextPropertiesTableData, AddLayoutLines<kPropertiesTableLayout>)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDTextPropertyData)
DIFF_RECORD_LINES(CDIFFCDTextPropertyData, AddLayoutLines<kTextPropertyLayout>)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDInlineData)
DIFF_RECORD_LINES(CDIFFCDInlineData, AddInlineLines)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDFieldHintData)
DIFF_RECORD_LINES(CDIFFCDFieldHintData, AddLayoutLines<kFieldHintLayout>)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDDECSFieldData)
DIFF_RECORD_LINES(CDIFFCDDECSFieldData, AddLayoutLines<kDecsFieldLayout>)
DIFF_RECORD_LINES(CDIFFCDIgnoreData, AddLayoutLines<kIgnoreLayout>)

namespace {
// The flag word of an ignore bracket (32 bits at offset 4) and the keys it selects.
constexpr uint32_t IGNORE_FLAGS_OFFSET = 4;
constexpr uint32_t IGNORE_BEGIN = 0x1, IGNORE_END = 0x2;

// Chooses the key that tells the beginning of an ignore bracket from its end, reading the raw
// record because this runs before the node exists. A record too short for the flags, or with
// neither bit set, gets the unknown key and is not rejected.
KRVSTATUS IgnoreKey(const CKRVCDRecord& record) {
  // The flags fill bytes 4 to 7, so at least 8 bytes are needed; a record of 7 bytes stops here,
  // before the read below could pass its end.
  if (record.GetLength() < IGNORE_FLAGS_OFFSET + sizeof(uint32_t)) return MSG_IGNORE_UNKNOWN;
  const uint32_t flags = ReadLittleDword(record.GetData() + IGNORE_FLAGS_OFFSET);
  // The begin bit is tested first and wins when both are set: flags of 3 give the begin key.
  if (flags & IGNORE_BEGIN) return MSG_IGNORE_BEGIN;
  if (flags & IGNORE_END) return MSG_IGNORE_END;
  return MSG_IGNORE_UNKNOWN;
}
}  // namespace

// Passes on the record and note but puts the key from IgnoreKey in place of the one in the source.
// The record pointer is dereferenced before the base is built, so it must not be null.
CDIFFCDIgnoreData::CDIFFCDIgnoreData(const CDRecordNodeSource& source)
    : CDIFFCDRecordNodeData({source.record, IgnoreKey(*source.record), source.note}) {}
CDIFFCDIgnoreData::~CDIFFCDIgnoreData() = default;

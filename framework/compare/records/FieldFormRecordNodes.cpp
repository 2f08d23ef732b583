// The field, form and text-style records' lines, with the flag words they decode by hand,
// and the paragraph hide formula's comparison that lets the style id alone differ.
#include "compare/records/FieldFormRecordNodes.h"

#include "compare/records/RecordFieldLines.h"
#include "richtext/buffer/OdsLengths.h"
#include "richtext/records/CDField.h"
#include "richtext/records/FieldExtensionLayout.h"
#include "richtext/records/CDTextRecords.h"
#include "rivov/ods.h"

namespace {

// Texts of this family's labels, registered by this library (from 79300; nothing stored
// depends on them).
enum : KRVSTATUS {
  // The ids run on from 79300 one by one, so adding a name in the middle moves the ids after it.
  // That does no harm as long as the message table below is written with the same names.
  MSG_DATA_TYPE = 79300, MSG_NUMBER_FORMAT, MSG_TIME_FORMAT, MSG_DEFAULT_LENGTH, MSG_TRANSLATION_LENGTH,
  MSG_TAB_ORDER, MSG_VALIDATION_LENGTH, MSG_NAME_LENGTH, MSG_DESCRIPTION_LENGTH, MSG_CHOICES_LENGTH,
  MSG_DEFAULT_VALUE, MSG_INPUT_TRANSLATION, MSG_INPUT_VALIDATION, MSG_NAME, MSG_DESCRIPTION, MSG_CHOICES,
  MSG_SEPARATE_ENTERS, MSG_DISPLAY_SEPARATE, MSG_SEPARATOR_FIRST,  // Space, Comma, Semicolon, New line, Blank line
  // A block's first id is followed by a gap wide enough for its texts, set by hand.
  // MSG_SEPARATOR_FIRST is 79318 and has five texts, up to 79322, so the field flags start at
  // 79323; with seventeen of those, MSG_FIELD_HELPER becomes 79340. A text added to a block needs
  // the sum after it raised too, or two names share an id.
  MSG_FIELD_FLAG_FIRST = MSG_SEPARATOR_FIRST + 5,                  // the field flags, in table order
  MSG_FIELD_HELPER = MSG_FIELD_FLAG_FIRST + 17, MSG_HELPER_FIRST,   // None, address, ACL, view dialog
  MSG_EXTRA_FLAGS2_FIRST = MSG_HELPER_FIRST + 4,                   // the extra-field flags 2, in table order
  MSG_CHOICES_DB_LENGTH = MSG_EXTRA_FLAGS2_FIRST + 14, MSG_CHOICES_VIEW_LENGTH, MSG_CHOICES_VIEW_COLUMN,
  MSG_CHOICES_DATABASE, MSG_CHOICES_VIEW, MSG_HTML_ATTRIBUTES, MSG_FLAGS1, MSG_FLAGS1_FIRST,  // five bits
  // The five texts from MSG_FLAGS1_FIRST belong to bits 16 to 20 of the extra-field flags 1, in
  // that order.
  MSG_COLUMNS = MSG_FLAGS1_FIRST + 5, MSG_FRAME_3D, MSG_FRAME_STANDARD, MSG_FRAME_NONE, MSG_COMBO_BOX_UI,
  MSG_LIST_BOX_UI, MSG_WEB_BEST_FIT, MSG_WEB_JAVA_APPLET, MSG_RADIO_BUTTON, MSG_RTL_READING, MSG_READ_ONLY_ACTIVE,
  MSG_KEYWORDS, MSG_ON_OFF, MSG_TEXT_VALUES, MSG_FONTS, MSG_FAMILY, MSG_DOCUMENT_BACKGROUND, MSG_PRIVILEGES,
  MSG_INHERIT_NAME_LENGTH, MSG_BACKGROUND_R4, MSG_PAPER_COLOR, MSG_ADDITIONAL_DATA,
  MSG_DOCUMENT_FLAG_FIRST,                                    // sixteen texts
  MSG_DOCUMENT_FLAG2_FIRST = MSG_DOCUMENT_FLAG_FIRST + 16,    // sixteen texts
  MSG_DOCUMENT_FLAG3_FIRST = MSG_DOCUMENT_FLAG2_FIRST + 16,   // seven texts
  // Three texts for the three low bits of the style name's flags; kStyleFlags is built with the
  // same count.
  MSG_STYLE_FLAG_FIRST = MSG_DOCUMENT_FLAG3_FIRST + 7,        // three texts
  MSG_STYLE_NAME = MSG_STYLE_FLAG_FIRST + 3, MSG_USER_NAME, MSG_SOURCE_PABID, MSG_DESTINATION_PABID,
  MSG_FONT_EFFECT_ID,
};

// Block texts are entered as first id plus index, and the index must follow the order of the
// matching flag or enum table, because those tables reach a text by the same sum. The entry with
// id 0 and no text closes the list.
const MessageTableEntry kFieldFormMessages[] = {
    {MSG_DATA_TYPE, "Data type"},
    {MSG_NUMBER_FORMAT, "Number format"},
    {MSG_TIME_FORMAT, "Date/Time format"},
    {MSG_DEFAULT_LENGTH, "Default value length"},
    {MSG_TRANSLATION_LENGTH, "Input translation length"},
    {MSG_TAB_ORDER, "Position in tab order"},
    {MSG_VALIDATION_LENGTH, "Input validation length"},
    {MSG_NAME_LENGTH, "Name length"},
    {MSG_DESCRIPTION_LENGTH, "Description length "},
    {MSG_CHOICES_LENGTH, "Choices length"},
    {MSG_DEFAULT_VALUE, "Default Value"},
    {MSG_INPUT_TRANSLATION, "Input Translation"},
    {MSG_INPUT_VALIDATION, "Input Validation"},
    {MSG_NAME, "Name"},
    {MSG_DESCRIPTION, "Description"},
    {MSG_CHOICES, "Choices"},
    {MSG_SEPARATE_ENTERS, "Separate values when user enters"},
    {MSG_DISPLAY_SEPARATE, "Display separate values with"},
    {MSG_SEPARATOR_FIRST + 0, "Space"},
    {MSG_SEPARATOR_FIRST + 1, "Comma"},
    {MSG_SEPARATOR_FIRST + 2, "Semicolon"},
    {MSG_SEPARATOR_FIRST + 3, "New line"},
    {MSG_SEPARATOR_FIRST + 4, "Blank line"},
    {MSG_FIELD_FLAG_FIRST + 0, "Read/Writers"},
    {MSG_FIELD_FLAG_FIRST + 1, "Editable"},
    {MSG_FIELD_FLAG_FIRST + 2, "Field contains distinguished names"},
    {MSG_FIELD_FLAG_FIRST + 3, "Store Default Value (i.e. Computed field)"},
    {MSG_FIELD_FLAG_FIRST + 4, "Field contains document readers"},
    {MSG_FIELD_FLAG_FIRST + 5, "Field contains a section"},
    {MSG_FIELD_FLAG_FIRST + 6, "Spare3"},
    {MSG_FIELD_FLAG_FIRST + 7, "FV3FAB (Internal)"},
    {MSG_FIELD_FLAG_FIRST + 8, "Field is computed"},
    {MSG_FIELD_FLAG_FIRST + 9, "Field is a keywords field"},
    {MSG_FIELD_FLAG_FIRST + 10, "Field is protected"},
    {MSG_FIELD_FLAG_FIRST + 11, "Field is a reference to a shared field"},
    {MSG_FIELD_FLAG_FIRST + 12, "Sign field"},
    {MSG_FIELD_FLAG_FIRST + 13, "Seal field"},
    {MSG_FIELD_FLAG_FIRST + 14, "Allow values not in list"},
    {MSG_FIELD_FLAG_FIRST + 15, "Checkbox UI"},
    {MSG_FIELD_FLAG_FIRST + 16, "Radio button UI"},
    {MSG_FIELD_HELPER, "Field helper"},
    {MSG_HELPER_FIRST + 0, "None"},
    {MSG_HELPER_FIRST + 1, "Use address dialog for choices"},
    {MSG_HELPER_FIRST + 2, "ACL dialog"},
    {MSG_HELPER_FIRST + 3, "Use view dialog for choices"},
    {MSG_EXTRA_FLAGS2_FIRST + 0, "Refresh choices on document refresh"},
    {MSG_EXTRA_FLAGS2_FIRST + 1, "Field has HTML properties"},
    {MSG_EXTRA_FLAGS2_FIRST + 2, "Hide delimiters"},
    {MSG_EXTRA_FLAGS2_FIRST + 3, "RTL reading"},
    {MSG_EXTRA_FLAGS2_FIRST + 4, "Pressing tab key moves to next field"},
    {MSG_EXTRA_FLAGS2_FIRST + 5, "Password field"},
    {MSG_EXTRA_FLAGS2_FIRST + 6, "Field is a control"},
    {MSG_EXTRA_FLAGS2_FIRST + 7, "Literalize fields"},
    {MSG_EXTRA_FLAGS2_FIRST + 8, "Field is a dynamic control"},
    {MSG_EXTRA_FLAGS2_FIRST + 9, "Field is a time zone"},
    {MSG_EXTRA_FLAGS2_FIRST + 10, "Propotional Height"},
    {MSG_EXTRA_FLAGS2_FIRST + 11, "Proportional Width"},
    {MSG_EXTRA_FLAGS2_FIRST + 12, "Show online status"},
    {MSG_EXTRA_FLAGS2_FIRST + 13, "Web Access: Using JavaScript control"},
    {MSG_CHOICES_DB_LENGTH, "Choices database length"},
    {MSG_CHOICES_VIEW_LENGTH, "Choices view length"},
    {MSG_CHOICES_VIEW_COLUMN, "Choices view column"},
    {MSG_CHOICES_DATABASE, "Choices database"},
    {MSG_CHOICES_VIEW, "Choices view"},
    {MSG_HTML_ATTRIBUTES, "HTML Attributes"},
    {MSG_FLAGS1, "Flags1"},
    {MSG_FLAGS1_FIRST + 0, "Lookup names as each character is entered"},
    {MSG_FLAGS1_FIRST + 1, "Refresh fields on keyword change"},
    {MSG_FLAGS1_FIRST + 2, "Suppress field hinky minky"},
    {MSG_FLAGS1_FIRST + 3, "Recalc after validation"},
    {MSG_FLAGS1_FIRST + 4, "Give this field default focus"},
    {MSG_COLUMNS, "Columns"},
    {MSG_FRAME_3D, "Frame: 3D"},
    {MSG_FRAME_STANDARD, "Frame: Standard"},
    {MSG_FRAME_NONE, "Frame: None"},
    {MSG_COMBO_BOX_UI, "Combo box UI"},
    {MSG_LIST_BOX_UI, "List box UI"},
    {MSG_WEB_BEST_FIT, "Web Access: Using Best Fir for OS"},
    {MSG_WEB_JAVA_APPLET, "Web access: Display using Java applet"},
    {MSG_RADIO_BUTTON, "Radio button"},
    {MSG_RTL_READING, "RTL reading"},
    {MSG_READ_ONLY_ACTIVE, "Read-only active"},
    {MSG_KEYWORDS, "Keywords"},
    {MSG_ON_OFF, "On/Off"},
    {MSG_TEXT_VALUES, "Text values"},
    {MSG_FONTS, "Fonts"},
    {MSG_FAMILY, "Family"},
    {MSG_DOCUMENT_BACKGROUND, "Background Color"},
    {MSG_PRIVILEGES, "Privileges"},
    {MSG_INHERIT_NAME_LENGTH, "Length of Inherit Field Name"},
    {MSG_BACKGROUND_R4, "Background Color (R4)"},
    {MSG_PAPER_COLOR, "Paper color"},
    {MSG_ADDITIONAL_DATA, "Additional Data"},
    {MSG_DOCUMENT_FLAG_FIRST + 0, "Formulas inherit values from selected document"},
    {MSG_DOCUMENT_FLAG_FIRST + 1, "On close: Present mail send dialog"},
    {MSG_DOCUMENT_FLAG_FIRST + 2, "Form type: Response to response"},
    {MSG_DOCUMENT_FLAG_FIRST + 3, "Form type: Response"},
    {MSG_DOCUMENT_FLAG_FIRST + 4, "Automatically refresh fields"},
    {MSG_DOCUMENT_FLAG_FIRST + 5, "Store form in document"},
    {MSG_DOCUMENT_FLAG_FIRST + 6, "Use foreground color to paint"},
    {MSG_DOCUMENT_FLAG_FIRST + 7, "Spares OK (internal)"},
    {MSG_DOCUMENT_FLAG_FIRST + 8, "Activate OLE objects when composing"},
    {MSG_DOCUMENT_FLAG_FIRST + 9, "Activate OLE objects when editing"},
    {MSG_DOCUMENT_FLAG_FIRST + 10, "Activate OLE objects when reading"},
    {MSG_DOCUMENT_FLAG_FIRST + 11, "Show editor window if OLE Activate on compose"},
    {MSG_DOCUMENT_FLAG_FIRST + 12, "Show editor window if OLE Activate on edit"},
    {MSG_DOCUMENT_FLAG_FIRST + 13, "Show editor window if OLE Activate on read"},
    {MSG_DOCUMENT_FLAG_FIRST + 14, "New versions become responses"},
    {MSG_DOCUMENT_FLAG_FIRST + 15, "Prior versions become responses"},
    {MSG_DOCUMENT_FLAG2_FIRST + 0, "Inherit selected document as link"},
    {MSG_DOCUMENT_FLAG2_FIRST + 1, "Inherit selected document as rich text"},
    {MSG_DOCUMENT_FLAG2_FIRST + 2, "Inherit selected document as collapsible rich text"},
    {MSG_DOCUMENT_FLAG2_FIRST + 3, "On open: Automatically enable edit mode"},
    {MSG_DOCUMENT_FLAG2_FIRST + 4, "On open: Show context pane"},
    {MSG_DOCUMENT_FLAG2_FIRST + 5, "Show parent in context pane"},
    {MSG_DOCUMENT_FLAG2_FIRST + 6, "Create versions: Manually"},
    {MSG_DOCUMENT_FLAG2_FIRST + 7, "New versions become siblings"},
    {MSG_DOCUMENT_FLAG2_FIRST + 8, "Anonymous form"},
    {MSG_DOCUMENT_FLAG2_FIRST + 9, "Doclinks open in same window"},
    {MSG_DOCUMENT_FLAG2_FIRST + 10, "InterRivov special form"},
    {MSG_DOCUMENT_FLAG2_FIRST + 11, "Disable Field Exchange"},
    {MSG_DOCUMENT_FLAG2_FIRST + 12, "Disable menus for this document"},
    {MSG_DOCUMENT_FLAG2_FIRST + 13, "Hide background graphic on 16 color displays"},
    {MSG_DOCUMENT_FLAG2_FIRST + 14, "Form is RTL reading"},
    {MSG_DOCUMENT_FLAG2_FIRST + 15, "Hide background graphic"},
    {MSG_DOCUMENT_FLAG3_FIRST + 0, "Resize header area to contents"},
    {MSG_DOCUMENT_FLAG3_FIRST + 1, "No initial focus to any object on a form or page"},
    {MSG_DOCUMENT_FLAG3_FIRST + 2, "Sign this document when it gets saved"},
    {MSG_DOCUMENT_FLAG3_FIRST + 3, "No focus when doing F6 or tabbing."},
    {MSG_DOCUMENT_FLAG3_FIRST + 4, "Render pass through HTML in the client."},
    {MSG_DOCUMENT_FLAG3_FIRST + 5, "Don't automatically add form fields to field index."},
    {MSG_DOCUMENT_FLAG3_FIRST + 6, "Allow Autosave"},
    {MSG_STYLE_FLAG_FIRST + 0, "Include font in named style"},
    {MSG_STYLE_FLAG_FIRST + 1, "Include this style in cycle key (F11)"},
    {MSG_STYLE_FLAG_FIRST + 2, "Make style available for all documents"},
    {MSG_STYLE_NAME, "Style name"},
    {MSG_USER_NAME, "User name"},
    {MSG_SOURCE_PABID, "Source PABID"},
    {MSG_DESTINATION_PABID, "Destination PABID"},
    {MSG_FONT_EFFECT_ID, "Font effect ID"},
    {0, nullptr}};
// The one table is registered twice, once for each language, so these labels read the same in
// English and in Japanese.
const CKRVMessageTableRegistrar g_fieldFormEnglish(kFieldFormMessages, MESSAGE_LANGUAGE_ENGLISH);
const CKRVMessageTableRegistrar g_fieldFormJapanese(kFieldFormMessages, MESSAGE_LANGUAGE_JAPANESE);

// A flag table of one bit per entry, lowest bit first, texts in order from `firstText`.
template <size_t N>
struct BitTable {
  // One entry more than there are bits: the empty initialiser leaves the last one all zero, which
  // is the same closing entry the hand-written flag tables carry.
  NodeFlagEntry entries[N + 1];
  constexpr explicit BitTable(KRVSTATUS firstText) : entries{} {
    // Entry k gets mask 1 << k and the k-th text. In kDocumentFlags, k = 7 gives mask 0x0080 and
    // the text "Spares OK (internal)", the very bit that AddDocumentLines tests as
    // DOCUMENT_SPARES_OK.
    for (size_t k = 0; k < N; ++k) entries[k] = {1, 1u << k, firstText + static_cast<KRVSTATUS>(k)};
  }
};

// Field flags: 0xC000 comes before its two bits, so a value with both lists only it.
const NodeFlagEntry kFieldFlags[] = {
    {1, 0x0001, MSG_FIELD_FLAG_FIRST + 0},   {1, 0x0002, MSG_FIELD_FLAG_FIRST + 1},
    {1, 0x0004, MSG_FIELD_FLAG_FIRST + 2},   {1, 0x0008, MSG_FIELD_FLAG_FIRST + 3},
    {1, 0x0010, MSG_FIELD_FLAG_FIRST + 4},   {1, 0x0020, MSG_FIELD_FLAG_FIRST + 5},
    {1, 0x0040, MSG_FIELD_FLAG_FIRST + 6},   {1, 0x0080, MSG_FIELD_FLAG_FIRST + 7},
    {1, 0x0100, MSG_FIELD_FLAG_FIRST + 8},   {1, 0x0200, MSG_FIELD_FLAG_FIRST + 9},
    {1, 0x0400, MSG_FIELD_FLAG_FIRST + 10},  {1, 0x0800, MSG_FIELD_FLAG_FIRST + 11},
    {1, 0x1000, MSG_FIELD_FLAG_FIRST + 12},  {1, 0x2000, MSG_FIELD_FLAG_FIRST + 13},
    {1, 0xC000, MSG_FIELD_FLAG_FIRST + 14},  {1, 0x4000, MSG_FIELD_FLAG_FIRST + 15},
    {1, 0x8000, MSG_FIELD_FLAG_FIRST + 16},  {0, 0, 0}};
// Value 0 is a real choice here, "None", and the closing pair differs from it only in its text id
// of 0.
const NodeEnumEntry kFieldHelpers[] = {{0, MSG_HELPER_FIRST},     {1, MSG_HELPER_FIRST + 1},
                                       {2, MSG_HELPER_FIRST + 2}, {3, MSG_HELPER_FIRST + 3}, {0, 0}};
// The masks have gaps, so BitTable does not fit: the seventh text belongs to 0x80, not 0x40. The
// bits 0x40 and 0x00010000 are left out on purpose, since AddExtraFlags2 turns them into a line of
// their own.
const NodeFlagEntry kExtraFlags2[] = {
    {1, 0x00000001, MSG_EXTRA_FLAGS2_FIRST + 0},  {1, 0x00000002, MSG_EXTRA_FLAGS2_FIRST + 1},
    {1, 0x00000004, MSG_EXTRA_FLAGS2_FIRST + 2},  {1, 0x00000008, MSG_EXTRA_FLAGS2_FIRST + 3},
    {1, 0x00000010, MSG_EXTRA_FLAGS2_FIRST + 4},  {1, 0x00000020, MSG_EXTRA_FLAGS2_FIRST + 5},
    {1, 0x00000080, MSG_EXTRA_FLAGS2_FIRST + 6},  {1, 0x00000100, MSG_EXTRA_FLAGS2_FIRST + 7},
    {1, 0x00000200, MSG_EXTRA_FLAGS2_FIRST + 8},  {1, 0x00000800, MSG_EXTRA_FLAGS2_FIRST + 9},
    {1, 0x00004000, MSG_EXTRA_FLAGS2_FIRST + 10}, {1, 0x00008000, MSG_EXTRA_FLAGS2_FIRST + 11},
    {1, 0x02000000, MSG_EXTRA_FLAGS2_FIRST + 12}, {1, 0x04000000, MSG_EXTRA_FLAGS2_FIRST + 13},
    {0, 0, 0}};
// The count given to BitTable must equal the number of texts reserved for the block in the enum
// above; a larger one would run into the next block's texts.
constexpr BitTable<16> kDocumentFlags(MSG_DOCUMENT_FLAG_FIRST);
constexpr BitTable<16> kDocumentFlags2(MSG_DOCUMENT_FLAG2_FIRST);
// Seven bits, 0x01 to 0x40, end just below the two theme bits 0x0180 that share this word.
constexpr BitTable<7> kDocumentFlags3(MSG_DOCUMENT_FLAG3_FIRST);
// The masks are 0x01, 0x02 and 0x04. The first and the third are also the bits AddStyleNameLines
// tests to learn whether a font id and a user name follow the fixed part.
constexpr BitTable<3> kStyleFlags(MSG_STYLE_FLAG_FIRST);

// ---- Hand-decoded words ----

// The frame of a two-bit field: 3D, standard or none; both bits print nothing.
void AddFrameLine(CDIFFNodeData& node, uint32_t frameBits) {
  // The order is the stored value: 0 is 3D, 1 is standard, 2 is none. So a word of zero bits shows
  // a 3D frame, not a missing one.
  static const KRVSTATUS kFrames[3] = {MSG_FRAME_3D, MSG_FRAME_STANDARD, MSG_FRAME_NONE};
  // Both callers mask the value to two bits, so 3 is the one value the test has to keep from
  // indexing past the array.
  if (frameBits < 3) AddDeeperMessage(node, kFrames[frameBits]);
}

// Each set bit of `bits` whose text is listed, one level deeper.
void AddDeeperBits(CDIFFNodeData& node, uint32_t value, std::span<const NodeFlagEntry> bits) {
  // The span carries its own length, so the tables passed here need no closing entry. A bit
  // missing from the table is passed over silently; callers that want to show such bits print them
  // afterwards as a hex value.
  for (const NodeFlagEntry& entry : bits)
    if (value & entry.mask) AddDeeperMessage(node, entry.textId);
}

// The field's list separators: what input accepts, then what display uses.
enum : uint16_t { SEPARATOR_INPUT_BITS = 0x0FFF, SEPARATOR_DISPLAY_BITS = 0xF000 };
// Input separators are independent bits, so several can be listed for one field.
const NodeFlagEntry kSeparatorInputs[] = {{1, 0x0001, MSG_SEPARATOR_FIRST},     {1, 0x0002, MSG_SEPARATOR_FIRST + 1},
                                          {1, 0x0004, MSG_SEPARATOR_FIRST + 2}, {1, 0x0008, MSG_SEPARATOR_FIRST + 3},
                                          {1, 0x0010, MSG_SEPARATOR_FIRST + 4}};
// The display separator is a number in the top four bits, not a set of bits: 0x3000 means
// semicolon, not space and comma together. It therefore needs an enum table where the input side
// has a bit table.
const NodeEnumEntry kSeparatorDisplays[] = {{0x1000, MSG_SEPARATOR_FIRST},     {0x2000, MSG_SEPARATOR_FIRST + 1},
                                            {0x3000, MSG_SEPARATOR_FIRST + 2}, {0x4000, MSG_SEPARATOR_FIRST + 3},
                                            {0x5000, MSG_SEPARATOR_FIRST + 4}, {0, 0}};
void AddSeparatorLines(CDIFFNodeData& node, uint16_t word) {
  // The two halves of the word are decoded apart. For 0x2003 the low bits 0x0003 list "Space" and
  // "Comma" under the heading, and the top bits 0x2000 give "Comma" as the display separator. With
  // no input bits the heading is left out.
  if (word & SEPARATOR_INPUT_BITS) {
    AddHeading(node, MSG_SEPARATE_ENTERS);
    AddDeeperBits(node, word, kSeparatorInputs);
  }
  // The display line is added whether or not input bits were set.
  node.AddPropertyEnum(MSG_DISPLAY_SEPARATE, word & SEPARATOR_DISPLAY_BITS, kSeparatorDisplays,
                       MSG_JUSTIFICATION_UNKNOWN);
}

// Extra-field flags 1: named bits, the column count, the frame and the list style.
enum : uint32_t {
  // The word is split into bits 16 to 20 for the named flags, bits 25 to 27 for the column count,
  // bits 28 and 29 for the frame, and bits 30 and 31 for the list style. FLAGS1_NAMED is the union
  // of these ranges and must grow with any bit decoded later, or that bit is printed a second time
  // as hex.
  FLAGS1_COLUMNS_SHIFT = 25, FLAGS1_COLUMNS_MASK = 7, FLAGS1_FRAME_SHIFT = 28, FLAGS1_NAMED = 0xFE1F0000,
};
const NodeFlagEntry kFlags1Bits[] = {{1, 0x00010000, MSG_FLAGS1_FIRST},     {1, 0x00020000, MSG_FLAGS1_FIRST + 1},
                                     {1, 0x00040000, MSG_FLAGS1_FIRST + 2}, {1, 0x00080000, MSG_FLAGS1_FIRST + 3},
                                     {1, 0x00100000, MSG_FLAGS1_FIRST + 4}};
// Kept apart from kFlags1Bits so that the list style is printed after the column count and the
// frame.
const NodeFlagEntry kFlags1Styles[] = {{1, 0x40000000, MSG_COMBO_BOX_UI}, {1, 0x80000000, MSG_LIST_BOX_UI}};
void AddExtraFlags1(CDIFFNodeData& node, uint32_t flags) {
  // The heading comes first because the deeper lines hang below it. It is added even for a word of
  // 0, which still gives a column count of 0 and the 3D frame.
  AddHeading(node, MSG_FLAGS1);
  AddDeeperBits(node, flags, kFlags1Bits);
  // For flags 0x56010000 the shift by 25 leaves 0x2B, and the mask 7 makes 3 columns. The shift by
  // 28 leaves 5, whose low two bits are 1, a standard frame. Bit 16 lists the name lookup text and
  // bit 30 the combo box.
  node.AddPropertyDword(MSG_COLUMNS, (flags >> FLAGS1_COLUMNS_SHIFT) & FLAGS1_COLUMNS_MASK);
  AddFrameLine(node, (flags >> FLAGS1_FRAME_SHIFT) & 3);
  AddDeeperBits(node, flags, kFlags1Styles);
  // What remains are the low sixteen bits and bits 21 to 24. They have no text, so they are shown
  // as hex and a difference in them stays visible: 0x00010005 leaves 0x5.
  if (flags & ~FLAGS1_NAMED) node.AddValueHex32(flags & ~FLAGS1_NAMED);
}

// Extra-field flags 2: the table without the two web-access bits, which make a line of
// their own even when nothing else is set.
enum : uint32_t { FLAGS2_WEB_ACCESS = 0x00000040, FLAGS2_WEB_BEST_FIT = 0x00010000 };
void AddExtraFlags2(CDIFFNodeData& node, uint32_t flags) {
  // Both web-access bits are removed before the table is applied, as they have no entry in it.
  node.AddPropertyFlags(MSG_FLAGS2, flags & ~(FLAGS2_WEB_ACCESS | FLAGS2_WEB_BEST_FIT), kExtraFlags2);
  // The best-fit bit only chooses between the two texts. 0x00010040 gives the best-fit text and
  // 0x00000040 the Java applet text, while 0x00010000 alone adds no line.
  if (flags & FLAGS2_WEB_ACCESS)
    AddDeeperMessage(node, (flags & FLAGS2_WEB_BEST_FIT) ? MSG_WEB_BEST_FIT : MSG_WEB_JAVA_APPLET);
}

// Keyword flags, only when not 0.
enum : uint16_t { KEYWORD_COLUMNS_SHIFT = 1, KEYWORD_COLUMNS_MASK = 7, KEYWORD_FRAME_SHIFT = 4, KEYWORD_REST = 0xFF00 };
// Bit 0 has a table of its own so that its line comes before the column count, with the other
// style bits after the frame.
const NodeFlagEntry kKeywordRadio[] = {{1, 0x0001, MSG_RADIO_BUTTON}};
const NodeFlagEntry kKeywordStyles[] = {{1, 0x0040, MSG_RTL_READING}, {1, 0x0080, MSG_READ_ONLY_ACTIVE}};
void AddKeywordFlags(CDIFFNodeData& node, uint16_t flags) {
  // A zero word adds nothing at all, unlike the extra-field flags 1, which always print their
  // heading, columns and frame.
  if (flags == 0) return;
  AddHeading(node, MSG_RECORD_FLAGS);
  AddDeeperBits(node, flags, kKeywordRadio);
  // Bits 1 to 3 are the columns and bits 4 and 5 the frame. For 0x0157 that makes 3 columns and
  // frame 1, standard; bit 0 adds the radio button text and bit 6 the RTL text.
  node.AddPropertyWord(MSG_COLUMNS, (flags >> KEYWORD_COLUMNS_SHIFT) & KEYWORD_COLUMNS_MASK);
  AddFrameLine(node, (flags >> KEYWORD_FRAME_SHIFT) & 3);
  AddDeeperBits(node, flags, kKeywordStyles);
  // The high byte has no texts and is shown as hex; 0x0157 leaves 0x0100. Together with the bits
  // decoded above this covers the whole word.
  if (flags & KEYWORD_REST) node.AddValueHex16(flags & KEYWORD_REST);
}

// ---- Records ----

// Field (structure 118).
enum : uint16_t { FIELD_SEPARATOR = 8, FIELD_CHOICES_LENGTH = 34 };
// The field's table is cut in two because the separator word at offset 8 lies between the parts
// and is decoded by hand; the split keeps the lines in the order of the record.
const RecordField kFieldHead[] = {
    {MSG_RECORD_FLAGS, FieldFormat::Flags16, 4, 0, kFieldFlags},
    {MSG_DATA_TYPE, FieldFormat::DataType, 6},
};
// In the formula and text rows the last number is the offset of the word that holds the length,
// such as 22 for the default value. Their data is read from the cursor, which moves on with each
// row, so these rows must stay in the order in which the parts are stored: default, translation,
// validation, name, description.
const RecordField kFieldBody[] = {
    {MSG_NUMBER_FORMAT, FieldFormat::NumberFormat, 10},
    {MSG_TIME_FORMAT, FieldFormat::TimeFormat, 14},
    {MSG_FONT_ID, FieldFormat::FontId, 18},
    {MSG_DEFAULT_LENGTH, FieldFormat::Word, 22},
    {MSG_TRANSLATION_LENGTH, FieldFormat::Word, 24},
    {MSG_TAB_ORDER, FieldFormat::Word, 26},
    {MSG_VALIDATION_LENGTH, FieldFormat::Word, 28},
    {MSG_NAME_LENGTH, FieldFormat::Word, 30},
    {MSG_DESCRIPTION_LENGTH, FieldFormat::Word, 32},
    {MSG_CHOICES_LENGTH, FieldFormat::Word, FIELD_CHOICES_LENGTH},
    {MSG_DEFAULT_VALUE, FieldFormat::Formula, 0, 22},
    {MSG_INPUT_TRANSLATION, FieldFormat::Formula, 0, 24},
    {MSG_INPUT_VALIDATION, FieldFormat::Formula, 0, 28},
    {MSG_NAME, FieldFormat::QuotedText, 0, 30},
    {MSG_DESCRIPTION, FieldFormat::QuotedText, 0, 32},
};
// The choices: a text list, or (first word 0) a formula after that word.
void AddFieldChoices(CDIFFNodeData& node, RecordFixedPart& part) {
  // The choices are the last variable part, so the cursor must already be past the description
  // when this runs. A length of 0 means no choices and adds no line.
  const uint16_t length = part.Word(FIELD_CHOICES_LENGTH);
  if (length == 0) return;
  CKRVRecordReader& cursor = part.Cursor();
  // The first word is read through a copy of the reader, so the real cursor stays in front of it.
  // The text list is then handed its data from that word on, with the full length.
  CKRVRecordReader peek = cursor;
  uint16_t first = 0;
  // Less than a whole word is left in the record, so the kind of choices cannot be told; the
  // heading with an error line says so.
  if (!peek.ReadWord(&first)) {
    AddHeading(node, MSG_CHOICES);
    node.Lines().AddErrorLine(STATUS_RECORD_PAST_END);
  } else if (first != 0) {
    node.AddPropertyTextList(MSG_CHOICES, cursor, length);
  } else {
    // The zero word is now read with the real cursor, so the formula starts right after it.
    cursor.ReadWord(&first);
    // The stored length counts the zero word as well, so the formula is two bytes shorter: a
    // length of 20 leaves 18 bytes.
    node.AddPropertyFormula(MSG_CHOICES, cursor, static_cast<uint16_t>(length - sizeof first));
  }
}
void AddFieldLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  // The part object joins the fixed structure, read by offset, with a cursor for what follows it.
  // Both are shared by the steps below, so the calls that move the cursor have to keep their
  // order.
  RecordFixedPart part(record, ODS_FIELD);
  if (!AddRecordHeader(node, part, RecordHeaderForm::Word)) return;
  AddRecordFields(node, part, kFieldHead);
  AddSeparatorLines(node, part.Word(FIELD_SEPARATOR));
  // The choices are read only if the rows before them succeeded; otherwise the cursor would not
  // stand at their start.
  if (AddRecordFields(node, part, kFieldBody)) AddFieldChoices(node, part);
}

// Extra field (structure 342).
const RecordField kExtraFieldBody[] = {
    {MSG_FIELD_HELPER, FieldFormat::Enum16, EXTENDED_FIELD_HELPER, 0, kFieldHelpers},
    {MSG_CHOICES_DB_LENGTH, FieldFormat::Word, EXTENDED_FIELD_DATABASE_LENGTH},
    {MSG_CHOICES_VIEW_LENGTH, FieldFormat::Word, EXTENDED_FIELD_VIEW_LENGTH},
    {MSG_CHOICES_VIEW_COLUMN, FieldFormat::Word, EXTENDED_FIELD_COLUMN},
};
// The database and the view have a table each, so that either can be left out when its length is
// 0.
const RecordField kChoicesDatabase[] = {
    {MSG_CHOICES_DATABASE, FieldFormat::QuotedText, 0, EXTENDED_FIELD_DATABASE_LENGTH}};
const RecordField kChoicesView[] = {{MSG_CHOICES_VIEW, FieldFormat::QuotedText, 0, EXTENDED_FIELD_VIEW_LENGTH}};
// The HTML attributes: two words, the first the length of the formula after them.
void AddHtmlAttributes(CDIFFNodeData& node, CKRVRecordReader& cursor) {
  // The second word is read just to move the cursor to the formula; its value is not shown. Both
  // reads must succeed before the length is used.
  uint16_t length = 0, reserved = 0;
  if (!cursor.ReadWord(&length) || !cursor.ReadWord(&reserved)) {
    AddHeading(node, MSG_HTML_ATTRIBUTES);
    node.Lines().AddErrorLine(STATUS_RECORD_PAST_END);
    return;
  }
  // The length comes from the variable data itself, not from a word in the fixed part, which is
  // why this is no table row.
  node.AddPropertyFormula(MSG_HTML_ATTRIBUTES, cursor, length);
}
void AddExtraFieldLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  RecordFixedPart part(record, ODS_EXTENDED_FIELD);
  if (!AddRecordHeader(node, part, RecordHeaderForm::Word)) return;
  // The two flag words are decoded by hand first; the plain words of the fixed part follow from
  // the table.
  AddExtraFlags1(node, part.Dword(EXTENDED_FIELD_FLAGS1));
  AddExtraFlags2(node, part.Dword(EXTENDED_FIELD_FLAGS2));
  AddRecordFields(node, part, kExtraFieldBody);
  // A database length of 0 adds no line and goes on to the view. A failed read ends the record
  // here, because the view's start can no longer be found.
  if (part.Word(EXTENDED_FIELD_DATABASE_LENGTH) && !AddRecordFields(node, part, kChoicesDatabase)) return;
  if (part.Word(EXTENDED_FIELD_VIEW_LENGTH) && !AddRecordFields(node, part, kChoicesView)) return;
  // The flag is what tells that HTML attributes are present. They come after the database and the
  // view, so those must have been consumed first.
  if (part.Dword(EXTENDED_FIELD_FLAGS2) & EXTENDED_FIELD_HTML_ATTRIBUTES) AddHtmlAttributes(node, part.Cursor());
}

// Keyword (structure 68).
enum : uint16_t { KEYWORD_COUNT = 8, KEYWORD_FLAGS = 10 };
// The offset 8 is the same word as KEYWORD_COUNT, shown here and used below as the number of state
// bytes.
const RecordField kKeywordHead[] = {{MSG_FONT_ID, FieldFormat::FontId, 4}, {MSG_KEYWORDS, FieldFormat::Word, 8}};
const RecordField kKeywordTexts[] = {{MSG_TEXT_VALUES, FieldFormat::TextListRest, 0}};
void AddKeywordLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  RecordFixedPart part(record, ODS_KEYWORD);
  if (!AddRecordHeader(node, part, RecordHeaderForm::Word)) return;
  AddRecordFields(node, part, kKeywordHead);
  AddKeywordFlags(node, part.Word(KEYWORD_FLAGS));
  const uint8_t* states = nullptr;
  // One state byte per keyword comes before the texts. With a count of 3, three bytes are taken
  // and the texts start at the fourth. If the bytes are not there, the start of the texts is
  // unknown, so the record ends with an error line.
  if (!part.Cursor().Take(part.Word(KEYWORD_COUNT), &states)) {
    AddHeading(node, MSG_ON_OFF);
    node.Lines().AddErrorLine(STATUS_RECORD_PAST_END);
    return;
  }
  node.AddPropertyByteArray(MSG_ON_OFF, states, part.Word(KEYWORD_COUNT));
  // The texts have no length word of their own; the list is whatever is left after the state
  // bytes.
  AddRecordFields(node, part, kKeywordTexts);
}

// Document (structure 114): the fields after "Privileges" only with "Spares OK".
enum : uint16_t {
  // Offsets count from the start of the record. Its header is the two-byte form, so the first
  // field stands at 2.
  DOCUMENT_PAPER_COLOR = 2, DOCUMENT_FLAGS = 4, DOCUMENT_SPARES_OK = 0x0080, DOCUMENT_FLAGS3 = 20,
  DOCUMENT_THEME_BITS = 0x0180, DOCUMENT_THEME_SHIFT = 7,
};
const RecordField kDocumentHead[] = {
    {MSG_RECORD_FLAGS, FieldFormat::Flags16, DOCUMENT_FLAGS, 0, kDocumentFlags.entries},
    {MSG_PRIVILEGES, FieldFormat::Word, 6},
};
const RecordField kDocumentSpares[] = {
    {MSG_FLAGS2, FieldFormat::Flags16, 8, 0, kDocumentFlags2.entries},
    {MSG_INHERIT_NAME_LENGTH, FieldFormat::Word, 10},
    {MSG_BACKGROUND_R4, FieldFormat::Color, 12},
    {MSG_PAPER_COLOR, FieldFormat::ColorGroup, 14},
};
// One spare word, which directly follows the third flag word at 20. It is a table of its own so
// that it is printed after the theme setting.
const RecordField kDocumentSpare[] = {{MSG_RECORD_SPARE, FieldFormat::WordArray, 22, 1}};
const RecordField kDocumentRest[] = {{MSG_ADDITIONAL_DATA, FieldFormat::HexDumpRest, 0}};
void AddDocumentLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  RecordFixedPart part(record, ODS_DOCUMENT);
  if (!AddRecordHeader(node, part, RecordHeaderForm::Byte)) return;
  // The stored word is turned into a color index before it is added, so it is handled here and not
  // as a table row.
  node.AddPropertyColor(MSG_DOCUMENT_BACKGROUND, ColorToIndex(part.Word(DOCUMENT_PAPER_COLOR)));
  AddRecordFields(node, part, kDocumentHead);
  // Without this flag the later words of the fixed part are skipped even though the record may
  // hold them, so their content does not reach the lines.
  if (part.Word(DOCUMENT_FLAGS) & DOCUMENT_SPARES_OK) {
    AddRecordFields(node, part, kDocumentSpares);
    const uint16_t flags3 = part.Word(DOCUMENT_FLAGS3);
    // The theme setting is a two-bit number inside the flag word and is removed before the flags
    // are listed. For 0x0142 the rest is 0x0042, which gives the texts of bits 1 and 6.
    node.AddPropertyFlags(MSG_FLAGS3, flags3 & ~DOCUMENT_THEME_BITS, kDocumentFlags3.entries);
    // The same 0x0142 shifted by 7 leaves 2, the theme value.
    node.AddPropertyThemeSetting((flags3 >> DOCUMENT_THEME_SHIFT) & 3);
    AddRecordFields(node, part, kDocumentSpare);
  }
  // In this header form byte 1 holds the record's length. The dump of additional data appears only
  // if that length goes beyond the fixed part.
  if (part.Byte(1) > part.GetLength()) AddRecordFields(node, part, kDocumentRest);
}

// Style name (structure 188): a font id and a user name follow by flag.
enum : uint16_t { STYLE_FLAGS = 2, STYLE_HAS_FONT = 0x01, STYLE_HAS_USER_NAME = 0x04, FONT_ID_BYTES = 4 };
// The flags start at 2, right after the two-byte header, and take four bytes, so the id word
// stands at 6 and the name at 8.
const RecordField kStyleNameFields[] = {
    {MSG_RECORD_FLAGS, FieldFormat::Flags32, STYLE_FLAGS, 0, kStyleFlags.entries},
    {MSG_PABID, FieldFormat::Word, 6},
    {MSG_STYLE_NAME, FieldFormat::Name, 8, STYLE_NAME_FIELD_SIZE},
};
void AddStyleNameLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  RecordFixedPart part(record, ODS_STYLE_NAME);
  if (!AddRecordHeader(node, part, RecordHeaderForm::Byte)) return;
  AddRecordFields(node, part, kStyleNameFields);
  CKRVRecordReader& cursor = part.Cursor();
  // The flags decide what follows the fixed part, and the order is fixed: font id first, user name
  // second. For flags 0x05 that is four bytes of font id, a length word and then the name; for
  // 0x04 the length word comes at once.
  const uint32_t flags = part.Dword(STYLE_FLAGS);
  if (flags & STYLE_HAS_FONT) {
    const uint8_t* font = nullptr;
    // A font id that does not fit ends the record here, since a user name after it could not be
    // found either.
    if (!cursor.Take(FONT_ID_BYTES, &font)) {
      AddHeading(node, MSG_FONT_ID);
      node.Lines().AddErrorLine(STATUS_RECORD_PAST_END);
      return;
    }
    // The id is put together from its bytes in little-endian order, so the result depends neither
    // on the machine nor on the alignment in the record.
    node.AddPropertyFontId(MSG_FONT_ID, ReadLittleDword(font));
  }
  if (flags & STYLE_HAS_USER_NAME) {
    uint16_t length = 0;
    // The user name brings its own length word, unlike the style name, which has a fixed size in
    // the structure.
    if (!cursor.ReadWord(&length)) {
      AddHeading(node, MSG_USER_NAME);
      node.Lines().AddErrorLine(STATUS_RECORD_PAST_END);
      return;
    }
    node.AddPropertyQuotedText(MSG_USER_NAME, cursor, length);
  }
}

// Font table (structure 119) and its face entries (structure 120).
enum : uint16_t { FONT_COUNT = 4 };
const RecordField kFontTableHead[] = {{MSG_FONTS, FieldFormat::Word, FONT_COUNT}};
void AddFontTableLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  RecordFixedPart part(record, ODS_FONT_TABLE);
  if (!AddRecordHeader(node, part, RecordHeaderForm::Word)) return;
  AddRecordFields(node, part, kFontTableHead);
  // The count comes from the record and is not trusted beyond the data: reading stops with an
  // error line at the first entry that does not fit. With a count of 5 and data for 3, three faces
  // are shown and then the error.
  for (uint16_t font = 0; font < part.Word(FONT_COUNT); ++font) {
    ODS_FONT_FACE_ENTRY face;
    // The entry is read into a local structure, which moves the cursor to the next face.
    if (!part.Cursor().ReadOds(ODS_FONT_FACE, &face)) {
      node.Lines().AddErrorLine(STATUS_RECORD_PAST_END);
      return;
    }
    node.AddPropertyByte(MSG_FACE, face.Face);
    node.AddPropertyByte(MSG_FAMILY, face.Family);
    AddNameField(node, MSG_NAME, reinterpret_cast<const uint8_t*>(face.Name), FONT_FACE_NAME_SIZE);
  }
}

// These offsets start at 2 and those of the two tables below at 4, because the header is the byte
// form here and the word form there. They must match the form named in the layouts.
const RecordField kPabFormRefFields[] = {
    {MSG_SOURCE_PABID, FieldFormat::Word, 2},
    {MSG_DESTINATION_PABID, FieldFormat::Word, 4},
};
// The formula has no length word, so it takes what is left of the record and has to remain the
// last row.
const RecordField kPabHideFields[] = {
    {MSG_PABID, FieldFormat::Word, 4},
    {MSG_RECORD_RESERVED, FieldFormat::ByteArray, 6, 8},
    {MSG_PROPERTY_FORMULA, FieldFormat::FormulaRest, 0},
};
const RecordField kTextEffectFields[] = {{MSG_FONT_EFFECT_ID, FieldFormat::FontId, 4}};

// Records without hand-decoded words need no function of their own: a layout names the structure,
// header form and table, and AddLayoutLines is instantiated with it.
const RecordLayout kPabFormRefLayout{ODS_PARAGRAPH_FORMULA_REFERENCE, 0, RecordHeaderForm::Byte, kPabFormRefFields};
const RecordLayout kPabHideLayout{ODS_PARAGRAPH_HIDE_FORMULA, 0, RecordHeaderForm::Word, kPabHideFields};
const RecordLayout kTextEffectLayout{ODS_TEXT_EFFECT, 0, RecordHeaderForm::Word, kTextEffectFields};

// Two hide formulas differ significantly only in their formulas or their fixed parts
// beyond the style id and the reserved bytes.
const FieldSpan kHideReserved[] = {{6, 8}};
// The two bytes at 4 are the same word that kPabHideFields prints under MSG_PABID.
const FieldSpan kHideStyleId[] = {{4, 2}};
bool PabHidesMatch(std::span<const uint8_t> mine, std::span<const uint8_t> theirs) {
  const uint16_t fixed = OdsLength(ODS_PARAGRAPH_HIDE_FORMULA);
  // The sizes are compared before the bytes, since std::equal reads as many bytes from the second
  // record as from the first and would run past a shorter one. The fixed length is checked first
  // so that stepping over it stays inside the record.
  if (mine.size() < fixed || mine.size() != theirs.size() ||
      !std::equal(mine.begin() + fixed, mine.end(), theirs.begin() + fixed))
    return false;
  // By now the formulas are known to be equal, and the fixed parts decide. Two records that differ
  // only in bytes 4 and 5 match, while a differing formula byte has already returned false.
  return FixedPartsMatchIgnoring(mine, theirs, ODS_PARAGRAPH_HIDE_FORMULA, kHideReserved, kHideStyleId);
}

}  // namespace

// The field class has its constructor, destructor and type path written out below, so it has no
// anchor line like its neighbours.
DIFF_RECORD_LINES(CDIFFCDFieldNodeData, AddFieldLines)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDExtFieldNodeData)
DIFF_RECORD_LINES(CDIFFCDExtFieldNodeData, AddExtraFieldLines)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDKeywordNodeData)
DIFF_RECORD_LINES(CDIFFCDKeywordNodeData, AddKeywordLines)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDDocumentNodeData)
DIFF_RECORD_LINES(CDIFFCDDocumentNodeData, AddDocumentLines)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDStyleNameNodeData)
DIFF_RECORD_LINES(CDIFFCDStyleNameNodeData, AddStyleNameLines)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDFontTableNodeData)
DIFF_RECORD_LINES(CDIFFCDFontTableNodeData, AddFontTableLines)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDPabFormRefNodeData)
DIFF_RECORD_LINES(CDIFFCDPabFormRefNodeData, AddLayoutLines<kPabFormRefLayout>)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDTextEffectNodeData)
DIFF_RECORD_LINES(CDIFFCDTextEffectNodeData, AddLayoutLines<kTextEffectLayout>)

CDIFFCDPabHideNodeData::~CDIFFCDPabHideNodeData() = default;
// This class needs a comparison of its own besides its lines; the next line ties it to
// PabHidesMatch.
DIFF_RECORD_LINES(CDIFFCDPabHideNodeData, AddLayoutLines<kPabHideLayout>)
DIFF_RECORD_RELAXED_COMPARE(CDIFFCDPabHideNodeData, PabHidesMatch)

CDIFFCDFieldNodeData::CDIFFCDFieldNodeData(const CDRecordNodeSource& source) : CDIFFCDRecordNodeData(source) {
  // The constructor does two things with the raw record: it keys the node by the field's name, and
  // it clears a padding byte at the end.
  const std::span<const uint8_t> bytes = GetRecordBytes();
  CKRVRecordReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()));
  ODS_FIELD_RECORD fixed{};
  // A record shorter than the fixed structure gets neither the name key nor the clearing, and its
  // lengths are never used.
  if (!reader.ReadOds(ODS_FIELD, &fixed)) return;
  // The name follows the default value, input translation and validation formulas.
  const uint32_t fixedLength = OdsStructureLength(ODS_FIELD);
  // The sum is made in 32 bits, so three large 16-bit lengths cannot wrap around. With lengths of
  // 10, 0 and 6 the name starts 16 bytes after the fixed part.
  const uint32_t nameOffset =
      fixedLength + fixed.DefaultValueLength + fixed.InputTranslationLength + fixed.InputValidationLength;
  SetLabelledKey(source.keyId, GetRecordPart(nameOffset, fixed.NameLength));
  // These are the lengths of the six variable parts in full, including the description and the
  // choices that follow the name.
  const uint32_t partsLength = uint32_t{fixed.DefaultValueLength} + fixed.InputTranslationLength +
                               fixed.InputValidationLength + fixed.NameLength + fixed.DescriptionLength +
                               fixed.TextValueLength;
  // A record exactly one byte longer than its parts ends in a padding byte. Clearing it keeps a
  // leftover value there from making two equal fields differ. If the structure and parts make 47
  // bytes and the header says 48, the byte at index 47 is cleared; with any other length nothing
  // is changed.
  if (fixed.Header.Length == 1u + fixedLength + partsLength) ClearRecordByte(fixed.Header.Length - 1u);
}
CDIFFCDFieldNodeData::~CDIFFCDFieldNodeData() = default;

// The path is a constant and does not depend on the field's name or data type.
void CDIFFCDFieldNodeData::GetTypePath(CKRVString& path) const { path.SetCString("CDRecord/Field"); }

// The paragraph and text records' lines, and the paragraph definition's comparison that
// lets the style id and the margins alone differ.
#include "compare/records/ParagraphTextRecordNodes.h"

#include "compare/records/RecordFieldLines.h"
#include "richtext/buffer/OdsLengths.h"
#include "richtext/records/CDTextRecords.h"
#include "rivov/ods.h"

namespace {

// Offsets of the paragraph definition (structure 110) and its extension.
enum : uint16_t {
  // The PAB_ offsets count from the record's first byte, header included; those named
  // PAB_EXTENSION_ count from the first byte of the extension block. From PAB_TABS at 22 to
  // PAB_FLAGS at 62 lie 40 bytes, room for twenty 16-bit tab positions.
  PAB_TAB_COUNT = 20, PAB_TABS = 22, PAB_FLAGS = 62, PAB_TAB_TYPES = 64, PAB_FLAGS2 = 68,
  PAB_FLAGS2_EXTENDED = 0x8000,
  PAB_EXTENSION_LENGTH = 20, PAB_EXTENSION_HAS_FLAGS3 = 12, PAB_EXTENSION_FLAGS3 = 16,
};

// The first real row already has the value 0, so a zero value cannot mark the end by itself; the
// closing row differs by its zero text.
const NodeEnumEntry kJustifyModes[] = {{0, MSG_JUSTIFY_FIRST},     {1, MSG_JUSTIFY_FIRST + 1},
                                       {2, MSG_JUSTIFY_FIRST + 2}, {3, MSG_JUSTIFY_FIRST + 3},
                                       {4, MSG_JUSTIFY_FIRST + 4}, {0, 0}};
// Tab types by their two bits.
const KRVSTATUS kTabTypes[4] = {MSG_TAB_LEFT, MSG_TAB_RIGHT, MSG_TAB_DECIMAL, MSG_TAB_CENTER};

// The texts are listed and not computed from the bit, because the ids do not run evenly: 0x0080
// has 69750, 0x0100 jumps to 70951 and 0x0200 goes back to 69751.
const NodeFlagEntry kParagraphFlags[] = {
    {1, 0x0001, 69743}, {1, 0x0002, 69744}, {1, 0x0004, 69745}, {1, 0x0008, 69746}, {1, 0x0010, 69747},
    {1, 0x0020, 69748}, {1, 0x0040, 69749}, {1, 0x0080, 69750}, {1, 0x0100, 70951}, {1, 0x0200, 69751},
    {1, 0x0400, 69752}, {1, 0x0800, 69753}, {1, 0x1000, 69754}, {1, 0x2000, 69755}, {1, 0x4000, 69756},
    {1, 0x8000, 70500}, {0, 0, 0}};
// Bit 0x8000 (the extension follows) has no entry.
const NodeFlagEntry kParagraphFlags2[] = {
    {1, 0x0001, 70178}, {1, 0x0002, 70501}, {1, 0x0004, 70502}, {1, 0x0008, 70503}, {1, 0x0010, 70504},
    {1, 0x0020, 70505}, {1, 0x0040, 70506}, {1, 0x0080, 70507}, {1, 0x0100, 70508}, {1, 0x0200, 70509},
    {1, 0x0400, 70510}, {1, 0x0800, 70511}, {1, 0x1000, 70512}, {1, 0x2000, 70513}, {1, 0x4000, 70514},
    {0, 0, 0}};
const NodeFlagEntry kParagraphFlags3[] = {{1, 0x1, 71621}, {1, 0x2, 71622}, {1, 0x4, 71736}, {0, 0, 0}};

// The table ends at the tab count, so that the tab lines can be printed directly after it and
// before the flags.
const RecordField kPabDefinitionFields[] = {
    {MSG_PABID, FieldFormat::Word, 4},
    {MSG_JUSTIFY_MODE, FieldFormat::Enum16, 6, 0, kJustifyModes, MSG_JUSTIFY_INVALID},
    {MSG_LINE_SPACING, FieldFormat::Word, 8},
    {MSG_LINE_SPACING + 1, FieldFormat::Word, 10},
    {MSG_LINE_SPACING + 2, FieldFormat::Word, 12},
    {MSG_LINE_SPACING + 3, FieldFormat::Word, 14},
    {MSG_LINE_SPACING + 4, FieldFormat::Word, 16},
    {MSG_LINE_SPACING + 5, FieldFormat::Word, 18},
    {MSG_LINE_SPACING + 6, FieldFormat::Word, PAB_TAB_COUNT},
};
// Kept apart from the definition fields because the tab lines are written between the two tables.
const RecordField kPabFlagFields[] = {
    {MSG_PARAGRAPH_FLAGS, FieldFormat::Flags16, PAB_FLAGS, 0, kParagraphFlags},
    {MSG_FLAGS2, FieldFormat::Flags16, PAB_FLAGS2, 0, kParagraphFlags2},
};

// The offset is 2 because this record starts with a byte-form header: one byte of signature and
// one of length.
const RecordField kReferenceFields[] = {{MSG_PABID, FieldFormat::Word, 2}};
// The text row needs no offset and no length: a Rest format takes whatever the record still holds
// at the cursor.
const RecordField kTextFields[] = {
    {MSG_FONT, FieldFormat::FontId, 4},
    {MSG_PROPERTY_TEXT, FieldFormat::QuotedTextRest, 0},
};
// The name fills bytes 5 to 36 and the font id bytes 37 to 40. In the last row 41 is not a count
// but the offset of the word that holds the text's length; the text itself is read at the cursor.
const RecordField kHeaderFields[] = {
    {MSG_PITCH_AND_FAMILY, FieldFormat::Byte, 4},
    {MSG_FONT_NAME, FieldFormat::Name, 5, 32},
    {MSG_FONT, FieldFormat::FontId, 37},
    {MSG_PROPERTY_TEXT, FieldFormat::QuotedText, 0, 41},
};

// One line per tab: a negative position is a decimal tab at its absolute position and
// takes no tab-type bits.
void AddTabLines(CDIFFNodeData& node, const RecordFixedPart& part) {
  // The count comes from the record and may be larger than the tab array, so it is clamped before
  // it drives the loop. The tab count line printed earlier still shows the stored value.
  const uint16_t count = part.Word(PAB_TAB_COUNT) < PARAGRAPH_MAX_TABS ? part.Word(PAB_TAB_COUNT) : PARAGRAPH_MAX_TABS;
  // Two bits a tab, lowest first, give 32 bits for sixteen tabs. Any further tab that takes bits
  // reads 0, the first entry of kTabTypes.
  uint32_t types = part.Dword(PAB_TAB_TYPES);
  for (uint16_t tab = 0; tab < count; ++tab) {
    // The stored word is read as signed, since its sign tells a decimal tab from the others.
    const int16_t position = static_cast<int16_t>(part.Word(static_cast<uint16_t>(PAB_TABS + 2 * tab)));
    KRVSTATUS type = MSG_TAB_DECIMAL;
    if (position >= 0) {
      // The shift belongs inside this branch, or a decimal tab would use up the next tab's bits.
      // With types 6 and positions 720, -1440 and 2880, the first tab takes 2 (decimal), the
      // second takes nothing and the third takes 1 (right).
      type = kTabTypes[types & 3];
      types >>= 2;
    }
    CKRVString typeText, line;
    LoadMessageString(type, &typeText);
    // The position is widened to int before it is negated, so -32768 gives 32768 without overflow.
    const unsigned magnitude = position < 0 ? static_cast<unsigned>(-position) : static_cast<unsigned>(position);
    FormatMessageString(MSG_TAB_LINE, &line, static_cast<unsigned>(tab), magnitude, typeText.GetText());
    node.Lines().AddLine(line.GetText());
  }
}

// The third flag word, from the extension that bit 0x8000 of the second announces.
void AddExtensionFlags(CDIFFNodeData& node, RecordFixedPart& part) {
  // Without the bit there is no extension to read, and its absence is not an error.
  if (!(part.Word(PAB_FLAGS2) & PAB_FLAGS2_EXTENDED)) return;
  const uint8_t* extension = nullptr;
  // The extension is variable data, so it is taken through the checked cursor. A record that
  // announces it but ends earlier gets the error line in place of the flags.
  if (!part.Cursor().Take(PAB_EXTENSION_LENGTH, &extension)) {
    node.Lines().AddErrorLine(STATUS_RECORD_PAST_END);
    return;
  }
  // Bit 0 of the extension's byte 12 says whether the third flag word is present; if it is clear,
  // no line is written.
  if (extension[PAB_EXTENSION_HAS_FLAGS3] & 1)
    node.AddPropertyFlags(MSG_FLAGS3, ReadLittleDword(extension + PAB_EXTENSION_FLAGS3), kParagraphFlags3);
}

// The paragraph definition's fields that may differ without a significant difference.
const FieldSpan kPabHeader[] = {{0, 4}};
// The first span is the word printed under MSG_PABID. The second covers the words at 14, 16 and
// 18, printed as MSG_LINE_SPACING + 3 to + 5. A change to those offsets in kPabDefinitionFields
// must be made here too.
const FieldSpan kPabStyleAndMargins[] = {{4, 2}, {14, 6}};
bool PabDefinitionsMatch(std::span<const uint8_t> mine, std::span<const uint8_t> theirs) {
  // The header is zeroed on both sides and the style and margin spans are made equal, so a
  // difference in any other byte of the fixed part keeps the two from matching.
  return FixedPartsMatchIgnoring(mine, theirs, ODS_PARAGRAPH_DEFINITION, kPabHeader, kPabStyleAndMargins);
}

// Fixed parts printed field by field.
const RecordLayout kParagraphLayout{ODS_PARAGRAPH, 0, RecordHeaderForm::Byte, {}};
const RecordLayout kReferenceLayout{ODS_PARAGRAPH_REFERENCE, 0, RecordHeaderForm::Byte, kReferenceFields};
const RecordLayout kTextLayout{ODS_TEXT, 0, RecordHeaderForm::Word, kTextFields};
const RecordLayout kHeaderLayout{ODS_HEADER_FOOTER, 0, RecordHeaderForm::Word, kHeaderFields};

// A layout table cannot express the tab loop or the optional extension, so this record has its own
// printer. It follows the order of the record: definition words, tabs, two flag words, extension.
void AddPabDefinitionLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  RecordFixedPart part(record, ODS_PARAGRAPH_DEFINITION);
  // A record too short for its fixed part has its error line by now, and reading fields from it
  // would show values it does not hold.
  if (!AddRecordHeader(node, part, RecordHeaderForm::Word)) return;
  AddRecordFields(node, part, kPabDefinitionFields);
  AddTabLines(node, part);
  AddRecordFields(node, part, kPabFlagFields);
  AddExtensionFlags(node, part);
}

}  // namespace

DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDParagraphNodeData)
DIFF_RECORD_LINES(CDIFFCDParagraphNodeData, AddLayoutLines<kParagraphLayout>)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDPabReferenceNodeData)
DIFF_RECORD_LINES(CDIFFCDPabReferenceNodeData, AddLayoutLines<kReferenceLayout>)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDTextNodeData)
DIFF_RECORD_LINES(CDIFFCDTextNodeData, AddLayoutLines<kTextLayout>)
DIFF_RECORD_LINES(CDIFFCDHeaderNodeData, AddLayoutLines<kHeaderLayout>)

CDIFFCDPabDefinitionNodeData::~CDIFFCDPabDefinitionNodeData() = default;
// Binds the hand-written printer in the place where the other classes of this file pass
// AddLayoutLines with a layout.
DIFF_RECORD_LINES(CDIFFCDPabDefinitionNodeData, AddPabDefinitionLines)

DIFF_RECORD_RELAXED_COMPARE(CDIFFCDPabDefinitionNodeData, PabDefinitionsMatch)

CDIFFCDHeaderNodeData::CDIFFCDHeaderNodeData(const CDRecordNodeSource& source) : CDIFFCDRecordNodeData(source) {
  const std::span<const uint8_t> bytes = GetRecordBytes();
  CKRVRecordReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()));
  ODS_HEADER_FOOTER_RECORD fixed{};
  // A record that cannot be read as this structure keeps its bytes unchanged.
  if (!reader.ReadOds(ODS_HEADER_FOOTER, &fixed)) return;
  // A padding byte is there just when the stored length is one more than structure and text
  // together. With a structure of 43 bytes and a text of 6, a length of 50 means that byte 49 is
  // padding and is cleared; at 49 the last byte belongs to the text and must stay. Clearing it
  // keeps a stray value from making two equal records differ in the byte comparison.
  if (fixed.Header.Length == 1u + OdsStructureLength(ODS_HEADER_FOOTER) + fixed.TextLength)
    ClearRecordByte(fixed.Header.Length - 1u);
}
CDIFFCDHeaderNodeData::~CDIFFCDHeaderNodeData() = default;

// The picture records' lines: bitmap header and segments, colour, pattern and transparency
// tables, the graphic record and the metafile headers and segments.
#include "compare/records/GraphicRecordNodes.h"

#include "compare/records/RecordFieldLines.h"
#include "rivov/ods.h"

namespace {

// Texts of this family's labels, registered by this library (from 79100; nothing stored
// depends on them).
enum : KRVSTATUS {
  // The ids run on from 79100, so the last one here, MSG_COLOR_LINE, is 79136. Inserting a name in
  // the middle renumbers those after it, and each new name also needs a row in kGraphicMessages,
  // which is where its text comes from.
  MSG_DESTINATION_SIZE = 79100, MSG_CROP_SIZE, MSG_REQUIRES_PALETTE, MSG_COMPUTE_PALETTE, MSG_WIDTH, MSG_HEIGHT,
  MSG_BITS_PER_PIXEL, MSG_SAMPLES_PER_PIXEL, MSG_BITS_PER_SAMPLE, MSG_SEGMENT_COUNT, MSG_COLOR_COUNT,
  MSG_PATTERN_COUNT, MSG_SCAN_LINE_COUNT, MSG_DATA_SIZE, MSG_DESTINATION_TWIPS, MSG_USER_RESIZED, MSG_VERSION,
  MSG_GRAPHIC_FLAGS, MSG_GRAPHICS_FORMAT_1, MSG_GRAPHICS_FORMAT_2, MSG_GRAPHICS_FORMAT_3,
  MSG_GRAPHICS_FORMAT_UNRECOGNIZED, MSG_DEST_SIZE_PIXELS, MSG_SPANS_LINES, MSG_META_DATA_SIZE,
  MSG_META_SEGMENT_SIZE, MSG_METAFILE_BITS, MSG_MAPPING_MODE, MSG_WORLD_WIDTH, MSG_WORLD_HEIGHT, MSG_ORIGINAL_SIZE,
  MSG_METAFILE_SIZE, MSG_META_SEGMENT_COUNT, MSG_MAPPING_VIRTUAL, MSG_MAPPING_METRIC, MSG_COUNT, MSG_COLOR_LINE,
};
// Rows are tied to their ids by name, so their order is free, but the row with the null text has
// to stay last as the end mark. Two texts are formats: the unrecognized graphics one takes one
// number and the colour line takes three.
const MessageTableEntry kGraphicMessages[] = {
    {MSG_DESTINATION_SIZE, "Destination Size"},
    {MSG_CROP_SIZE, "Crop Size (unused)"},
    {MSG_REQUIRES_PALETTE, "Requires Palette"},
    {MSG_COMPUTE_PALETTE, "Compute Palette"},
    {MSG_WIDTH, "Width"},
    {MSG_HEIGHT, "Height"},
    {MSG_BITS_PER_PIXEL, "Bits Per Pixel"},
    {MSG_SAMPLES_PER_PIXEL, "Samples Per Pixel"},
    {MSG_BITS_PER_SAMPLE, "Bits Per Sample"},
    {MSG_SEGMENT_COUNT, "Segment Count"},
    {MSG_COLOR_COUNT, "Color Count"},
    {MSG_PATTERN_COUNT, "Pattern Count"},
    {MSG_SCAN_LINE_COUNT, "Scan Line Count"},
    {MSG_DATA_SIZE, "Data Size"},
    {MSG_DESTINATION_TWIPS, "Destination size (TWIPS)"},
    {MSG_USER_RESIZED, "User resized"},
    {MSG_VERSION, "Version"},
    {MSG_GRAPHIC_FLAGS, "Flags (Ignored before Graphics Format 3)"},
    {MSG_GRAPHICS_FORMAT_1, "Graphics Format 1 (Rivov version 2)"},
    {MSG_GRAPHICS_FORMAT_2, "Graphics Format 2 (Rivov version 3)"},
    {MSG_GRAPHICS_FORMAT_3, "Graphics Format 3 (Rivov version 4.5)"},
    {MSG_GRAPHICS_FORMAT_UNRECOGNIZED, "Unrecognized graphics format (%d)"},
    {MSG_DEST_SIZE_PIXELS, "DestSize field contains pixel values instead of twips"},
    {MSG_SPANS_LINES, "Spans lines"},
    {MSG_META_DATA_SIZE, "Data size"},
    {MSG_META_SEGMENT_SIZE, "Segment size"},
    {MSG_METAFILE_BITS, "Metafile bits"},
    {MSG_MAPPING_MODE, "CGM Mapping Mode"},
    {MSG_WORLD_WIDTH, "Width (world coords)"},
    {MSG_WORLD_HEIGHT, "Height (world coords)"},
    {MSG_ORIGINAL_SIZE, "Original Size (TWIPS)"},
    {MSG_METAFILE_SIZE, "Metafile Size"},
    {MSG_META_SEGMENT_COUNT, "Segment count"},
    {MSG_MAPPING_VIRTUAL, "Virtual coordinate system"},
    {MSG_MAPPING_METRIC, "Metric, currently unsupported"},
    {MSG_COUNT, "Count"},
    {MSG_COLOR_LINE, "Red = %3d, Green = %3d, Blue = %3d"},
    {0, nullptr}};
// Both registrars are built during static initialisation and are given the same table, so the
// labels have a row under either language and read the same in both.
const CKRVMessageTableRegistrar g_graphicEnglish(kGraphicMessages, MESSAGE_LANGUAGE_ENGLISH);
const CKRVMessageTableRegistrar g_graphicJapanese(kGraphicMessages, MESSAGE_LANGUAGE_JAPANESE);

// The two bits are independent: a flag word of 0x0003 has both texts, and 0 has neither.
const NodeFlagEntry kBitmapFlags[] = {{1, 0x0001, MSG_REQUIRES_PALETTE}, {1, 0x0002, MSG_COMPUTE_PALETTE}, {0, 0, 0}};
// The first row has the value 0, just as the closing row does, so a table's end can be told only
// by its text id of 0.
const NodeEnumEntry kGraphicVersions[] = {
    {0, MSG_GRAPHICS_FORMAT_1}, {1, MSG_GRAPHICS_FORMAT_2}, {2, MSG_GRAPHICS_FORMAT_3}, {0, 0}};
// These bits sit in a single byte of the graphic record, so kGraphicFields reads them with Flags8,
// where the bitmap header's flags take a full word.
const NodeFlagEntry kGraphicFlags[] = {{1, 0x01, MSG_DEST_SIZE_PIXELS}, {1, 0x02, MSG_SPANS_LINES}, {0, 0, 0}};
// Used for the CGM record alone; the PM and Windows metafile headers show their mapping mode as a
// bare number.
const NodeEnumEntry kMappingModes[] = {{0, MSG_MAPPING_VIRTUAL}, {1, MSG_MAPPING_METRIC}, {0, 0}};

// Offsets count from the start of the record, and the long header takes the first 6 bytes, so the
// fields begin at 6. They leave no gap: a size is 4 bytes (6 to 10), the reserved dword runs from
// 18 to 22, and the last word at 36 ends the fixed part at 38. Reserved fields are printed too, so
// a difference in them still shows.
const RecordField kBitmapHeaderFields[] = {
    {MSG_DESTINATION_SIZE, FieldFormat::Size, 6},
    {MSG_CROP_SIZE, FieldFormat::Size, 10},
    {MSG_RECORD_FLAGS, FieldFormat::Flags16, 14, 0, kBitmapFlags},
    {MSG_RECORD_RESERVED, FieldFormat::Word, 16},
    {MSG_RECORD_RESERVED, FieldFormat::Dword, 18},
    {MSG_WIDTH, FieldFormat::Word, 22},
    {MSG_HEIGHT, FieldFormat::Word, 24},
    {MSG_BITS_PER_PIXEL, FieldFormat::Word, 26},
    {MSG_SAMPLES_PER_PIXEL, FieldFormat::Word, 28},
    {MSG_BITS_PER_SAMPLE, FieldFormat::Word, 30},
    {MSG_SEGMENT_COUNT, FieldFormat::Word, 32},
    {MSG_COLOR_COUNT, FieldFormat::Word, 34},
    {MSG_PATTERN_COUNT, FieldFormat::Word, 36},
};
// The last row has no offset of its own: the dump covers the bytes after the fixed part, and the
// 16 is the offset of the word holding its length, the Data Size just above it. Moving that word
// means changing both rows.
const RecordField kBitmapSegmentFields[] = {
    {MSG_RECORD_RESERVED, FieldFormat::Dword, 6},
    {MSG_RECORD_RESERVED, FieldFormat::Dword, 10},
    {MSG_SCAN_LINE_COUNT, FieldFormat::Word, 14},
    {MSG_DATA_SIZE, FieldFormat::Word, 16},
    {MSG_RECORD_DATA, FieldFormat::HexDump, 0, 16},
};
// The patterns are not decoded: whatever follows the header is dumped as it stands, with no count
// read from this record.
const RecordField kPatternTableFields[] = {{MSG_RECORD_DATA, FieldFormat::HexDumpRest, 0}};
// The version is one byte at 24 and the flags the byte after it. A version of 1 prints as Graphics
// Format 2, while 3 is not in kGraphicVersions and goes through the fallback text, giving
// "Unrecognized graphics format (3)".
const RecordField kGraphicFields[] = {
    {MSG_DESTINATION_TWIPS, FieldFormat::Size, 6},
    {MSG_RECORD_RESERVED, FieldFormat::Size, 10},
    {MSG_RECORD_RESERVED, FieldFormat::Rect, 14},
    {MSG_USER_RESIZED, FieldFormat::Word, 22},
    {MSG_VERSION, FieldFormat::Enum8, 24, 0, kGraphicVersions, MSG_GRAPHICS_FORMAT_UNRECOGNIZED},
    {MSG_GRAPHIC_FLAGS, FieldFormat::Flags8, 25, 0, kGraphicFlags},
    {MSG_RECORD_RESERVED, FieldFormat::Word, 26},
};
// PM, Windows and Mac segments share this table. The dump takes its length from the word at 8, the
// segment size, and not from the data size at 6, so when the two differ the dump follows the
// segment size.
const RecordField kMetaSegmentFields[] = {
    {MSG_META_DATA_SIZE, FieldFormat::Word, 6},
    {MSG_META_SEGMENT_SIZE, FieldFormat::Word, 8},
    {MSG_METAFILE_BITS, FieldFormat::HexDump, 0, 8},
};
// World width and height are signed shorts here, unlike the unsigned words of the bitmap header.
// The record holds no length for its bits, so the dump takes the rest of the record after the
// original size.
const RecordField kCgmMetaFields[] = {
    {MSG_MAPPING_MODE, FieldFormat::EnumShort, 6, 0, kMappingModes},
    {MSG_WORLD_WIDTH, FieldFormat::Short, 8},
    {MSG_WORLD_HEIGHT, FieldFormat::Short, 10},
    {MSG_ORIGINAL_SIZE, FieldFormat::Size, 12},
    {MSG_METAFILE_BITS, FieldFormat::HexDumpRest, 0},
};
// Shared by the PM and Windows headers. The metafile size is a dword at 16, which puts the segment
// count at 20; the bits themselves come in separate segment records.
const RecordField kMetaHeaderFields[] = {
    {MSG_MAPPING_MODE, FieldFormat::Short, 6},
    {MSG_WORLD_WIDTH, FieldFormat::Short, 8},
    {MSG_WORLD_HEIGHT, FieldFormat::Short, 10},
    {MSG_ORIGINAL_SIZE, FieldFormat::Size, 12},
    {MSG_METAFILE_SIZE, FieldFormat::Dword, 16},
    {MSG_META_SEGMENT_COUNT, FieldFormat::Word, 20},
};
// The Mac header has no mapping mode and no world size, so its original size comes straight after
// the long header, at 6 instead of 12.
const RecordField kMacMetaHeaderFields[] = {
    {MSG_ORIGINAL_SIZE, FieldFormat::Size, 6},
    {MSG_METAFILE_SIZE, FieldFormat::Dword, 10},
    {MSG_META_SEGMENT_COUNT, FieldFormat::Word, 14},
};
// The transparent table's raw fixed part: long header, reserved word, count word.
enum : uint16_t { TRANSPARENT_TABLE_LENGTH = 10, TRANSPARENT_TABLE_COUNT = 8, COLOR_ENTRY_BYTES = 3 };
// The count's offset is a named constant because AddTransparentTableLines reads the same word
// again to know how many colours to print.
const RecordField kTransparentTableFields[] = {
    {MSG_RECORD_RESERVED, FieldFormat::Word, 6},
    {MSG_COUNT, FieldFormat::Word, TRANSPARENT_TABLE_COUNT},
};

// In each layout the ODS type settles the fixed part and the explicit length is left at 0. The
// long header form goes with field offsets that start at 6, so the form and the field table have
// to be changed together.
const RecordLayout kBitmapHeaderLayout{ODS_BITMAP_HEADER, 0, RecordHeaderForm::Long, kBitmapHeaderFields};
const RecordLayout kBitmapSegmentLayout{ODS_BITMAP_SEGMENT, 0, RecordHeaderForm::Long, kBitmapSegmentFields};
const RecordLayout kPatternTableLayout{ODS_PATTERN_TABLE, 0, RecordHeaderForm::Long, kPatternTableFields};
const RecordLayout kGraphicLayout{ODS_GRAPHIC, 0, RecordHeaderForm::Long, kGraphicFields};
// The three segment layouts differ in nothing but their ODS type.
const RecordLayout kPmSegmentLayout{ODS_PM_METAFILE_SEGMENT, 0, RecordHeaderForm::Long, kMetaSegmentFields};
const RecordLayout kWinSegmentLayout{ODS_WIN_METAFILE_SEGMENT, 0, RecordHeaderForm::Long, kMetaSegmentFields};
const RecordLayout kMacSegmentLayout{ODS_MAC_METAFILE_SEGMENT, 0, RecordHeaderForm::Long, kMetaSegmentFields};
const RecordLayout kCgmMetaLayout{ODS_CGM_METAFILE, 0, RecordHeaderForm::Long, kCgmMetaFields};
const RecordLayout kPmHeaderLayout{ODS_PM_METAFILE_HEADER, 0, RecordHeaderForm::Long, kMetaHeaderFields};
const RecordLayout kWinHeaderLayout{ODS_WIN_METAFILE_HEADER, 0, RecordHeaderForm::Long, kMetaHeaderFields};
const RecordLayout kMacHeaderLayout{ODS_MAC_METAFILE_HEADER, 0, RecordHeaderForm::Long, kMacMetaHeaderFields};

// `count` colour entries of three bytes at the cursor, one plain line each; a table that
// runs past the record ends with an error line.
void AddColorLines(CDIFFNodeData& node, CKRVRecordReader& cursor, uint32_t count) {
  // The count may come from the record itself, so it is not trusted to fit: with a count of 4 and
  // 10 bytes left, three colour lines are printed, the fourth Take fails on the single byte left
  // over, and one error line ends the list.
  for (uint32_t entry = 0; entry < count; ++entry) {
    const uint8_t* rgb = nullptr;
    if (!cursor.Take(COLOR_ENTRY_BYTES, &rgb)) {
      node.Lines().AddErrorLine(STATUS_RECORD_PAST_END);
      return;
    }
    CKRVString line;
    // The text has three integer places, so the bytes are passed as ints, in the order red, green,
    // blue in which they are stored.
    FormatMessageString(MSG_COLOR_LINE, &line, static_cast<int>(rgb[0]), static_cast<int>(rgb[1]),
                        static_cast<int>(rgb[2]));
    node.Lines().AddLine(line.GetText());
  }
}

// The record carries no count, so the number of entries is worked out from its length: 768 bytes
// after the header give 256 colours. The division rounds down, so one or two leftover bytes print
// nothing and raise no error.
void AddColorTableLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  RecordFixedPart part(record, ODS_COLOR_TABLE);
  if (AddRecordHeader(node, part, RecordHeaderForm::Long))
    AddColorLines(node, part.Cursor(), part.GetVariableLength() / COLOR_ENTRY_BYTES);
}

// The fixed part is read raw by its length of 10 bytes, which is why the ODS type passed is 0. The
// colour count comes from the record's own word at 8, not from the record's length, so a count
// that is too large shows up as the error line of AddColorLines.
void AddTransparentTableLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  RecordFixedPart part(record, 0, TRANSPARENT_TABLE_LENGTH);
  if (!AddRecordHeader(node, part, RecordHeaderForm::Long)) return;
  AddRecordFields(node, part, kTransparentTableFields);
  // The colours start at the cursor, right after the 10 fixed bytes, since the two fields above
  // lie inside the fixed part.
  AddColorLines(node, part.Cursor(), part.Word(TRANSPARENT_TABLE_COUNT));
}

}  // namespace

// Each described class is paired below with the function that prints its lines, either
// AddLayoutLines on a layout or one of the two colour table functions. The last seven classes have
// an anchor and no lines function, in step with the plain class macro that declares them in the
// header.
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDBitmapHeaderNodeData)
DIFF_RECORD_LINES(CDIFFCDBitmapHeaderNodeData, AddLayoutLines<kBitmapHeaderLayout>)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDBitmapSegmentNodeData)
DIFF_RECORD_LINES(CDIFFCDBitmapSegmentNodeData, AddLayoutLines<kBitmapSegmentLayout>)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDColorTableNodeData)
DIFF_RECORD_LINES(CDIFFCDColorTableNodeData, AddColorTableLines)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDPatternTableNodeData)
DIFF_RECORD_LINES(CDIFFCDPatternTableNodeData, AddLayoutLines<kPatternTableLayout>)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDGraphicNodeData)
DIFF_RECORD_LINES(CDIFFCDGraphicNodeData, AddLayoutLines<kGraphicLayout>)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDPMMetaSegNodeData)
DIFF_RECORD_LINES(CDIFFCDPMMetaSegNodeData, AddLayoutLines<kPmSegmentLayout>)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDWinMetaSegNodeData)
DIFF_RECORD_LINES(CDIFFCDWinMetaSegNodeData, AddLayoutLines<kWinSegmentLayout>)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDMacMetaSegNodeData)
DIFF_RECORD_LINES(CDIFFCDMacMetaSegNodeData, AddLayoutLines<kMacSegmentLayout>)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDCGMMetaNodeData)
DIFF_RECORD_LINES(CDIFFCDCGMMetaNodeData, AddLayoutLines<kCgmMetaLayout>)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDPMMetaHeaderNodeData)
DIFF_RECORD_LINES(CDIFFCDPMMetaHeaderNodeData, AddLayoutLines<kPmHeaderLayout>)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDWinMetaHeaderNodeData)
DIFF_RECORD_LINES(CDIFFCDWinMetaHeaderNodeData, AddLayoutLines<kWinHeaderLayout>)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDMacMetaHeaderNodeData)
DIFF_RECORD_LINES(CDIFFCDMacMetaHeaderNodeData, AddLayoutLines<kMacHeaderLayout>)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDTransparentTableNodeData)
DIFF_RECORD_LINES(CDIFFCDTransparentTableNodeData, AddTransparentTableLines)

DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDTIFFNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDMetaFileNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDBitmapNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDCGMNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDDocumentPre26NodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDLinkNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDLinkExportNodeData)

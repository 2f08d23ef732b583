// The image, file, resource-link and image-map records' lines: fixed parts copied raw
// with their stated lengths, then the texts, formulas and data after them.
#include "compare/records/ImageFileResourceRecordNodes.h"

#include <cstdio>

#include "compare/records/RecordFieldLines.h"
#include "core/messages/MessageText.h"

namespace {

// Labels of this family, registered by this library (from 74900; nothing stored depends
// on them).
enum : KRVSTATUS {
  MSG_IMAGE_TYPE = 74900, MSG_WIDTH, MSG_HEIGHT, MSG_URL_LENGTH, MSG_URL, MSG_DATA_SIZE, MSG_SEGMENT_COUNT,
  MSG_SEGMENT_SIZE, MSG_EXTENSION_LENGTH, MSG_FILE_SIZE, MSG_SEGMENTS, MSG_EXTENSION, MSG_MAP_NAME,
  MSG_TARGET_IS_FORMULA, MSG_TARGET, MSG_SHAPE, MSG_RECT, MSG_CIRCLE, MSG_POLYGON, MSG_DEFAULT, MSG_TAB_INDEX,
  MSG_ACCESS_KEY,
};
const MessageTableEntry kImageFileMessages[] = {
    {MSG_IMAGE_TYPE, "Image type"},         {MSG_WIDTH, "Width"},
    {MSG_HEIGHT, "Height"},                 {MSG_URL_LENGTH, "URL length"},
    {MSG_URL, "URL"},                       {MSG_DATA_SIZE, "Data size"},
    {MSG_SEGMENT_COUNT, "Segment count"},   {MSG_SEGMENT_SIZE, "Segment size"},
    {MSG_EXTENSION_LENGTH, "File Extention Length"}, {MSG_FILE_SIZE, "File Size"},
    {MSG_SEGMENTS, "Number of segments"},   {MSG_EXTENSION, "File Extention"},
    {MSG_MAP_NAME, "Map name"},             {MSG_TARGET_IS_FORMULA, "Target is formula"},
    {MSG_TARGET, "Target"},                 {MSG_SHAPE, "Shape"},
    {MSG_RECT, "Rect"},                     {MSG_CIRCLE, "Circle"},
    {MSG_POLYGON, "Polygon"},               {MSG_DEFAULT, "Default"},
    {MSG_TAB_INDEX, "Tab index"},           {MSG_ACCESS_KEY, "Access key"},
    {0, nullptr}};
const CKRVMessageTableRegistrar g_imageFileEnglish(kImageFileMessages, MESSAGE_LANGUAGE_ENGLISH);
const CKRVMessageTableRegistrar g_imageFileJapanese(kImageFileMessages, MESSAGE_LANGUAGE_JAPANESE);

const RecordField kNativeImageRest[] = {
    {MSG_WIDTH, FieldFormat::Word, 8},        {MSG_HEIGHT, FieldFormat::Word, 10},
    {MSG_URL_LENGTH, FieldFormat::Word, 12},  {MSG_RECORD_FLAGS, FieldFormat::Dword, 16},
    {MSG_RECORD_RESERVED, FieldFormat::Dword, 20}, {MSG_URL, FieldFormat::QuotedText, 0, 12},
};
const RecordField kImageHeaderRest[] = {
    {MSG_WIDTH, FieldFormat::Word, 8},          {MSG_HEIGHT, FieldFormat::Word, 10},
    {MSG_DATA_SIZE, FieldFormat::Dword, 12},    {MSG_SEGMENT_COUNT, FieldFormat::Dword, 16},
    {MSG_RECORD_FLAGS, FieldFormat::Dword, 20}, {MSG_RECORD_RESERVED, FieldFormat::Dword, 24},
};
const RecordField kImageSegmentFields[] = {
    {MSG_DATA_SIZE, FieldFormat::Word, 6},
    {MSG_SEGMENT_SIZE, FieldFormat::Word, 8},
    {MSG_RECORD_DATA, FieldFormat::HexDump, 0, 6},
};
const RecordField kFileHeaderFields[] = {
    {MSG_EXTENSION_LENGTH, FieldFormat::Word, 6}, {MSG_FILE_SIZE, FieldFormat::Dword, 8},
    {MSG_SEGMENTS, FieldFormat::Dword, 12},       {MSG_RECORD_FLAGS, FieldFormat::Dword, 16},
    {MSG_RECORD_RESERVED, FieldFormat::Dword, 20}, {MSG_EXTENSION, FieldFormat::QuotedText, 0, 6},
};
const RecordField kMapElementFields[] = {
    {MSG_RECORD_FLAGS, FieldFormat::Dword, 4},
    {MSG_RECORD_RESERVED, FieldFormat::ByteArray, 18, 16},
    {MSG_MAP_NAME, FieldFormat::QuotedText, 0, 8},
};
// A target is a formula when its flag says so, else a text.
enum : uint16_t { TARGET_FLAGS = 6, TARGET_IS_FORMULA = 0x1, IMAGE_TYPE = 6 };
const NodeFlagEntry kTargetFlags[] = {{1, TARGET_IS_FORMULA, MSG_TARGET_IS_FORMULA}, {0, 0, 0}};
const RecordField kTargetHead[] = {
    {MSG_RECORD_FLAGS, FieldFormat::Flags16, TARGET_FLAGS, 0, kTargetFlags},
    {MSG_RECORD_RESERVED, FieldFormat::Dword, 8},
};
const RecordField kTargetFormula[] = {{MSG_TARGET, FieldFormat::Formula, 0, 4}};
const RecordField kTargetText[] = {{MSG_TARGET, FieldFormat::QuotedText, 0, 4}};

// Image records open with their image type's text.
template <uint16_t fixedLength, const std::span<const RecordField>& rest>
void AddImageLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  RecordFixedPart part(record, 0, fixedLength);
  if (!AddRecordHeader(node, part, RecordHeaderForm::Long)) return;
  node.AddPropertyImageType(MSG_IMAGE_TYPE, part.Word(IMAGE_TYPE));
  AddRecordFields(node, part, rest);
}
constexpr std::span<const RecordField> kNativeImageSpan{kNativeImageRest};
constexpr std::span<const RecordField> kImageHeaderSpan{kImageHeaderRest};

void AddTargetLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  RecordFixedPart part(record, 0, 12);
  if (!AddRecordHeader(node, part, RecordHeaderForm::Word)) return;
  AddRecordFields(node, part, kTargetHead);
  AddRecordFields(node, part, part.Word(TARGET_FLAGS) & TARGET_IS_FORMULA ? std::span<const RecordField>(kTargetFormula)
                                                                          : std::span<const RecordField>(kTargetText));
}

// An area's shape decides what follows its fixed part: a rectangle or circle as four
// signed 32-bit values, or a counted list of points.
enum : uint16_t { AREA_SHAPE = 8, SHAPE_RECT = 1, SHAPE_CIRCLE = 2, SHAPE_POLYGON = 3 };
const NodeEnumEntry kShapes[] = {{1, MSG_RECT}, {2, MSG_CIRCLE}, {3, MSG_POLYGON}, {4, MSG_DEFAULT}, {0, 0}};
const RecordField kAreaFields[] = {
    {MSG_RECORD_FLAGS, FieldFormat::Dword, 4},
    {MSG_SHAPE, FieldFormat::Enum16, AREA_SHAPE, 0, kShapes},
    {MSG_TAB_INDEX, FieldFormat::Word, 10},
    {MSG_ACCESS_KEY, FieldFormat::Word, 12},
    {MSG_RECORD_RESERVED, FieldFormat::ByteArray, 14, 16},
};

int32_t SignedAt(const uint8_t* bytes, uint32_t offset) { return static_cast<int32_t>(ReadLittleDword(bytes + offset)); }

void AddAreaBox(CDIFFNodeData& node, KRVSTATUS label, CKRVRecordReader& cursor) {
  const uint8_t* box = nullptr;
  if (!cursor.Take(16, &box)) return node.Lines().AddErrorLine(STATUS_RECORD_PAST_END);
  node.AddPropertyRect(label, SignedAt(box, 0), SignedAt(box, 4), SignedAt(box, 8), SignedAt(box, 12));
}

void AddAreaPolygon(CDIFFNodeData& node, CKRVRecordReader& cursor) {
  uint16_t count = 0;
  if (!cursor.ReadWord(&count)) return node.Lines().AddErrorLine(STATUS_RECORD_PAST_END);
  AddHeading(node, MSG_POLYGON);
  node.Lines().RaiseDepth();
  for (uint16_t k = 0; k < count; ++k) {
    const uint8_t* point = nullptr;
    if (!cursor.Take(8, &point)) {
      node.Lines().AddErrorLine(STATUS_RECORD_PAST_END);
      break;
    }
    char text[64];
    std::snprintf(text, sizeof text, "x = %ld, y = %ld", static_cast<long>(SignedAt(point, 0)),
                  static_cast<long>(SignedAt(point, 4)));
    node.Lines().AddLine(text);
  }
  node.Lines().LowerDepth();
}

void AddAreaLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  RecordFixedPart part(record, 0, 30);
  if (!AddRecordHeader(node, part, RecordHeaderForm::Word)) return;
  AddRecordFields(node, part, kAreaFields);
  switch (part.Word(AREA_SHAPE)) {
    case SHAPE_RECT:
      return AddAreaBox(node, MSG_RECT, part.Cursor());
    case SHAPE_CIRCLE:
      return AddAreaBox(node, MSG_CIRCLE, part.Cursor());
    case SHAPE_POLYGON:
      return AddAreaPolygon(node, part.Cursor());
    default:
      return;
  }
}

const RecordLayout kImageSegmentLayout{0, 10, RecordHeaderForm::Long, kImageSegmentFields};
const RecordLayout kFileHeaderLayout{0, 24, RecordHeaderForm::Long, kFileHeaderFields};
const RecordLayout kMapElementLayout{0, 34, RecordHeaderForm::Word, kMapElementFields};

}  // namespace

DIFF_RECORD_LINES(CDIFFCDNativeImageNodeData, (AddImageLines<24, kNativeImageSpan>))
DIFF_RECORD_LINES(CDIFFCDImageHeaderNodeData, (AddImageLines<28, kImageHeaderSpan>))
DIFF_RECORD_LINES(CDIFFCDImageSegmentNodeData, AddLayoutLines<kImageSegmentLayout>)
DIFF_RECORD_LINES(CDIFFCDFileHeaderData, AddLayoutLines<kFileHeaderLayout>)
DIFF_RECORD_LINES(CDIFFCDMapElementNodeData, AddLayoutLines<kMapElementLayout>)
DIFF_RECORD_LINES(CDIFFCDTargetNodeData, AddTargetLines)
DIFF_RECORD_LINES(CDIFFCDAreaElementNodeData, AddAreaLines)

DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDResourceNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDHRefBorderData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDHREF2Data)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDTableCellResourceNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDTableCellResourceNodeData2)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDFileSegmentData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDFileHeaderData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDNativeImageNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDImageHeaderNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDImageSegmentNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDMapElementNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDAreaElementNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDTargetNodeData)

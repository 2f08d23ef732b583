// The image, file, resource-link and image-map records' lines: fixed parts copied raw
// with their stated lengths, then the texts, formulas and data after them; a resource's
// data by its type, and a file segment's data as text or as a dump.
#include "compare/records/ImageFileResourceRecordNodes.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "compare/records/RecordFieldLines.h"
#include "core/messages/MessageText.h"
#include "core/string/LmbcsText.h"
#include "design/filedata/FileData.h"
#include "richtext/records/ResourceImageLayout.h"

namespace {

// Labels of this family, registered by this library (from 79900; nothing stored depends
// on them).
enum : KRVSTATUS {
  // The ids count up from 79900 in the order written, so MSG_ACCESS_KEY comes out as 79921. An id
  // put in the middle shifts those after it; each id needs its text in the table below.
  MSG_IMAGE_TYPE = 79900, MSG_WIDTH, MSG_HEIGHT, MSG_URL_LENGTH, MSG_URL, MSG_DATA_SIZE, MSG_SEGMENT_COUNT,
  MSG_SEGMENT_SIZE, MSG_EXTENSION_LENGTH, MSG_FILE_SIZE, MSG_SEGMENTS, MSG_EXTENSION, MSG_MAP_NAME,
  MSG_TARGET_IS_FORMULA, MSG_TARGET, MSG_SHAPE, MSG_RECT, MSG_CIRCLE, MSG_POLYGON, MSG_DEFAULT, MSG_TAB_INDEX,
  MSG_ACCESS_KEY,
};
// The row with a null text ends the table, so new rows go before it.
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
// Both languages register the same table, so the labels read in English under Japanese too.
const CKRVMessageTableRegistrar g_imageFileEnglish(kImageFileMessages, MESSAGE_LANGUAGE_ENGLISH);
const CKRVMessageTableRegistrar g_imageFileJapanese(kImageFileMessages, MESSAGE_LANGUAGE_JAPANESE);

// Rows are shown in the order written. A number row gives its offset in the fixed part. A text row
// has offset 0, because its bytes come from the cursor behind the fixed part, and its last value
// is the offset of the word holding its length.
const RecordField kNativeImageRest[] = {
    {MSG_WIDTH, FieldFormat::Word, IMAGE_WIDTH},
    {MSG_HEIGHT, FieldFormat::Word, IMAGE_HEIGHT},
    {MSG_URL_LENGTH, FieldFormat::Word, NATIVE_IMAGE_URL_LENGTH},
    {MSG_RECORD_FLAGS, FieldFormat::Dword, NATIVE_IMAGE_FLAGS},
    {MSG_RECORD_RESERVED, FieldFormat::Dword, NATIVE_IMAGE_RESERVED},
    {MSG_URL, FieldFormat::QuotedText, 0, NATIVE_IMAGE_URL_LENGTH},
};
const RecordField kImageHeaderRest[] = {
    {MSG_WIDTH, FieldFormat::Word, IMAGE_WIDTH},
    {MSG_HEIGHT, FieldFormat::Word, IMAGE_HEIGHT},
    {MSG_DATA_SIZE, FieldFormat::Dword, IMAGE_HEADER_DATA_SIZE},
    {MSG_SEGMENT_COUNT, FieldFormat::Dword, IMAGE_HEADER_SEGMENT_COUNT},
    {MSG_RECORD_FLAGS, FieldFormat::Dword, IMAGE_HEADER_FLAGS},
    {MSG_RECORD_RESERVED, FieldFormat::Dword, IMAGE_HEADER_RESERVED},
};
// The dump takes its length from the data size word, not from the segment size word, so the two
// may differ and only the stated data is dumped.
const RecordField kImageSegmentFields[] = {
    {MSG_DATA_SIZE, FieldFormat::Word, IMAGE_SEGMENT_DATA_SIZE},
    {MSG_SEGMENT_SIZE, FieldFormat::Word, IMAGE_SEGMENT_SIZE},
    {MSG_RECORD_DATA, FieldFormat::HexDump, 0, IMAGE_SEGMENT_DATA_SIZE},
};
// The extension's length is shown first and its text last: the text lies behind the fixed part,
// while the other rows are read inside it.
const RecordField kFileHeaderFields[] = {
    {MSG_EXTENSION_LENGTH, FieldFormat::Word, FILE_HEADER_EXTENSION_LENGTH_OFFSET},
    {MSG_FILE_SIZE, FieldFormat::Dword, FILE_HEADER_SIZE_OFFSET},
    {MSG_SEGMENTS, FieldFormat::Dword, FILE_HEADER_SEGMENTS_OFFSET},
    {MSG_RECORD_FLAGS, FieldFormat::Dword, FILE_HEADER_FLAGS_OFFSET},
    {MSG_RECORD_RESERVED, FieldFormat::Dword, FILE_HEADER_RESERVED_OFFSET},
    {MSG_EXTENSION, FieldFormat::QuotedText, 0, FILE_HEADER_EXTENSION_LENGTH_OFFSET},
};
const RecordField kMapElementFields[] = {
    {MSG_RECORD_FLAGS, FieldFormat::Dword, MAP_ELEMENT_FLAGS},
    {MSG_RECORD_RESERVED, FieldFormat::ByteArray, MAP_ELEMENT_RESERVED, 16},
    {MSG_MAP_NAME, FieldFormat::QuotedText, 0, MAP_ELEMENT_NAME_LENGTH},
};
// A target is a formula when its flag says so, else a text.
const NodeFlagEntry kTargetFlags[] = {{1, TARGET_IS_FORMULA, MSG_TARGET_IS_FORMULA}, {0, 0, 0}};
// The target itself is kept out of this table because its format depends on the flags;
// AddTargetLines picks one of the two tables below for it.
const RecordField kTargetHead[] = {
    {MSG_RECORD_FLAGS, FieldFormat::Flags16, TARGET_FLAGS, 0, kTargetFlags},
    {MSG_RECORD_RESERVED, FieldFormat::Dword, TARGET_RESERVED},
};
const RecordField kTargetFormula[] = {{MSG_TARGET, FieldFormat::Formula, 0, TARGET_LENGTH}};
const RecordField kTargetText[] = {{MSG_TARGET, FieldFormat::QuotedText, 0, TARGET_LENGTH}};

// Image records open with their image type's text.
template <uint16_t fixedLength, const std::span<const RecordField>& rest>
void AddImageLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  RecordFixedPart part(record, 0, fixedLength);
  if (!AddRecordHeader(node, part, RecordHeaderForm::Long)) return;
  // Both image records are read with the same IMAGE_TYPE, IMAGE_WIDTH and IMAGE_HEIGHT offsets,
  // which is what lets one template serve them. A record with its type elsewhere could not use it.
  node.AddPropertyImageType(MSG_IMAGE_TYPE, part.Word(IMAGE_TYPE));
  AddRecordFields(node, part, rest);
}
// The template takes its span by reference, and such an argument must be a named object with
// static storage. The arrays cannot be passed directly, hence these two constants.
constexpr std::span<const RecordField> kNativeImageSpan{kNativeImageRest};
constexpr std::span<const RecordField> kImageHeaderSpan{kImageHeaderRest};

void AddTargetLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  RecordFixedPart part(record, 0, TARGET_FIXED_LENGTH);
  if (!AddRecordHeader(node, part, RecordHeaderForm::Word)) return;
  AddRecordFields(node, part, kTargetHead);
  // The mask is applied before the choice: (flags & TARGET_IS_FORMULA) selects the table. Both
  // tables read their length from TARGET_LENGTH, so only the way the bytes are shown changes.
  AddRecordFields(node, part, part.Word(TARGET_FLAGS) & TARGET_IS_FORMULA ? std::span<const RecordField>(kTargetFormula)
                                                                          : std::span<const RecordField>(kTargetText));
}

// An area's shape decides what follows its fixed part: a rectangle or circle as four
// signed 32-bit values, or a counted list of points.
const NodeEnumEntry kShapes[] = {{AREA_SHAPE_RECT, MSG_RECT},
                                 {AREA_SHAPE_CIRCLE, MSG_CIRCLE},
                                 {AREA_SHAPE_POLYGON, MSG_POLYGON},
                                 {AREA_SHAPE_DEFAULT, MSG_DEFAULT},
                                 {0, 0}};
const RecordField kAreaFields[] = {
    {MSG_RECORD_FLAGS, FieldFormat::Dword, AREA_FLAGS},
    {MSG_SHAPE, FieldFormat::Enum16, AREA_SHAPE, 0, kShapes},
    {MSG_TAB_INDEX, FieldFormat::Word, AREA_TAB_INDEX},
    {MSG_ACCESS_KEY, FieldFormat::Word, AREA_ACCESS_KEY},
    {MSG_RECORD_RESERVED, FieldFormat::ByteArray, AREA_RESERVED, 16},
};

// The dword is read unsigned and then reinterpreted, so FF FF FF FF gives -1. The offset is not
// checked here: the caller must already have taken at least offset + 4 bytes.
int32_t SignedAt(const uint8_t* bytes, uint32_t offset) { return static_cast<int32_t>(ReadLittleDword(bytes + offset)); }

// Rectangles and circles share this form and differ only in their label. The 16 bytes are four
// dwords at 0, 4, 8 and 12, taken in one step, so a box cut short gives an error line and no
// partial values.
void AddAreaBox(CDIFFNodeData& node, KRVSTATUS label, CKRVRecordReader& cursor) {
  const uint8_t* box = nullptr;
  if (!cursor.Take(16, &box)) return node.Lines().AddErrorLine(STATUS_RECORD_PAST_END);
  node.AddPropertyRect(label, SignedAt(box, 0), SignedAt(box, 4), SignedAt(box, 8), SignedAt(box, 12));
}

// A count word comes first, then 8 bytes for each point: x at 0 and y at 4. With a count of 3 and
// only 20 bytes left, two points are shown and then the error line. A count of 0 leaves the
// heading alone.
void AddAreaPolygon(CDIFFNodeData& node, CKRVRecordReader& cursor) {
  uint16_t count = 0;
  if (!cursor.ReadWord(&count)) return node.Lines().AddErrorLine(STATUS_RECORD_PAST_END);
  AddHeading(node, MSG_POLYGON);
  node.Lines().RaiseDepth();
  for (uint16_t k = 0; k < count; ++k) {
    const uint8_t* point = nullptr;
    if (!cursor.Take(8, &point)) {
      node.Lines().AddErrorLine(STATUS_RECORD_PAST_END);
      // Leaving the loop instead of the function lets LowerDepth below still run; otherwise later
      // lines of this node would stay indented.
      break;
    }
    // The longest line is 32 characters, with two values of 11 characters such as -2147483648, so
    // 64 bytes hold it with its end mark.
    char text[64];
    std::snprintf(text, sizeof text, "x = %ld, y = %ld", static_cast<long>(SignedAt(point, 0)),
                  static_cast<long>(SignedAt(point, 4)));
    node.Lines().AddLine(text);
  }
  node.Lines().LowerDepth();
}

// The fixed part is shown first, and its shape word then decides how the cursor, which stands
// behind that part, is read. The cursor is passed by reference, so the helpers move the record's
// own position.
void AddAreaLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  RecordFixedPart part(record, 0, AREA_FIXED_LENGTH);
  if (!AddRecordHeader(node, part, RecordHeaderForm::Word)) return;
  AddRecordFields(node, part, kAreaFields);
  switch (part.Word(AREA_SHAPE)) {
    case AREA_SHAPE_RECT:
      return AddAreaBox(node, MSG_RECT, part.Cursor());
    case AREA_SHAPE_CIRCLE:
      return AddAreaBox(node, MSG_CIRCLE, part.Cursor());
    case AREA_SHAPE_POLYGON:
      return AddAreaPolygon(node, part.Cursor());
    // The default shape and unknown shapes have no data read after the fixed part. The shape line
    // above has already shown the value.
    default:
      return;
  }
}

// Texts of the resource records' labels and values (from 79268; nothing stored depends on
// them).
enum : KRVSTATUS {
  MSG_RESOURCE_TYPE = 79268, MSG_EMPTY, MSG_NOTELINK, MSG_NAMED_ELEMENT, MSG_NOTEID_LINK, MSG_RESOURCE_CLASS,
  MSG_UNKNOWN, MSG_DATABASE, MSG_APPLET, MSG_FILE, MSG_OLE_EMBEDDING, MSG_SHARED_IMAGE, MSG_PORTFOLIO,
  MSG_NOTELINK_INLINE, MSG_ABSOLUTE, MSG_HINT_FIRST, MSG_CANNED_IMAGE, MSG_PRIVATE_DATABASE, MSG_PRIVATE_DESKTOP,
  MSG_REPLICA_WILDCARDS, MSG_SIMPLE_VIEW, MSG_DESIGN_MODE, MSG_PREVIEW_MODE, MSG_SEARCH, MSG_SERVER_HINT,
  MSG_FILE_HINT, MSG_NAMED_ITEM, MSG_NAME_FORMULA, MSG_KIND_FORMULA, MSG_DATABASE_FORMULA, MSG_FURTHER_FORMULA,
};
// 31 ids starting at 79268 end at 79298, so adding or dropping one without adjusting this line
// stops the build. Two ids that swap places are not noticed.
static_assert(MSG_FURTHER_FORMULA == 79298);
const MessageTableEntry kResourceMessages[] = {
    {MSG_RESOURCE_TYPE, "Type"},
    {MSG_EMPTY, "Empty"},
    {MSG_NOTELINK, "Notelink"},
    {MSG_NAMED_ELEMENT, "Named element"},
    {MSG_NOTEID_LINK, "NoteID link"},
    {MSG_RESOURCE_CLASS, "Resource class"},
    {MSG_UNKNOWN, "Unknown"},
    {MSG_DATABASE, "Database"},
    {MSG_APPLET, "Applet"},
    {MSG_FILE, "File"},
    {MSG_OLE_EMBEDDING, "OLE embedding"},
    {MSG_SHARED_IMAGE, "Shared image"},
    {MSG_PORTFOLIO, "Portfolio"},
    {MSG_NOTELINK_INLINE, "Notelink inline"},
    {MSG_ABSOLUTE, "Absolute"},
    {MSG_HINT_FIRST, "Use hint first"},
    {MSG_CANNED_IMAGE, "Canned image"},
    {MSG_PRIVATE_DATABASE, "Private in database"},
    {MSG_PRIVATE_DESKTOP, "Private in desktop"},
    {MSG_REPLICA_WILDCARDS, "Replica ID contains wildcards"},
    {MSG_SIMPLE_VIEW, "Simple view"},
    {MSG_DESIGN_MODE, "Open in design mode"},
    {MSG_PREVIEW_MODE, "Open in preview mode"},
    {MSG_SEARCH, "Search"},
    {MSG_SERVER_HINT, "Server hint"},
    {MSG_FILE_HINT, "File hint"},
    {MSG_NAMED_ITEM, "Named item"},
    {MSG_NAME_FORMULA, "Formula for name of Named Element"},
    {MSG_KIND_FORMULA, "Formula for kind of Named Element"},
    {MSG_DATABASE_FORMULA, "Formula for database of Named Element"},
    {MSG_FURTHER_FORMULA, "Further formula of Named Element"},
    {0, nullptr}};
// As with the image labels, one English table serves both languages.
const CKRVMessageTableRegistrar g_resourceEnglish(kResourceMessages, MESSAGE_LANGUAGE_ENGLISH);
const CKRVMessageTableRegistrar g_resourceJapanese(kResourceMessages, MESSAGE_LANGUAGE_JAPANESE);

// The resource records: a 26-byte fixed part copied raw, the two hints, then the resource's
// data by its type.
const NodeEnumEntry kResourceTypes[] = {
    {0, MSG_EMPTY}, {1, MSG_URL}, {2, MSG_NOTELINK}, {3, MSG_NAMED_ELEMENT}, {4, MSG_NOTEID_LINK},
    {5, MSG_PROPERTY_ACTION},
    {0, 0}};
// Value 0 is a real class here, so the closing row differs from it only by its zero label. A real
// row must therefore never have label 0.
const NodeEnumEntry kResourceClasses[] = {
    {0, MSG_UNKNOWN},           {1, MSG_PROPERTY_DOCUMENT},  {2, MSG_PROPERTY_VIEW},        {3, MSG_PROPERTY_FORM},
    {4, MSG_PROPERTY_NAVIGATOR}, {5, MSG_DATABASE},          {6, MSG_PROPERTY_FRAMESET},    {7, MSG_PROPERTY_PAGE},
    {8, MSG_PROPERTY_IMAGE},    {9, MSG_PROPERTY_ICON},  {10, MSG_PROPERTY_HELP_ABOUT}, {11, MSG_PROPERTY_HELP_USING},
    {12, MSG_PROPERTY_SERVER},  {13, MSG_APPLET},            {14, MSG_PROPERTY_FORMULA},    {15, MSG_PROPERTY_AGENT},
    {16, MSG_FILE},             {17, MSG_PROPERTY_FILE_ATTACHMENT}, {18, MSG_OLE_EMBEDDING}, {19, MSG_SHARED_IMAGE},
    {20, MSG_PROPERTY_FOLDER},  {21, MSG_PORTFOLIO},         {22, MSG_PROPERTY_OUTLINE},    {0, 0}};
// Each row tests one bit, so several can apply at once: flags of 0x009 match the rows for 0x001
// and 0x008.
const NodeFlagEntry kResourceFlags[] = {
    {1, 0x001, MSG_PROPERTY_FORMULA},          {1, 0x002, MSG_NOTELINK_INLINE}, {1, 0x004, MSG_ABSOLUTE},
    {1, 0x008, MSG_HINT_FIRST},       {1, 0x010, MSG_CANNED_IMAGE},    {1, 0x020, MSG_PRIVATE_DATABASE},
    {1, 0x040, MSG_PRIVATE_DESKTOP},  {1, 0x080, MSG_REPLICA_WILDCARDS}, {1, 0x100, MSG_SIMPLE_VIEW},
    {1, 0x200, MSG_DESIGN_MODE},      {1, 0x400, MSG_PREVIEW_MODE},    {1, 0x800, MSG_SEARCH},
    {0, 0, 0}};
// The flags have a table of their own so that the type and class lines can come between them and
// the hints.
const RecordField kResourceFlagsField[] = {{MSG_RECORD_FLAGS, FieldFormat::Flags32, RESOURCE_FLAGS, 0, kResourceFlags}};
// The server hint must stay before the file hint: each text is read where the last one ended, and
// the resource's main data begins only after both.
const RecordField kResourceHints[] = {
    {MSG_RECORD_RESERVED, FieldFormat::ByteArray, RESOURCE_RESERVED, 8},
    {MSG_SERVER_HINT, FieldFormat::QuotedText, 0, RESOURCE_SERVER_HINT_LENGTH},
    {MSG_FILE_HINT, FieldFormat::QuotedText, 0, RESOURCE_FILE_HINT_LENGTH},
};

// A named element's formulas, while the data lasts: each begins with its own length word.
// A formula of length 0 cannot be stepped over and ends the list.
void AddNamedElementFormulas(CDIFFNodeData& node, CKRVRecordReader& cursor, uint16_t length) {
  // The labels go by position: the first three formulas are name, kind and database, and from the
  // fourth on each gets the further-formula label.
  const KRVSTATUS labels[] = {MSG_NAME_FORMULA, MSG_KIND_FORMULA, MSG_DATABASE_FORMULA};
  // The end is an offset in the record, fixed before the first formula moves the cursor. At offset
  // 60 with a length of 30 it is 90; formulas of 12, 10 and 8 bytes then start at 60, 72 and 82,
  // and the loop stops at 90.
  const uint32_t end = cursor.GetOffset() + length;
  for (size_t k = 0; cursor.GetOffset() < end && !cursor.Failed(); ++k) {
    // The size is read through a copy because it includes its own length word: the cursor must
    // still stand at the formula's start when AddPropertyFormula takes all its bytes. Reading the
    // word from the cursor itself would shift each formula by two bytes.
    CKRVRecordReader peek = cursor;
    uint16_t size = 0;
    if (!peek.ReadWord(&size) || size == 0) return node.Lines().AddErrorLine(STATUS_RECORD_PAST_END);
    node.AddPropertyFormula(k < std::size(labels) ? labels[k] : MSG_FURTHER_FORMULA, cursor, size);
  }
}

// The replica id comes before the main data and is not counted in `length`, which is why the full
// length is still used after it has been taken. What follows is one text, one formula or a run of
// formulas.
void AddNamedElement(CDIFFNodeData& node, CKRVRecordReader& cursor, uint16_t length, uint32_t flags) {
  const uint8_t* replica = nullptr;
  if (!cursor.Take(RESOURCE_REPLICA_ID_SIZE, &replica)) return node.Lines().AddErrorLine(STATUS_RECORD_PAST_END);
  char text[24];
  // The dword stored second is printed first. The bytes 44 33 22 11 88 77 66 55 give
  // 55667788:11223344, which is 17 characters and fits the buffer.
  std::snprintf(text, sizeof text, "%08lX:%08lX", static_cast<unsigned long>(ReadLittleDword(replica + 4)),
                static_cast<unsigned long>(ReadLittleDword(replica)));
  node.Lines().AddProperty(MSG_REPLICA_ID, text);
  if (!(flags & RESOURCE_MAIN_IS_FORMULA)) return node.AddPropertyQuotedText(MSG_NAMED_ITEM, cursor, length);
  CKRVRecordReader peek = cursor;
  uint16_t first = 0;
  // A first formula whose own length word equals the whole length is the only one. With a length
  // of 20, a first word of 20 means one formula, while a first word of 8 means a list whose next
  // formula starts 8 bytes on. The copy leaves the cursor at the start for either path.
  if (peek.ReadWord(&first) && first == length) return node.AddPropertyFormula(MSG_NAMED_ITEM, cursor, length);
  AddNamedElementFormulas(node, cursor, length);
}

// The link is either stored whole in the record or given as a one-word index, as the flag says. In
// both forms `length` covers only the anchor text behind it, so the link must be taken first for
// the anchor to start at the right byte.
void AddNoteLinkResource(CDIFFNodeData& node, CKRVRecordReader& cursor, uint16_t length, uint32_t flags) {
  if (flags & RESOURCE_LINK_INLINE) {
    const uint8_t* link = nullptr;
    if (!cursor.Take(RESOURCE_INLINE_LINK_SIZE, &link)) return node.Lines().AddErrorLine(STATUS_RECORD_PAST_END);
    node.AddPropertyNoteLink(MSG_NOTELINK, link);
  } else {
    uint16_t index = 0;
    if (!cursor.ReadWord(&index)) return node.Lines().AddErrorLine(STATUS_RECORD_PAST_END);
    node.AddPropertyWord(MSG_NOTELINK, index);
  }
  node.AddPropertyQuotedText(MSG_ANCHOR, cursor, length);
}

// Lines come out as flags, type, class, reserved bytes and hints, then the main data. The type is
// used twice: for its own line and to choose how the main data is read.
void AddResourceLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  RecordFixedPart part(record, 0, RESOURCE_FIXED_LENGTH);
  if (!AddRecordHeader(node, part, RecordHeaderForm::Word)) return;
  AddRecordFields(node, part, kResourceFlagsField);
  CDIFFCDResourceNodeData::AddResourceType(node, part.Word(RESOURCE_TYPE));
  CDIFFCDResourceNodeData::AddResourceClass(node, part.Word(RESOURCE_CLASS));
  // The hints also move the cursor to the main data. If they fail, the position means nothing for
  // what follows, so the record ends here.
  if (!AddRecordFields(node, part, kResourceHints)) return;
  const uint32_t flags = part.Dword(RESOURCE_FLAGS);
  const uint16_t length = part.Word(RESOURCE_MAIN_LENGTH);
  CKRVRecordReader& cursor = part.Cursor();
  switch (part.Word(RESOURCE_TYPE)) {
    case RESOURCE_TYPE_URL:
      if (flags & RESOURCE_MAIN_IS_FORMULA) return node.AddPropertyFormula(MSG_URL, cursor, length);
      return node.AddPropertyQuotedText(MSG_URL, cursor, length);
    case RESOURCE_TYPE_LINK:
      return AddNoteLinkResource(node, cursor, length, flags);
    case RESOURCE_TYPE_NAMED_ELEMENT:
      return AddNamedElement(node, cursor, length, flags);
    // Types without a case above, unknown ones included, still show their main data, as a dump.
    default:
      return node.AddPropertyHexDump(MSG_RECORD_DATA, cursor, length);
  }
}

// File segments: the data after an 18-byte fixed part, as text when the item holding the
// record shows its file as text. UTF-8 is translated in whole characters: a character cut
// by the segment's end is left out.
enum : uint16_t { FILE_TEXT_MAX = 0xFFFF };
// The fixed part's rows are split into head and tail so that the data is shown between the segment
// size and the flags, although its bytes lie behind the whole fixed part.
const RecordField kFileSegmentHead[] = {
    {MSG_DATA_SIZE, FieldFormat::Word, FILE_SEGMENT_DATA_SIZE_OFFSET},
    {MSG_SEGMENT_SIZE, FieldFormat::Word, FILE_SEGMENT_SIZE_OFFSET},
};
const RecordField kFileSegmentTail[] = {
    {MSG_RECORD_FLAGS, FieldFormat::Dword, FILE_SEGMENT_FLAGS_OFFSET},
    {MSG_RECORD_RESERVED, FieldFormat::Dword, FILE_SEGMENT_RESERVED_OFFSET},
};

// The bytes of `data` up to the end of its last whole UTF-8 character.
uint32_t WholeUtf8Bytes(const uint8_t* data, uint32_t size) {
  // Steps back over at most four trailing bytes of the form 10xxxxxx, so that data[start - 1] is
  // the byte that should begin the last character.
  uint32_t start = size;
  while (start > 0 && size - start < 4 && (data[start - 1] & 0xC0) == 0x80) --start;
  // Here the data is empty or holds nothing but continuation bytes. With no character start to cut
  // at, it is kept as it is.
  if (start == 0) return size;
  const uint8_t lead = data[start - 1];
  const uint32_t needed = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  // Compares the bytes present with those the lead byte calls for. Ten bytes ending in E3 81 have
  // their lead at index 8: it needs 3 bytes and only 2 are there, so 8 is returned. Ending in E3
  // 81 82, all 10 are kept.
  return size - (start - 1) >= needed ? size : start - 1;
}

// The cut to whole characters is made twice: on the UTF-8 before translation, and on the LMBCS
// after it, where the limit could otherwise split a character.
void AddUtf8Text(CDIFFNodeData& node, const uint8_t* data, uint16_t size) {
  std::vector<uint8_t> text;
  TranslateText(data, WholeUtf8Bytes(data, size), TRANSLATE_UTF8_TO_LMBCS, text);
  // Translated text can be longer than its source, while the line call takes a 16-bit length. The
  // cap of 65535 keeps the cast below from wrapping; text beyond it is not shown.
  const uint32_t shown = WholeCharBytes(reinterpret_cast<const char*>(text.data()),
                                        static_cast<uint32_t>(std::min<size_t>(text.size(), FILE_TEXT_MAX)),
                                        NativeCharSetInfo());
  // This reader covers the translated copy, not the record. The record's cursor has already been
  // moved past the data by the caller.
  CKRVRecordReader reader(text.data(), shown);
  node.AddPropertyMultiLineText(MSG_RECORD_DATA, reader, static_cast<uint16_t>(shown));
}

// The item whose value holds the record, above the record groups it may sit in.
const CDIFFNodeData* HoldingItem(const CDIFFNodeData& node) {
  // The search starts above the node itself and gives null when no item is found;
  // AddFileSegmentLines then falls back to the dump.
  const CDIFFNodeData* parent = node.m_parent;
  while (parent && parent->GetKind() != NODE_KIND_ITEM) parent = parent->m_parent;
  return parent;
}

// The holding item's two flags choose the form: a dump without an item or without the text flag,
// the bytes as they stand for text that is not UTF-8, and a translation for UTF-8.
void AddFileSegmentLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  RecordFixedPart part(record, 0, FILE_SEGMENT_FIXED_LENGTH);
  if (!AddRecordHeader(node, part, RecordHeaderForm::Long)) return;
  AddRecordFields(node, part, kFileSegmentHead);
  const uint16_t size = part.Word(FILE_SEGMENT_DATA_SIZE_OFFSET);
  const CDIFFNodeData* item = HoldingItem(node);
  CKRVRecordReader& cursor = part.Cursor();
  if (!item || !item->m_fileDataText) {
    node.AddPropertyHexDump(MSG_RECORD_DATA, cursor, size);
  } else if (!item->m_fileDataUtf8) {
    node.AddPropertyMultiLineText(MSG_RECORD_DATA, cursor, size);
  } else {
    const uint8_t* data = nullptr;
    // Translation needs the raw bytes, so this branch takes them itself and must report a short
    // record on its own.
    if (!cursor.Take(size, &data)) return node.Lines().AddErrorLine(STATUS_RECORD_PAST_END);
    AddUtf8Text(node, data, size);
  }
  // The tail comes from the fixed part and does not depend on the cursor's position. It is left
  // out when the data ran past the record, so that the error ends the node's lines.
  if (!cursor.Failed()) AddRecordFields(node, part, kFileSegmentTail);
}

// These three records need no choice by flag or type, so a table and a header form describe them
// fully and AddLayoutLines does the rest. The layouts are named constants because they are passed
// as template arguments below.
const RecordLayout kImageSegmentLayout{0, IMAGE_SEGMENT_FIXED_LENGTH, RecordHeaderForm::Long, kImageSegmentFields};
const RecordLayout kFileHeaderLayout{0, FILE_HEADER_FIXED_LENGTH, RecordHeaderForm::Long, kFileHeaderFields};
const RecordLayout kMapElementLayout{0, MAP_ELEMENT_FIXED_LENGTH, RecordHeaderForm::Word, kMapElementFields};

}  // namespace

// The parentheses around the template are needed: without them the preprocessor would take the
// comma between its two arguments as the start of another macro argument.
DIFF_RECORD_LINES(CDIFFCDNativeImageNodeData, (AddImageLines<NATIVE_IMAGE_FIXED_LENGTH, kNativeImageSpan>))
DIFF_RECORD_LINES(CDIFFCDImageHeaderNodeData, (AddImageLines<IMAGE_HEADER_FIXED_LENGTH, kImageHeaderSpan>))
DIFF_RECORD_LINES(CDIFFCDImageSegmentNodeData, AddLayoutLines<kImageSegmentLayout>)
DIFF_RECORD_LINES(CDIFFCDFileHeaderData, AddLayoutLines<kFileHeaderLayout>)
DIFF_RECORD_LINES(CDIFFCDMapElementNodeData, AddLayoutLines<kMapElementLayout>)
DIFF_RECORD_LINES(CDIFFCDTargetNodeData, AddTargetLines)
DIFF_RECORD_LINES(CDIFFCDAreaElementNodeData, AddAreaLines)

DIFF_RECORD_LINES(CDIFFCDResourceNodeData, AddResourceLines)
DIFF_RECORD_LINES(CDIFFCDFileSegmentData, AddFileSegmentLines)
CDIFFCDResourceNodeData::~CDIFFCDResourceNodeData() = default;

// A value missing from the table is shown through MSG_UNRECOGNIZED_D. The function works on
// whatever node it is given and uses no resource object, so other records' nodes can call it.
void CDIFFCDResourceNodeData::AddResourceType(CDIFFNodeData& node, uint16_t value) {
  node.AddPropertyEnum(MSG_RESOURCE_TYPE, value, kResourceTypes, MSG_UNRECOGNIZED_D);
}
void CDIFFCDResourceNodeData::AddResourceClass(CDIFFNodeData& node, uint16_t value) {
  node.AddPropertyEnum(MSG_RESOURCE_CLASS, value, kResourceClasses, MSG_UNRECOGNIZED_D);
}
// The first four classes have no DIFF_RECORD_LINES entry above: they inherit the lines of
// CDIFFCDResourceNodeData, so a change to AddResourceLines changes them too.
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

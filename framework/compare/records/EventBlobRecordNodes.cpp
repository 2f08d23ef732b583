// The event, blob-part and action-extension records' lines, the events' keys and the blob
// parts' comparison as text.
#include "compare/records/EventBlobRecordNodes.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "compare/diff/NormalizeWhitespace.h"
#include "compare/options/CompareOptions.h"
#include "core/messages/MessageText.h"
#include "core/string/LmbcsText.h"
#include "richtext/buffer/GrowBuffer.h"
#include "richtext/buffer/RecordReader.h"

namespace {

// Texts of this family's labels, registered by this library (from 80870; nothing stored
// depends on them).
enum : KRVSTATUS {
  MSG_HAS_LIBRARIES = 80870, MSG_ACTION_LENGTH, MSG_ACTION, MSG_SIGNATURE, MSG_PLATFORM_TYPE, MSG_CLIENT, MSG_WEB,
  MSG_UNKNOWN_PLATFORM, MSG_OWNER_SIGNATURE, MSG_LENGTH, MSG_BLOCK_SIZE, MSG_ACTION_TYPE, MSG_BUTTON, MSG_CHECKBOX,
  MSG_SEPARATOR, MSG_CONTROL_FORMULA, MSG_LABEL_FORMULA, MSG_PARENT_LABEL_FORMULA, MSG_COMPOSITE_ID_NAME,
};
const MessageTableEntry kEventMessages[] = {
    {MSG_HAS_LIBRARIES, "Has Libraries"},
    {MSG_ACTION_LENGTH, "Action Length"},
    {MSG_ACTION, "Action"},
    {MSG_SIGNATURE, "Signature"},
    {MSG_PLATFORM_TYPE, "Platform Type"},
    {MSG_CLIENT, "Client"},
    {MSG_WEB, "Web"},
    {MSG_UNKNOWN_PLATFORM, "Unknown Platform Type"},
    {MSG_OWNER_SIGNATURE, "Owner signature"},
    {MSG_LENGTH, "Length"},
    {MSG_BLOCK_SIZE, "Block size"},
    {MSG_ACTION_TYPE, "Action Type"},
    {MSG_BUTTON, "Button"},
    {MSG_CHECKBOX, "Checkbox"},
    {MSG_SEPARATOR, "Separator"},
    {MSG_CONTROL_FORMULA, "Control Formula"},
    {MSG_LABEL_FORMULA, "Label Formula"},
    {MSG_PARENT_LABEL_FORMULA, "Parent Label Formula"},
    {MSG_COMPOSITE_ID_NAME, "Composite Action ID Name"},
    {0, nullptr}};
const CKRVMessageTableRegistrar g_eventEnglish(kEventMessages, MESSAGE_LANGUAGE_ENGLISH);
const CKRVMessageTableRegistrar g_eventJapanese(kEventMessages, MESSAGE_LANGUAGE_JAPANESE);

constexpr RecordHeaderForm W = RecordHeaderForm::Word;

// ---- Events ----
// Where the 16-bit event type stands: in events and client events, and in language entries.
enum : uint16_t { EVENT_LENGTH = 32, EVENT_TYPE = 8, EVENT_ACTION_TYPE = 10, EVENT_ACTION_LENGTH = 12,
                  EVENT_SIGNATURE_LENGTH = 16, LANGUAGE_ENTRY_LENGTH = 16, LANGUAGE_ENTRY_EVENT_TYPE = 6,
                  LANGUAGE_ENTRY_ACTION_TYPE = 8 };
// The kinds of code an event holds.
enum : uint16_t { ACTION_FORMULA = 1, ACTION_SCRIPT = 3, ACTION_JAVASCRIPT = 4 };

// The key: the message, " - " and the name of the event type at `offset`.
void KeyByEventType(CDIFFCDRecordNodeData& node, uint32_t offset) {
  const std::span<const uint8_t> bytes = node.GetRecordBytes();
  if (bytes.size() < offset + sizeof(uint16_t)) return;
  node.AddPropertyEventType(ReadLittleWord(bytes.data() + offset), NO_LABEL);
  const std::string key = std::string(node.m_key.GetText()) + " - " + node.Lines().GetLine(0).GetText();
  node.m_key.Assign(key.data(), key.size());
  node.Lines().Clear();
}

const NodeFlagEntry kEventFlags[] = {{1, 0x1, MSG_HAS_LIBRARIES}, {0, 0, 0}};
const RecordField kEventFlagsField[] = {{MSG_RECORD_FLAGS, FieldFormat::Flags32, 4, 0, kEventFlags}};
const RecordField kEventTail[] = {
    {MSG_ACTION_LENGTH, FieldFormat::Dword, EVENT_ACTION_LENGTH},
    {MSG_RECORD_RESERVED, FieldFormat::ByteArray, 18, 14},
};
const RecordField kEventSignature[] = {{MSG_SIGNATURE, FieldFormat::HexDump, 0, EVENT_SIGNATURE_LENGTH}};

// The action's bytes by the kind of code; a JavaScript action is neither shown nor stepped
// over.
void AddEventAction(CDIFFNodeData& node, RecordFixedPart& part) {
  const uint16_t length = static_cast<uint16_t>(std::min<uint32_t>(part.Dword(EVENT_ACTION_LENGTH), UINT16_MAX));
  CKRVRecordReader& cursor = part.Cursor();
  switch (part.Word(EVENT_ACTION_TYPE)) {
    case ACTION_FORMULA:
      return node.AddPropertyFormula(MSG_ACTION, cursor, length);
    case ACTION_SCRIPT:
      return node.AddPropertyMultiLineText(MSG_ACTION, cursor, length);
    case ACTION_JAVASCRIPT:
      return;
    default:
      return node.AddPropertyHexDump(MSG_ACTION, cursor, length);
  }
}

void AddEventLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  RecordFixedPart part(record, 0, EVENT_LENGTH);
  if (!AddRecordHeader(node, part, W)) return;
  AddRecordFields(node, part, kEventFlagsField);
  node.AddPropertyEventType(part.Word(EVENT_TYPE), 0);
  node.AddPropertyActionType(part.Word(EVENT_ACTION_TYPE));
  AddRecordFields(node, part, kEventTail);
  AddEventAction(node, part);
  if (!part.Cursor().Failed()) AddRecordFields(node, part, kEventSignature);
}

const NodeEnumEntry kPlatforms[] = {{1, MSG_CLIENT}, {2, MSG_WEB}, {0, 0}};
const RecordField kLanguageEntryPlatform[] = {
    {MSG_PLATFORM_TYPE, FieldFormat::Enum16, 4, 0, kPlatforms, MSG_UNKNOWN_PLATFORM}};
void AddLanguageEntryLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  RecordFixedPart part(record, 0, LANGUAGE_ENTRY_LENGTH);
  if (!AddRecordHeader(node, part, W)) return;
  AddRecordFields(node, part, kLanguageEntryPlatform);
  node.AddPropertyEventType(part.Word(LANGUAGE_ENTRY_EVENT_TYPE), 0);
  node.AddPropertyActionType(part.Word(LANGUAGE_ENTRY_ACTION_TYPE));
}

// ---- Blob parts ----
// The data after the fixed part: text pieces, each ended by a NUL.
enum : uint16_t { BLOB_LENGTH = 18, BLOB_DATA_LENGTH = 6 };
// A blob's text: its pieces as CR LF lines, in a buffer of at most 65,406 bytes.
enum : uint16_t { BLOB_TEXT_MAX = 0xFF7E };
constexpr std::string_view BLOB_LINE_END = "\r\n";  // after every NUL-ended piece
const RecordField kBlobFields[] = {
    {MSG_OWNER_SIGNATURE, FieldFormat::Word, 4},
    {MSG_LENGTH, FieldFormat::Word, BLOB_DATA_LENGTH},
    {MSG_BLOCK_SIZE, FieldFormat::Word, 8},
    {MSG_RECORD_RESERVED, FieldFormat::ByteArray, 10, 8},
};

struct BlobText {
  std::string text;
  bool cut = false;  // the pieces did not all fit
};
BlobText ReadBlobText(const uint8_t* data, uint16_t length) {
  BlobText blob;
  std::unique_ptr<CKRVGrowBuffer> buffer;
  if (CKRVGrowBuffer::Create(&buffer, BLOB_TEXT_MAX, BLOB_TEXT_MAX, BLOB_TEXT_MAX)) {
    blob.cut = true;
    return blob;
  }
  blob.cut = AppendLinesToBuffer(data, length, buffer.get()) != 0;
  blob.text.assign(reinterpret_cast<const char*>(buffer->GetData()), buffer->GetUsed());
  return blob;
}
// The data of a record, cut at its end.
BlobText ReadBlobText(std::span<const uint8_t> record) {
  RecordFixedPart part(record, 0, BLOB_LENGTH);
  const uint16_t length = std::min(part.Word(BLOB_DATA_LENGTH), part.GetVariableLength());
  const uint8_t* data = nullptr;
  part.Cursor().Take(length, &data);
  return ReadBlobText(data, length);
}

// The pieces as lines under "Action"; data the record cuts, or text too long to show,
// ends with an error line.
void AddBlobLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  RecordFixedPart part(record, 0, BLOB_LENGTH);
  if (!AddRecordHeader(node, part, W) || !AddRecordFields(node, part, kBlobFields)) return;
  const uint16_t length = part.Word(BLOB_DATA_LENGTH);
  const uint8_t* data = nullptr;
  if (length == 0 || !part.Cursor().Take(length, &data))
    return node.AddPropertyMultiLineText(MSG_ACTION, part.Cursor(), length);
  const BlobText blob = ReadBlobText(data, length);
  // The line end that follows the last piece opens no line of its own.
  std::string_view shown = blob.text;
  if (!blob.cut && data[length - 1] == 0) shown.remove_suffix(BLOB_LINE_END.size());
  AddHeading(node, MSG_ACTION);
  node.Lines().RaiseDepth();
  node.Lines().AddTextLines(shown.data(), shown.size());
  node.Lines().LowerDepth();
  if (blob.cut) node.Lines().AddErrorLine(MSG_PROPERTY_TOO_LARGE);
}

bool SameText(const std::string& mine, const std::string& theirs) {
  return CompareText(mine.data(), static_cast<uint32_t>(mine.size()), theirs.data(),
                     static_cast<uint32_t>(theirs.size()), COMPARE_TEXT_EXACT) == 0;
}
std::string Normalized(const std::string& text) {
  CKRVString normalized(text.data(), text.size());
  NormalizeWhitespace(normalized, GetCompareOptions().GetWhitespaceMode());
  return std::string(normalized.GetText(), normalized.GetLength());
}

// ---- Action extension ----
const NodeEnumEntry kActionKinds[] = {{0, MSG_BUTTON}, {1, MSG_CHECKBOX}, {2, MSG_SEPARATOR}, {0, 0}};
const RecordField kActionExtFields[] = {
    {MSG_ACTION_TYPE, FieldFormat::Enum16, 8, 0, kActionKinds},
    {MSG_CONTROL_FORMULA, FieldFormat::Formula, 0, 10},
    {MSG_LABEL_FORMULA, FieldFormat::Formula, 0, 12},
    {MSG_PARENT_LABEL_FORMULA, FieldFormat::Formula, 0, 14},
    {MSG_COMPOSITE_ID_NAME, FieldFormat::QuotedText, 0, 16},
};
const RecordLayout kActionExtLayout{0, 28, W, kActionExtFields};

}  // namespace

CDIFFCDEventNodeData::CDIFFCDEventNodeData(const CDRecordNodeSource& source) : CDIFFCDRecordNodeData(source) {
  KeyByEventType(*this, EVENT_TYPE);
}
CDIFFCDEventNodeData::~CDIFFCDEventNodeData() = default;
DIFF_RECORD_LINES(CDIFFCDEventNodeData, AddEventLines)

CDIFFCDEventLanguageEntryData::CDIFFCDEventLanguageEntryData(const CDRecordNodeSource& source)
    : CDIFFCDRecordNodeData(source) {
  KeyByEventType(*this, LANGUAGE_ENTRY_EVENT_TYPE);
}
CDIFFCDEventLanguageEntryData::~CDIFFCDEventLanguageEntryData() = default;
DIFF_RECORD_LINES(CDIFFCDEventLanguageEntryData, AddLanguageEntryLines)

CDIFFCDBlobPartNodeData::~CDIFFCDBlobPartNodeData() = default;
DIFF_RECORD_LINES(CDIFFCDBlobPartNodeData, AddBlobLines)

// Equal bytes are the same; otherwise the texts decide, exactly for the exact state and
// under the white-space mode for the significant one. A text too long for its buffer
// decides nothing: the comparison keeps the bytes' result, so what differs after the cut
// still counts.
void CDIFFCDBlobPartNodeData::CompareContents(CDIFFNodeData* other, int32_t* exact, int32_t* significant,
                                              uint32_t flags) {
  CDIFFCDRecordNodeData::CompareContents(other, exact, significant, flags);
  const auto* theirs = dynamic_cast<const CDIFFCDBlobPartNodeData*>(other);
  if (*exact == COMPARE_STATE_SAME || !theirs || theirs->GetKind() != GetKind()) return;
  const BlobText mine = ReadBlobText(GetRecordBytes()), their = ReadBlobText(theirs->GetRecordBytes());
  if (mine.cut || their.cut) return;
  *exact = SameText(mine.text, their.text) ? COMPARE_STATE_SAME : COMPARE_STATE_DIFFERENT;
  *significant =
      SameText(Normalized(mine.text), Normalized(their.text)) ? COMPARE_STATE_SAME : COMPARE_STATE_DIFFERENT;
}

DIFF_RECORD_LINES(CDIFFCDActionExtData, AddLayoutLines<kActionExtLayout>)

DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDClientEventData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDClientBlobPartData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDActionExtData)

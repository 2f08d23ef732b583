// Printing a record from its field table, and the relaxed comparison of two fixed parts.
#include "compare/records/RecordFieldLines.h"

#include <cstring>

#include "core/messages/MessageText.h"
#include "core/string/LmbcsText.h"
#include "rivov/ods.h"
#include "rivov/records.h"

namespace {

// This label is registered here because AddHeaderLines prints it for the Long form.
const MessageTableEntry kEngineMessages[] = {{MSG_SIGNATURE_DWORD, "Signature (DWORD)"}, {0, nullptr}};
const CKRVMessageTableRegistrar g_engineEnglish(kEngineMessages, MESSAGE_LANGUAGE_ENGLISH);
const CKRVMessageTableRegistrar g_engineJapanese(kEngineMessages, MESSAGE_LANGUAGE_JAPANESE);

// The header lines of `form` from `bytes` (at least the header's size).
void AddHeaderLines(CDIFFNodeData& node, const uint8_t* bytes, RecordHeaderForm form) {
  // The bytes are read without a length check, so the caller makes sure that the header is there.
  switch (form) {
    case RecordHeaderForm::Byte:
      node.AddPropertyByte(MSG_SIGNATURE_BYTE, bytes[0]);
      node.AddPropertyByte(MSG_LENGTH_BYTE, bytes[1]);
      break;
    case RecordHeaderForm::Word:
      node.AddPropertyWord(MSG_SIGNATURE_WORD, ReadLittleWord(bytes));
      node.AddPropertyWord(MSG_LENGTH_WORD, ReadLittleWord(bytes + 2));
      break;
    case RecordHeaderForm::Long:
      // In this form the signature is still 16 bits wide although its label says DWORD, so the
      // 32-bit length starts at offset 2.
      node.AddPropertyWord(MSG_SIGNATURE_DWORD, ReadLittleWord(bytes));
      node.AddPropertyDword(MSG_LENGTH_WORD, ReadLittleDword(bytes + 2));
      break;
    case RecordHeaderForm::None:
      break;
  }
}

// Tells AddRecordHeader how many bytes a record too short for its fixed part must have before its
// header can still be shown.
uint16_t HeaderSize(RecordHeaderForm form) {
  switch (form) {
    case RecordHeaderForm::Byte:
      return RECORD_BYTE_HEADER_SIZE;
    case RecordHeaderForm::Word:
      return RECORD_WORD_HEADER_SIZE;
    case RecordHeaderForm::Long:
      return RECORD_LONG_HEADER_SIZE;
    case RecordHeaderForm::None:
      break;
  }
  return 0;
}

template <class T, size_t N>
void CollectWords(const RecordFixedPart& part, uint16_t offset, size_t count, T (&values)[N]) {
  // Stops at the end of the array even when the table asks for more.
  for (size_t k = 0; k < count && k < N; ++k) {
    // The step is the element's size: with offset 10, the third 32-bit value is read at 18.
    const uint16_t at = static_cast<uint16_t>(offset + k * sizeof(T));
    values[k] = sizeof(T) == 2 ? part.Word(at) : part.Dword(at);
  }
}

// Values at fixed offsets; the tables keep every field inside the fixed part's buffer.
void AddFixedField(CDIFFNodeData& node, const RecordFixedPart& part, const RecordField& field) {
  const uint16_t at = field.offset;
  const uint8_t* bytes = part.GetBytes() + at;
  // The table pointer has no type of its own; the format decides which of these two views is used.
  // A row that pairs a Flags format with an enum table would compile and be misread.
  const auto* flags = static_cast<const NodeFlagEntry*>(field.table);
  const auto* values = static_cast<const NodeEnumEntry*>(field.table);
  switch (field.format) {
    case FieldFormat::Byte:
      return node.AddPropertyByte(field.label, part.Byte(at));
    case FieldFormat::Word:
      return node.AddPropertyWord(field.label, part.Word(at));
    case FieldFormat::Short:
      return node.AddPropertyShort(field.label, part.Word(at));
    case FieldFormat::Dword:
      return node.AddPropertyDword(field.label, part.Dword(at));
    case FieldFormat::ByteArray:
      return node.AddPropertyByteArray(field.label, bytes, field.count);
    case FieldFormat::WordArray: {
      // The count of a WordArray row must not be above 32, nor that of a DwordArray row above 16:
      // the copy stops at the array's end, but the formatter is given the count as it stands in
      // the table.
      uint16_t words[32] = {};
      CollectWords(part, at, field.count, words);
      return node.AddPropertyWordArray(field.label, words, field.count);
    }
    case FieldFormat::DwordArray: {
      uint32_t dwords[16] = {};
      CollectWords(part, at, field.count, dwords);
      return node.AddPropertyDwordArray(field.label, dwords, field.count);
    }
    case FieldFormat::Size: {
      const uint16_t size[2] = {part.Word(at), part.Word(at + 2)};
      return node.AddPropertySize(field.label, size);
    }
    case FieldFormat::Rect:
      return node.AddPropertyRect(field.label, part.Word(at), part.Word(at + 2), part.Word(at + 4), part.Word(at + 6));
    case FieldFormat::Flags8:
      return node.AddPropertyFlags(field.label, part.Byte(at), flags);
    case FieldFormat::Flags16:
      return node.AddPropertyFlags(field.label, part.Word(at), flags);
    case FieldFormat::Flags32:
      return node.AddPropertyFlags(field.label, part.Dword(at), flags);
    case FieldFormat::Enum8:
      return node.AddPropertyEnum(field.label, part.Byte(at), values, field.fallback);
    case FieldFormat::Enum16:
      return node.AddPropertyEnum(field.label, part.Word(at), values, field.fallback);
    case FieldFormat::Enum32:
      return node.AddPropertyEnum(field.label, part.Dword(at), values, field.fallback);
    case FieldFormat::EnumShort:
      // The sign is extended before the lookup: 0xFFFF becomes 0xFFFFFFFF, so a table row for -1
      // must hold that value. Enum16 would look up 0x0000FFFF.
      return node.AddPropertyEnum(field.label, static_cast<uint32_t>(static_cast<int16_t>(part.Word(at))), values,
                                  field.fallback);
    case FieldFormat::Color:
      return node.AddPropertyColor(field.label, part.Word(at));
    case FieldFormat::ColorGroup:
      // The colour value is written without a label of its own, so the label becomes a heading and
      // the value goes one level below it. The depth is lowered again, or the fields after it
      // would be indented too.
      AddHeading(node, field.label);
      node.Lines().RaiseDepth();
      node.AddPropertyColorValue(bytes);
      node.Lines().LowerDepth();
      return;
    case FieldFormat::FontId:
      return node.AddPropertyFontId(field.label, part.Dword(at));
    case FieldFormat::ElementHeader:
      // No label is passed, so the one in the table row is not used.
      return node.AddPropertyElementHeader(nullptr, bytes);
    case FieldFormat::DataType:
      return node.AddPropertyDataType(field.label, part.Word(at));
    case FieldFormat::NumberFormat:
      return node.AddPropertyNumberFormat(field.label, bytes);
    case FieldFormat::TimeFormat:
      return node.AddPropertyTimeFormat(field.label, bytes);
    case FieldFormat::TimeDate: {
      TIMEDATE time;
      // Copied and not cast, because the field may start at an offset that is not aligned for its
      // type. The number below is read in the same way.
      std::memcpy(&time, bytes, sizeof time);
      return node.AddPropertyTimeDate(field.label, time);
    }
    case FieldFormat::Number: {
      double number;
      std::memcpy(&number, bytes, sizeof number);
      return node.AddPropertyNumber(field.label, number);
    }
    case FieldFormat::Name:
      return AddNameField(node, field.label, bytes, field.count);
    case FieldFormat::Guid:
      return node.AddPropertyGuid(field.label, bytes);
    case FieldFormat::ClipboardFormat:
      return node.AddPropertyClipboardFormat(field.label, part.Word(at));
    case FieldFormat::NoteLink:
      return node.AddPropertyNoteLink(field.label, bytes);
    default:
      return;
  }
}

// Depends on the order of FieldFormat: QuotedText is the first cursor format and all the others
// follow it. A new fixed format must be placed before it, or it would be sent to AddCursorField
// and print nothing.
bool IsCursorFormat(FieldFormat format) { return format >= FieldFormat::QuotedText; }

// Pieces at the cursor; false when one ran past the record.
bool AddCursorField(CDIFFNodeData& node, RecordFixedPart& part, const RecordField& field) {
  CKRVRecordReader& cursor = part.Cursor();
  const uint32_t rest = cursor.GetRemaining();
  const uint16_t restLength = static_cast<uint16_t>(rest);
  switch (field.format) {
    case FieldFormat::QuotedText:
      // In these formats the row's count is the offset of a word in the fixed part, and that word
      // is the length. A count of 41 with the value 12 there reads 12 bytes at the cursor.
      node.AddPropertyQuotedText(field.label, cursor, part.Word(field.count));
      break;
    case FieldFormat::Formula:
      node.AddPropertyFormula(field.label, cursor, part.Word(field.count));
      break;
    case FieldFormat::HexDump:
      node.AddPropertyHexDump(field.label, cursor, part.Word(field.count));
      break;
    case FieldFormat::MultiLineText:
      node.AddPropertyMultiLineText(field.label, cursor, part.Word(field.count));
      break;
    case FieldFormat::QuotedTextRest:
      node.AddPropertyQuotedText(field.label, cursor, restLength);
      break;
    case FieldFormat::FormulaRest:
      node.AddPropertyFormula(field.label, cursor, restLength);
      break;
    case FieldFormat::HexDumpRest:
      node.AddPropertyHexDump(field.label, cursor, restLength);
      break;
    case FieldFormat::TextListRest:
      node.AddPropertyTextList(field.label, cursor, restLength);
      break;
    default:
      break;
  }
  // The cursor remembers a failure, so one test after the switch covers all the formats.
  return !cursor.Failed();
}

}  // namespace

bool AddRecordHeader(CDIFFNodeData& node, const RecordFixedPart& part, RecordHeaderForm form) {
  if (part.IsRead()) {
    AddHeaderLines(node, part.GetBytes(), form);
    return true;
  }
  // The fixed part could not be read, but the header may still be there. It is then printed from
  // the raw bytes, so the reader sees the signature and the stated length above the error line.
  if (part.GetRecordLength() >= HeaderSize(form) && form != RecordHeaderForm::None)
    AddHeaderLines(node, part.GetRecordBytes(), form);
  node.Lines().AddErrorLine(STATUS_RECORD_TOO_SHORT);
  return false;
}

bool AddRecordFields(CDIFFNodeData& node, RecordFixedPart& part, std::span<const RecordField> fields) {
  for (const RecordField& field : fields) {
    // Fixed fields are read by offset and cannot fail here, as the fixed part has been read.
    // Cursor fields depend on those before them, so the first that fails ends the table.
    if (!IsCursorFormat(field.format))
      AddFixedField(node, part, field);
    else if (!AddCursorField(node, part, field))
      return false;
  }
  return true;
}

bool AddRecordFieldsFrom(CDIFFNodeData& node, RecordFixedPart& part, std::span<const RecordField> fields,
                         uint16_t base) {
  // Each row is copied, because the base is added to it and the table itself is constant and
  // shared.
  for (RecordField field : fields) {
    // In these formats the offset that matters is the one of the length word, held in count. With
    // a base of 6, a Word row at offset 2 reads at 8, and a QuotedText row with count 4 finds its
    // length at 10.
    const bool lengthAt = field.format == FieldFormat::QuotedText || field.format == FieldFormat::Formula ||
                          field.format == FieldFormat::HexDump;
    (lengthAt ? field.count : field.offset) += base;
    // Passing a single row at a time is enough, because the cursor lives in the part and keeps its
    // place between calls.
    if (!AddRecordFields(node, part, {&field, 1})) return false;
  }
  return true;
}

void AddRecordLines(CDIFFNodeData& node, std::span<const uint8_t> record, const RecordLayout& layout) {
  RecordFixedPart part(record, layout.odsType, layout.rawLength);
  // The fields' own result is not needed: when a piece runs past the record, its error line has
  // been written and nothing follows.
  if (AddRecordHeader(node, part, layout.header)) AddRecordFields(node, part, layout.fields);
}

void AddNameField(CDIFFNodeData& node, KRVSTATUS label, const uint8_t* field, uint16_t size) {
  const char* text = reinterpret_cast<const char*>(field);
  // A name that fills its field has no NUL, so the search is bounded by the field's size.
  const void* nul = std::memchr(text, '\0', size);
  const uint32_t length = nul ? static_cast<uint32_t>(static_cast<const char*>(nul) - text) : size;
  // A NUL ends the text at a whole character, but a full field may end in the middle of one. If
  // the 32nd byte of a full field is the first half of a two-byte character, 31 bytes are kept.
  const uint32_t whole = nul ? length : WholeCharBytes(text, length, NativeCharSetInfo());
  // The text is copied to get a terminated string, since the field itself may have no NUL. The
  // temporary lives until the call returns.
  node.Lines().AddProperty(label, CKRVString(text, whole).GetText());
}

void AddHeading(CDIFFNodeData& node, KRVSTATUS label) { node.Lines().AddProperty(label, ""); }

void AddDeeperMessage(CDIFFNodeData& node, KRVSTATUS text) {
  CKRVString value;
  LoadMessageString(text, &value);
  // Raised for this one line and lowered right after, so the lines that follow keep their depth.
  node.Lines().RaiseDepth();
  node.Lines().AddLine(value.GetText());
  node.Lines().LowerDepth();
}

bool FixedPartsMatchIgnoring(std::span<const uint8_t> mine, std::span<const uint8_t> theirs, uint16_t odsType,
                             std::span<const FieldSpan> cleared, std::span<const FieldSpan> kept) {
  RecordFixedPart left(mine, odsType), right(theirs, odsType);
  // A part that cannot be read has no fixed bytes to compare, so such a pair counts as different
  // even if both records are equally short.
  if (!left.IsRead() || !right.IsRead()) return false;
  // The spans are changed in local copies, as the records themselves must stay as they are.
  uint8_t a[RecordFixedPart::FIXED_PART_MAX], b[RecordFixedPart::FIXED_PART_MAX];
  // One length serves for both sides, since both were read as the same structure type.
  const uint16_t length = left.GetLength();
  std::memcpy(a, left.GetBytes(), length);
  std::memcpy(b, right.GetBytes(), length);
  // Spans are not checked against the structure here, so each must lie inside its fixed part.
  for (const FieldSpan& span : cleared) {
    std::memset(a + span.offset, 0, span.width);
    std::memset(b + span.offset, 0, span.width);
  }
  // Copying this side's bytes over the other's makes the span equal whatever it held: style ids 3
  // and 7 both compare as 3. Bytes outside the spans still decide the result.
  for (const FieldSpan& span : kept) std::memcpy(b + span.offset, a + span.offset, span.width);
  return std::memcmp(a, b, length) == 0;
}

void CompareRelaxed(CDIFFCDRecordNodeData& mine, CDIFFNodeData* other, int32_t* exact, int32_t* significant,
                    uint32_t flags, RelaxedMatch match) {
  // The call names the base class to switch off virtual dispatch. A plain call would reach the
  // override that DIFF_RECORD_RELAXED_COMPARE defines, which calls this function again without
  // end.
  mine.CDIFFCDRecordNodeData::CompareContents(other, exact, significant, flags);
  // With equal bytes there is nothing to relax, and the states set by the base stand.
  if (*exact == COMPARE_STATE_SAME) return;
  // The cast gives null for a null node or one that is not a record node, and the base's result
  // then stays.
  const auto* theirs = dynamic_cast<const CDIFFCDRecordNodeData*>(other);
  // The exact state is not touched, so the difference still shows there. When the match fails, the
  // significant state also keeps what the base set.
  if (theirs && match(mine.GetRecordBytes(), theirs->GetRecordBytes())) *significant = COMPARE_STATE_SAME;
}

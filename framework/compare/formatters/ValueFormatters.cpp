// Formatters of texts, lists, formulas, raw bytes and platform values. Those that read at
// a cursor read through the checked reader: a field cut by the end of its value shows the
// lines so far and one error line.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "compare/formatters/FormatterMessages.h"
#include "compare/nodes/DIFFNodeData.h"
#include "design/itemvalues/ItemTextList.h"
#include "render/code/FormulaText.h"
#include "richtext/buffer/RecordFixedPart.h"
#include "richtext/buffer/RecordReader.h"
#include "richtext/records/ActionQueryLayout.h"
#include "rivov/ods.h"
#include "rivov/records.h"
#include "rivov/time.h"
#include "rivov/value.h"

namespace {

// Buffer sizes of the platform's conversions; they bound what is shown.
constexpr uint32_t VALUE_TEXT_BUFFER = 1024;
constexpr uint16_t TIME_TEXT_BUFFER = 80;

// A compiled formula of this length or less holds nothing.
constexpr uint16_t FORMULA_EMPTY_MAX = 2;

// The hex dump: bytes per line, and the byte after which a colon stands.
constexpr uint32_t DUMP_LINE_BYTES = 16;
// The colon takes the place of the blank after byte index 7 of a line, the eighth byte, so the
// columns stay aligned.
constexpr uint32_t DUMP_HALF_BYTES = 8;

// Operators 1 to 3 map to three message ids counted up from MSG_OPERATOR_FIRST, so those ids have
// to stay consecutive and in this order.
const NodeEnumEntry kOperators[] = {
    {1, MSG_OPERATOR_FIRST}, {2, MSG_OPERATOR_FIRST + 1}, {3, MSG_OPERATOR_FIRST + 2}, {0, 0}};

}  // namespace

// The field is taken before the label is written; a null result ends the method without another
// line. The text passes through a C string, so a zero byte inside the field ends what is shown:
// the five bytes "ab\0cd" appear as "ab" in quotes.
void CDIFFNodeData::AddPropertyQuotedText(KRVSTATUS label, CKRVRecordReader& reader, uint16_t length) {
  const uint8_t* field = TakeField(reader, length, label);
  if (!field) return;
  AddLabelAlone(label);
  const CKRVString text(reinterpret_cast<const char*>(field), length);
  AddDeeperLine(("\"" + std::string(text.GetText()) + "\"").c_str());
}

// A zero length is answered on the label's own line and leaves the reader untouched. Any other
// length moves the caller's reader past the field.
void CDIFFNodeData::AddPropertyMultiLineText(KRVSTATUS label, CKRVRecordReader& reader, uint16_t length) {
  if (length == 0) {
    AddLabelled(label, EMPTY_VALUE_TEXT);
    return;
  }
  const uint8_t* field = TakeField(reader, length, label);
  if (!field) return;
  AddLabelAlone(label);
  const CKRVString text(reinterpret_cast<const char*>(field), length);
  // The text is split before it is added so that each of its lines gets the deeper indentation;
  // one AddLine call would indent just the first.
  m_lines.RaiseDepth();
  m_lines.AddTextLines(text.GetText(), text.GetLength());
  m_lines.LowerDepth();
}

void CDIFFNodeData::AddPropertyStringList(KRVSTATUS label, const CKRVRecordReader& reader, uint16_t length) {
  if (length == 0) {
    AddLabelled(label, EMPTY_VALUE_TEXT);
    return;
  }
  // Reading from a copy leaves the caller's cursor where it was, also when the field is cut, so a
  // caller that goes on reading has to step over these bytes itself.
  CKRVRecordReader copy = reader;
  const uint8_t* field = TakeField(copy, length, label);
  if (!field) return;
  AddLabelAlone(label);
  // Only strings with their own terminator are shown.
  for (const uint8_t* at = field; at < field + length;) {
    // The search is limited to the rest of the field, so a missing terminator cannot lead it into
    // the next one. With the bytes "ab\0cd" the list shows "ab" and stops at "cd", which has no
    // end of its own.
    const void* end = std::memchr(at, '\0', static_cast<size_t>(field + length - at));
    if (!end) break;
    const size_t bytes = static_cast<size_t>(static_cast<const uint8_t*>(end) - at);
    m_lines.AddLine(CKRVString(reinterpret_cast<const char*>(at), bytes).GetText());
    // The extra byte steps over the terminator. Two terminators in a row therefore give an empty
    // line, not the end of the list.
    at += bytes + 1;
  }
}

void CDIFFNodeData::AddPropertyTextList(KRVSTATUS label, CKRVRecordReader& reader, uint16_t length) {
  const uint8_t* field = TakeField(reader, length, label);
  if (!field) return;
  AddLabelAlone(label);
  CKRVItemTextList list;
  std::vector<CKRVString> entries;
  m_lines.RaiseDepth();
  KRVSTATUS status = list.SetData(field, length);
  if (!status) status = list.GetEntries(entries);
  // The entries are added before the status is looked at, so those gathered ahead of a failure
  // still appear, followed by the error line at the label's depth. If SetData fails, GetEntries is
  // not called and there are none.
  for (const CKRVString& entry : entries) m_lines.AddLine(entry.GetText());
  m_lines.LowerDepth();
  if (status) m_lines.AddErrorLine(status);
}

void CDIFFNodeData::AddPropertyValueText(KRVSTATUS label, CKRVRecordReader& reader, uint16_t length) {
  const uint8_t* field = TakeField(reader, length, label);
  if (!field) return;
  AddLabelAlone(label);
  if (length == 0) {
    AddDeeperLine(EMPTY_VALUE_TEXT);
    return;
  }
  // A value begins with its 16-bit type word, low byte first. A single byte cannot hold it, and
  // without this test ReadLittleWord would read beyond the field.
  if (length < sizeof(uint16_t)) {
    m_lines.AddErrorLine(STATUS_RECORD_PAST_END);
    return;
  }
  char text[VALUE_TEXT_BUFFER] = {};
  uint32_t textLength = 0;
  // The type word is passed on its own and is also still at the front of the field, so the length
  // given here includes its two bytes.
  if (const STATUS status = ValueToText(ReadLittleWord(field), field, length, nullptr, text,
                                        VALUE_TEXT_BUFFER, &textLength)) {
    m_lines.AddErrorLine(status);
    return;
  }
  AddDeeperLine(text);
}

void CDIFFNodeData::AddPropertyFormula(KRVSTATUS label, CKRVRecordReader& reader, uint16_t length) {
  const uint8_t* field = TakeField(reader, length, label);
  if (!field) return;
  // The field is already taken at this point, so the reader moves past a formula of 0 to 2 bytes
  // too and the next field is read from the right place.
  if (length <= FORMULA_EMPTY_MAX) {
    AddLabelled(label, EMPTY_VALUE_TEXT);
    return;
  }
  CKRVString text;
  const KRVSTATUS status = DecompileFormula(field, length, &text);
  AddLabelAlone(label);
  if (status) {
    // Whatever text the failed conversion left is shown as one line ahead of its error.
    m_lines.AddLine(text.GetText());
    m_lines.AddErrorLine(status);
    return;
  }
  m_lines.RaiseDepth();
  m_lines.AddTextLines(text.GetText(), text.GetLength());
  m_lines.LowerDepth();
}

void CDIFFNodeData::AddPropertyHexDump(KRVSTATUS label, CKRVRecordReader& reader, uint16_t count) {
  if (count == 0) {
    AddLabelled(label, EMPTY_VALUE_TEXT);
    return;
  }
  AddLabelAlone(label);
  m_lines.RaiseDepth();
  // Only the bytes that are there are dumped; a cut dump ends with an error line.
  const uint32_t available = count <= reader.GetRemaining() ? count : reader.GetRemaining();
  const uint8_t* bytes = nullptr;
  reader.Take(available, &bytes);
  std::string line;
  // The longest piece is the offset: four digits, two blanks and the terminator make 7 bytes. Four
  // digits are enough because a 16-bit count keeps k below 65535.
  char piece[8];
  for (uint32_t k = 0; k < available; ++k) {
    if (k % DUMP_LINE_BYTES == 0) {
      std::snprintf(piece, sizeof piece, "%04X  ", k);
      line = piece;
    }
    std::snprintf(piece, sizeof piece, "%02X", bytes[k]);
    line += piece;
    line += (k % DUMP_LINE_BYTES == DUMP_HALF_BYTES - 1) ? ':' : ' ';
    if (k % DUMP_LINE_BYTES == DUMP_LINE_BYTES - 1) {
      m_lines.AddLine(line.c_str());
      line.clear();
    }
  }
  // Full lines were added and cleared inside the loop, so this adds just a last partial line; 32
  // bytes give two lines and no empty third.
  if (!line.empty()) m_lines.AddLine(line.c_str());
  m_lines.LowerDepth();
  if (available < count) {
    // The bytes that were there are consumed by now, so asking for the full count must fail.
    // Callers that test Failed() then stop instead of reading on after a cut dump.
    reader.Take(count, &bytes);  // marks the reader failed
    m_lines.AddErrorLine(STATUS_RECORD_PAST_END);
  }
}

void CDIFFNodeData::AddPropertyTimeDate(KRVSTATUS label, const TIMEDATE& time) {
  char text[TIME_TEXT_BUFFER] = {};
  uint16_t length = 0;
  if (const STATUS status = TimeToText(nullptr, nullptr, &time, text, TIME_TEXT_BUFFER, &length)) {
    AddLabelAlone(label);
    m_lines.AddErrorLine(status);
    return;
  }
  // The string is built from the returned length, so it does not depend on the conversion writing
  // a terminator.
  AddLabelled(label, CKRVString(text, length).GetText());
}

void CDIFFNodeData::AddPropertyGuid(KRVSTATUS label, const uint8_t guid[16]) {
  char text[96];
  std::snprintf(text, sizeof text, "{%08lu-%04hu-%04hu-%02hu%02hu-%02hu%02hu%02hu%02hu%02hu%02hu}",
                static_cast<unsigned long>(ReadLittleDword(guid)), ReadLittleWord(guid + 4), ReadLittleWord(guid + 6),
                static_cast<unsigned short>(guid[8]), static_cast<unsigned short>(guid[9]),
                static_cast<unsigned short>(guid[10]), static_cast<unsigned short>(guid[11]),
                static_cast<unsigned short>(guid[12]), static_cast<unsigned short>(guid[13]),
                static_cast<unsigned short>(guid[14]), static_cast<unsigned short>(guid[15]));
  AddLabelled(label, text);
}

void CDIFFNodeData::AddPropertyNoteLink(KRVSTATUS label, const uint8_t link[40]) {
  AddLabelAlone(label);
  m_lines.RaiseDepth();
  AddNoteLinkLines(link);
  m_lines.LowerDepth();
}

// The 40 bytes are an 8-byte replica id and two 16-byte ids, the view's and then the note's. Lines
// are added at the current depth; AddPropertyNoteLink raises it around the call.
void CDIFFNodeData::AddNoteLinkLines(const uint8_t link[40]) {
  char replica[24];
  // The id is stored low dword first and shown high dword first, hence offset 4 before offset 0.
  std::snprintf(replica, sizeof replica, "%08lX:%08lX", static_cast<unsigned long>(ReadLittleDword(link + 4)),
                static_cast<unsigned long>(ReadLittleDword(link)));
  AddLabelled(MSG_REPLICA_ID, replica);
  const KRVSTATUS labels[2] = {MSG_VIEW_UNID, MSG_NOTE_UNID};
  for (int k = 0; k < 2; ++k) {
    // The ids start at 8 + 16 * 0 = 8 and 8 + 16 * 1 = 24, and the second ends exactly at byte 40.
    const uint8_t* unid = link + 8 + 16 * k;
    const uint32_t words[4] = {ReadLittleDword(unid), ReadLittleDword(unid + 4), ReadLittleDword(unid + 8),
                               ReadLittleDword(unid + 12)};
    CKRVString text;
    FormatUnidDisplayText(words, text);
    AddLabelled(labels[k], text.GetText());
  }
}

void CDIFFNodeData::AddPropertyModifyFieldRecord(KRVSTATUS label, const CKRVRecordReader& reader) {
  // A fixed part measures at most a record's 16-bit length from the cursor.
  const uint32_t remaining = std::min<uint32_t>(reader.GetRemaining(), UINT16_MAX);
  // The fixed part reads from the reader's cursor without moving the reader; the caller has to
  // step over the record itself.
  RecordFixedPart fixed({reader.GetCursor(), remaining}, ODS_FIELD_CONDITION);
  AddLabelAlone(label);
  m_lines.RaiseDepth();
  if (!fixed.IsRead()) {
    m_lines.AddErrorLine(STATUS_RECORD_PAST_END);
  } else {
    AddPropertyWord(MSG_TOTAL_LENGTH, fixed.Word(CONDITION_LENGTH));
    AddPropertyEnum(MSG_OPERATOR, fixed.Word(CONDITION_OPERATOR), kOperators, MSG_OPERATOR_UNRECOGNIZED);
    AddPropertyWord(MSG_PROPERTY_FIELD_NAME_LENGTH, fixed.Word(CONDITION_NAME_LENGTH));
    AddPropertyWord(MSG_VALUE_LENGTH, fixed.Word(CONDITION_VALUE_LENGTH));
    AddPropertyDataType(MSG_VALUE_DATA_TYPE, fixed.Word(CONDITION_VALUE_TYPE));
    AddPropertyWord(MSG_MODIFY_SPARE, fixed.Word(CONDITION_SPARE));
    // This cursor stands behind the fixed part, where the field name comes first and the value
    // directly after it. Both are read through the same reference, so their order matters.
    CKRVRecordReader& texts = fixed.Cursor();
    AddPropertyQuotedText(MSG_MODIFY_FIELD_NAME, texts, fixed.Word(CONDITION_NAME_LENGTH));
    // The value starts where the name ends. If the name was cut, that place is unknown, and trying
    // would only add a second error.
    if (!texts.Failed()) AddPropertyValueText(MSG_MODIFY_VALUE, texts, fixed.Word(CONDITION_VALUE_LENGTH));
  }
  m_lines.LowerDepth();
}

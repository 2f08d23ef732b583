// The query records' lines: the fixed part's fields, then the texts, field entries and
// form list that follow it in order.
#include "compare/records/QueryRecordNodes.h"

#include "compare/records/RecordFieldLines.h"
#include "richtext/buffer/OdsLengths.h"
#include "richtext/buffer/RecordReader.h"
#include "richtext/records/ActionQueryLayout.h"
#include "rivov/ods.h"
#include "rivov/textlist.h"
#include "rivov/value.h"

namespace {

// Texts of the lines whose labels are this library's own (from 79010; nothing stored
// depends on them).
enum : KRVSTATUS {
  MSG_TEXT_TERM_FLAGS = 79010, MSG_SEARCH_FLAGS = 79011, MSG_FORMULA_FLAGS = 79012, MSG_FOLDER_FLAGS = 79013,
  MSG_FOLDER_NAME = 79014, MSG_SECOND_TEXT = 79015,
};
// The row with id 0 and a null text closes the table, so new labels go before it.
const MessageTableEntry kQueryMessages[] = {
    {MSG_TEXT_TERM_FLAGS, "Text Term Flags"}, {MSG_SEARCH_FLAGS, "Search Flags"},
    {MSG_FORMULA_FLAGS, "Formula Flags"},     {MSG_FOLDER_FLAGS, "Folder Flags"},
    {MSG_FOLDER_NAME, "Folder Name"},         {MSG_SECOND_TEXT, "Second Text"},
    {0, nullptr}};
// The same English table is registered for both languages, so the labels can be found under
// Japanese too. Both registrars run during static initialization.
const CKRVMessageTableRegistrar g_queryEnglish(kQueryMessages, MESSAGE_LANGUAGE_ENGLISH);
const CKRVMessageTableRegistrar g_queryJapanese(kQueryMessages, MESSAGE_LANGUAGE_JAPANESE);

const NodeFlagEntry kHeaderFlags[] = {{1, 0x1, 71326}, {0, 0, 0}};
const NodeFlagEntry kTextTermFlags[] = {{1, 0x01, 71329}, {1, 0x02, 71330}, {1, 0x04, 71331},
                                        {1, 0x08, 71332}, {1, 0x10, 71333}, {1, 0x20, 71334}, {0, 0, 0}};
const NodeFlagEntry kByFieldFlags[] = {{1, 0x1, 71340}, {1, 0x2, 71341}, {0, 0, 0}};
const NodeFlagEntry kFormulaFlags[] = {{1, 0x1, 71362}, {0, 0, 0}};
const NodeFlagEntry kFolderFlags[] = {{1, 0x1, 71373}, {0, 0, 0}};

// Operators 1 to 12 with consecutive texts.
struct OperatorTable {
  // Twelve operators and one closing row. The constructor zeroes all thirteen, and the loop leaves
  // the last one at {0, 0}.
  NodeEnumEntry entries[13];
  constexpr OperatorTable() : entries{} {
    // Operators count from 1 and rows from 0: operator 3 goes to entries[2] with the text
    // MSG_QUERY_OPERATOR_FIRST + 2. This holds only while the message ids stay consecutive.
    for (uint32_t value = 1; value <= 12; ++value) entries[value - 1] = {value, MSG_QUERY_OPERATOR_FIRST + value - 1};
  }
};
// Being constexpr, the table is complete before any run-time initialization, so kByFieldHead can
// point into it.
constexpr OperatorTable kOperators;

const RecordField kHeaderFields[] = {{MSG_QUERY_HEADER_FLAGS, FieldFormat::Flags32, QUERY_HEADER_FLAGS, 0, kHeaderFlags}};
const RecordField kTextTermFields[] = {{MSG_TEXT_TERM_FLAGS, FieldFormat::Flags32, QUERY_FLAGS, 0, kTextTermFlags}};
// A search by field is split over several tables because its dates and numbers are printed under
// conditions, between this head and the texts.
const RecordField kByFieldHead[] = {
    {MSG_SEARCH_FLAGS, FieldFormat::Flags32, QUERY_FLAGS, 0, kByFieldFlags},
    {MSG_QUERY_DATA_TYPE, FieldFormat::DataType, QUERY_FIELD_TYPE},
    {MSG_QUERY_OPERATOR, FieldFormat::Enum16, QUERY_FIELD_OPERATOR, 0, kOperators.entries,
     MSG_BAD_OPERATOR},
};
const RecordField kByFieldDates[] = {{MSG_DATE_1, FieldFormat::TimeDate, QUERY_FIELD_DATE1},
                                     {MSG_DATE_2, FieldFormat::TimeDate, QUERY_FIELD_DATE2}};
const RecordField kByFieldNumbers[] = {{MSG_NUMBER_1, FieldFormat::Number, QUERY_FIELD_NUMBER1},
                                       {MSG_NUMBER_2, FieldFormat::Number, QUERY_FIELD_NUMBER2}};
// The order of the rows is the order of the texts in the record: the value starts where the name
// ended, so swapping them would cut both at the wrong places.
const RecordField kByFieldTexts[] = {
    {MSG_QUERY_FIELD_NAME, FieldFormat::QuotedText, 0, QUERY_FIELD_NAME_LENGTH},
    {MSG_FIELD_VALUE, FieldFormat::QuotedText, 0, QUERY_FIELD_VALUE_LENGTH},
};
// The second row prints the word that holds the formula's length; the formula itself gets no line.
const RecordField kFormulaFields[] = {
    {MSG_FORMULA_FLAGS, FieldFormat::Flags32, QUERY_FLAGS, 0, kFormulaFlags},
    {MSG_QUERY_VALUE, FieldFormat::Word, QUERY_FORMULA_LENGTH},
};
// The count shown here is the same word that AddFieldEntries reads to drive its loop.
const RecordField kByFormHead[] = {
    {MSG_QUERY_VALUE, FieldFormat::Dword, QUERY_FLAGS},
    {MSG_PROPERTY_FIELD_COUNT, FieldFormat::Word, QUERY_FORM_ENTRY_COUNT}};
// A table of its own, because the form name lies behind the field entries and can be read only
// after the cursor has passed them.
const RecordField kByFormName[] = {{MSG_FORM_NAME, FieldFormat::QuotedText, 0, QUERY_FORM_NAME_LENGTH}};
const RecordField kByFolderFields[] = {
    {MSG_FOLDER_FLAGS, FieldFormat::Flags32, QUERY_FLAGS, 0, kFolderFlags},
    {MSG_FOLDER_NAME, FieldFormat::QuotedText, 0, QUERY_FOLDER_NAME_LENGTH},
};
const RecordField kUsesFormValue[] = {{MSG_QUERY_VALUE, FieldFormat::Dword, QUERY_FLAGS}};
// Both texts are read at the cursor, so the second is found only after the first has been passed.
// Their lengths sit in two separate words of the fixed part.
const RecordField kTopicFields[] = {
    {MSG_QUERY_VALUE, FieldFormat::Dword, QUERY_FLAGS},
    {MSG_TOPIC, FieldFormat::QuotedText, 0, QUERY_TOPIC_LENGTH},
    {MSG_SECOND_TEXT, FieldFormat::QuotedText, 0, QUERY_TOPIC_SECOND_LENGTH},
};

// The search strings of the ten slots whose length is not 0, one after the other.
bool AddSearchStrings(CDIFFNodeData& node, RecordFixedPart& part) {
  for (uint16_t slot = 0; slot < QUERY_TERM_COUNT; ++slot) {
    // The lengths are an array of 32-bit values in the fixed part: slot 3 is read at
    // QUERY_TERM_LENGTHS + 12.
    const uint32_t length = part.Dword(static_cast<uint16_t>(QUERY_TERM_LENGTHS + 4 * slot));
    // An empty slot has no bytes in the variable part and gets no line. With lengths 5, 0 and 3,
    // the second string printed starts right after the first five bytes.
    if (length == 0) continue;
    // A length beyond 16 bits runs past any record; the clamped one fails the same way.
    node.AddPropertyQuotedText(MSG_STRING, part.Cursor(), length > 0xFFFF ? 0xFFFF : static_cast<uint16_t>(length));
    // The formatter has written the error line already; going on would repeat it for the remaining
    // slots.
    if (part.Cursor().Failed()) return false;
  }
  return true;
}

// The field entries of a search by form: modify-field records, each stepped over by its own
// total length, which must cover its fixed part and stay within the record.
bool AddFieldEntries(CDIFFNodeData& node, RecordFixedPart& part) {
  // A reference, so each step moves the part's own cursor, and the form name is later read from
  // where the entries end.
  CKRVRecordReader& cursor = part.Cursor();
  const uint16_t count = part.Word(QUERY_FORM_ENTRY_COUNT);
  for (uint16_t entry = 0; entry < count; ++entry) {
    // The entry is printed before it is stepped over, and its length is then read from the same
    // cursor, which must still stand at the entry's start.
    node.AddPropertyModifyFieldRecord(MSG_FIELD_ENTRY, cursor);
    uint16_t total = 0;
    // The length is read through a copy, because it counts from the entry's first byte. For a
    // total of 40 the real cursor must move 40 bytes, not 42.
    CKRVRecordReader peek = cursor;
    const uint8_t* skipped = nullptr;
    // The lower bound also rejects a total of 0, which would leave the cursor in place and print
    // the same bytes up to 65535 times. Take comes last, so the cursor moves only by a length that
    // passed the first two tests.
    if (!peek.ReadWord(&total) || total < OdsLength(ODS_FIELD_CONDITION) || !cursor.Take(total, &skipped)) {
      node.Lines().AddErrorLine(STATUS_RECORD_PAST_END);
      return false;
    }
  }
  return true;
}

// The form list is checked against the record's end before its size is taken from it.
void AddFormList(CDIFFNodeData& node, RecordFixedPart& part) {
  CKRVRecordReader& cursor = part.Cursor();
  // A nonzero status means the list does not hold together within the bytes left. The size is
  // computed from the list's own contents, so it can be relied on only after this check.
  if (const STATUS status = ListCheck(cursor.GetCursor(), LIST_NO_PREFIX, cursor.GetRemaining())) {
    // The heading gives the error line a label, as no list is printed under it.
    AddHeading(node, MSG_FORM_NAME);
    node.Lines().AddErrorLine(status);
    return;
  }
  node.AddPropertyTextList(MSG_FORM_NAME, cursor, ListSizeGet(cursor.GetCursor(), LIST_NO_PREFIX));
}

// The records, each printed in order of its parts.
const RecordLayout kHeaderLayout{ODS_QUERY_HEADER, 0, RecordHeaderForm::Byte, kHeaderFields};
const RecordLayout kFormulaLayout{ODS_QUERY_FORMULA, 0, RecordHeaderForm::Word, kFormulaFields};
const RecordLayout kByFolderLayout{ODS_QUERY_BY_FOLDER, 0, RecordHeaderForm::Word, kByFolderFields};
const RecordLayout kTopicLayout{ODS_QUERY_TOPIC, 0, RecordHeaderForm::Word, kTopicFields};

void AddTextTermLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  RecordFixedPart part(record, ODS_QUERY_TEXT_TERM);
  // The strings are read only when the header and the flags were written, so a short record ends
  // with its one error line.
  if (AddRecordHeader(node, part, RecordHeaderForm::Word) && AddRecordFields(node, part, kTextTermFields))
    AddSearchStrings(node, part);
}

void AddByFieldLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  RecordFixedPart part(record, ODS_QUERY_BY_FIELD);
  if (!AddRecordHeader(node, part, RecordHeaderForm::Word)) return;
  AddRecordFields(node, part, kByFieldHead);
  // Dates and numbers have fixed offsets and do not move the cursor, so leaving either out does
  // not disturb the texts printed last. The two conditions are independent: the first tests a
  // flag, the second the field's data type.
  if (part.Dword(QUERY_FLAGS) & QUERY_FIELD_BY_DATE) AddRecordFields(node, part, kByFieldDates);
  if (part.Word(QUERY_FIELD_TYPE) == TYPE_NUMBER) AddRecordFields(node, part, kByFieldNumbers);
  AddRecordFields(node, part, kByFieldTexts);
}

void AddByFormLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  RecordFixedPart part(record, ODS_QUERY_BY_FORM);
  // The chain stops at the first failure. The name can be found only if all the entries were
  // stepped over, so after a bad entry it is not tried.
  if (AddRecordHeader(node, part, RecordHeaderForm::Word) && AddRecordFields(node, part, kByFormHead) &&
      AddFieldEntries(node, part))
    AddRecordFields(node, part, kByFormName);
}

void AddUsesFormLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  RecordFixedPart part(record, ODS_QUERY_USES_FORM);
  if (!AddRecordHeader(node, part, RecordHeaderForm::Word)) return;
  // A value of 0 gets no line; the form list is printed either way.
  if (part.Dword(QUERY_FLAGS) != 0) AddRecordFields(node, part, kUsesFormValue);
  AddFormList(node, part);
}

}  // namespace

DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDQueryHeaderNodeData)
DIFF_RECORD_LINES(CDIFFCDQueryHeaderNodeData, AddLayoutLines<kHeaderLayout>)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDQueryTextTermNodeData)
DIFF_RECORD_LINES(CDIFFCDQueryTextTermNodeData, AddTextTermLines)
DIFF_RECORD_LINES(CDIFFCDQueryByFieldNodeData, AddByFieldLines)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDQueryFormulaNodeData)
DIFF_RECORD_LINES(CDIFFCDQueryFormulaNodeData, AddLayoutLines<kFormulaLayout>)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDQueryByFormNodeData)
DIFF_RECORD_LINES(CDIFFCDQueryByFormNodeData, AddByFormLines)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDQueryByFolderNodeData)
DIFF_RECORD_LINES(CDIFFCDQueryByFolderNodeData, AddLayoutLines<kByFolderLayout>)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDQueryUsesFormNodeData)
DIFF_RECORD_LINES(CDIFFCDQueryUsesFormNodeData, AddUsesFormLines)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDQueryTopicNodeData)
DIFF_RECORD_LINES(CDIFFCDQueryTopicNodeData, AddLayoutLines<kTopicLayout>)

namespace {
// The search flags of structure 334 select the key.

KRVSTATUS QueryByFieldKey(const CKRVCDRecord& record) {
  // The key is worked out before any printer has checked the record, so the length is tested here
  // first; otherwise the flags could be read past the end. A short record gets the plain field
  // key.
  if (record.GetLength() < OdsStructureLength(ODS_QUERY_BY_FIELD)) return MSG_SEARCH_BY_FIELD;
  const uint32_t flags = ReadLittleDword(record.GetData() + QUERY_FLAGS);
  // The date flag is tested first, so a record with both flags set is keyed as a date search.
  if (flags & QUERY_FIELD_BY_DATE) return MSG_SEARCH_BY_DATE;
  if (flags & QUERY_FIELD_BY_AUTHOR) return MSG_SEARCH_BY_AUTHOR;
  return MSG_SEARCH_BY_FIELD;
}
}  // namespace

// The base receives a source with the same record and note but with the key chosen from the flags,
// so the caller's key is not used. The key is computed before the base is built, hence the free
// function in place of a method.
CDIFFCDQueryByFieldNodeData::CDIFFCDQueryByFieldNodeData(const CDRecordNodeSource& source)
    : CDIFFCDRecordNodeData({source.record, QueryByFieldKey(*source.record), source.note}) {}
CDIFFCDQueryByFieldNodeData::~CDIFFCDQueryByFieldNodeData() = default;

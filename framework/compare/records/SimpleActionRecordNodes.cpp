// The simple-action records' lines: fixed parts through the record reader, the texts and
// formulas after them, the shared mail lines, and the script modules of a script action.
#include "compare/records/SimpleActionRecordNodes.h"

#include "compare/options/ExpertMode.h"
#include "core/messages/MessageText.h"
#include "richtext/records/ActionQueryLayout.h"
#include "rivov/ods.h"

namespace {

// Texts of this family's labels and values, registered by this library (from 79137;
// nothing stored depends on them).
enum : KRVSTATUS {
  // The numbers follow from position: the first label is 79137 and the others count up by one, so
  // inserting a label moves the ones after it. The tables below use the names and follow such a
  // move by themselves.
  MSG_TO_FORMULA = 79137, MSG_CC_FORMULA, MSG_BCC_FORMULA, MSG_SUBJECT_FORMULA, MSG_INCLUDE_COPY,
  MSG_INCLUDE_LINK, MSG_SAVE_COPY, MSG_INCLUDE_SUMMARY, MSG_GATHER_DOCUMENTS, MSG_INCLUDE_ALL, MSG_TO, MSG_CC,
  MSG_BCC, MSG_BODY, MSG_FIELD_NAME_LENGTH, MSG_BODY_LENGTH, MSG_FORMULA_LENGTH, MSG_SCRIPT_LENGTH,
  MSG_SERVER_NAME_LENGTH, MSG_DATABASE_NAME_LENGTH, MSG_DATABASE, MSG_FIELD_COUNT, MSG_FORM_NAME_LENGTH,
  MSG_FOLDER_NAME_LENGTH, MSG_FOLDER_NAME, MSG_DOCS_TO_GATHER, MSG_VIEW_NAME_LENGTH, MSG_VIEW_NAME,
  MSG_AGENT_NAME_LENGTH, MSG_REPLACE_VALUE, MSG_APPEND_VALUE, MSG_REPLY_TO_ALL, MSG_NO_AGENT_REPLY,
  MSG_REPLY_ONCE, MSG_SELECT_DOCUMENTS, MSG_CREATE_DOCUMENTS, MSG_REMOVE_DOCUMENT, MSG_CREATE_FOLDER,
  MSG_PRIVATE_FOLDER,  // to 79175
};
// A label added or removed before the last one breaks the build here: one more would make
// MSG_PRIVATE_FOLDER 79176. The range has to stay below 79200, where the table and layout records'
// labels begin.
static_assert(MSG_PRIVATE_FOLDER == 79175);
// Holds just the texts declared above. Other labels used in this source, such as MSG_RECORD_FLAGS,
// MSG_SUBJECT and MSG_FORM_NAME, are not in it and must be registered elsewhere. The entry with a
// null text closes the table.
const MessageTableEntry kSimpleActionMessages[] = {
    {MSG_TO_FORMULA, "'To' field is a formula"},
    {MSG_CC_FORMULA, "'CC' field is a formula"},
    {MSG_BCC_FORMULA, "'BCC' field is a formula"},
    {MSG_SUBJECT_FORMULA, "'Subject' field is a formula"},
    {MSG_INCLUDE_COPY, "Include copy of document"},
    {MSG_INCLUDE_LINK, "Include link to document"},
    {MSG_SAVE_COPY, "Save a copy"},
    {MSG_INCLUDE_SUMMARY, "Include summary for each document"},
    {MSG_GATHER_DOCUMENTS, "Gather documents before mailing"},
    {MSG_INCLUDE_ALL, "Include all"},
    {MSG_TO, "To"},
    {MSG_CC, "CC"},
    {MSG_BCC, "BCC"},
    {MSG_BODY, "Body"},
    {MSG_FIELD_NAME_LENGTH, "Field Name Length"},
    {MSG_BODY_LENGTH, "Body Length"},
    {MSG_FORMULA_LENGTH, "Formula Length"},
    {MSG_SCRIPT_LENGTH, "Script Length "},
    {MSG_SERVER_NAME_LENGTH, "Server Name Length"},
    {MSG_DATABASE_NAME_LENGTH, "Database Name Length "},
    {MSG_DATABASE, "Database"},
    {MSG_FIELD_COUNT, "Field Count"},
    {MSG_FORM_NAME_LENGTH, "Form Name Length"},
    {MSG_FOLDER_NAME_LENGTH, "Folder Name Length "},
    {MSG_FOLDER_NAME, "Folder Name"},
    {MSG_DOCS_TO_GATHER, "Docs to Gather"},
    {MSG_VIEW_NAME_LENGTH, "View Name Length "},
    {MSG_VIEW_NAME, "View Name"},
    {MSG_AGENT_NAME_LENGTH, "Agent Name Length"},
    {MSG_REPLACE_VALUE, "Replace value"},
    {MSG_APPEND_VALUE, "Append value"},
    {MSG_REPLY_TO_ALL, "Reply to all"},
    {MSG_NO_AGENT_REPLY, "Do not reply to agent-generated mail"},
    {MSG_REPLY_ONCE, "Reply only once per person"},
    {MSG_SELECT_DOCUMENTS, "Select Documents in View"},
    {MSG_CREATE_DOCUMENTS, "Create New Documents"},
    {MSG_REMOVE_DOCUMENT, "Remove Document from Original Database"},
    {MSG_CREATE_FOLDER, "Create New Folder"},
    {MSG_PRIVATE_FOLDER, "Folder is Private"},
    {0, nullptr}};
const CKRVMessageTableRegistrar g_simpleActionEnglish(kSimpleActionMessages, MESSAGE_LANGUAGE_ENGLISH);
// The same table is registered for Japanese, so these labels read in English there too. A
// translated text needs a table of its own here.
const CKRVMessageTableRegistrar g_simpleActionJapanese(kSimpleActionMessages, MESSAGE_LANGUAGE_JAPANESE);

// Flags printed with an empty table: a value that is not 0 as one hexadecimal line.
const NodeFlagEntry kNoFlags[] = {{0, 0, 0}};
// The all-zero entry has to stay last: flag tables are handed on as bare pointers, as in
// MailLayout, with no count beside them.
const NodeFlagEntry kModifyFieldFlags[] = {{1, 0x1, MSG_REPLACE_VALUE}, {1, 0x2, MSG_APPEND_VALUE}, {0, 0, 0}};
// Shares the copy texts with the mail actions but at other bits: "Include copy of document" is
// 0x02 here and 0x01 in kSendMailFlags, so the tables can't be merged.
const NodeFlagEntry kReplyFlags[] = {
    {1, 0x01, MSG_REPLY_TO_ALL},   {1, 0x02, MSG_INCLUDE_COPY}, {1, 0x04, MSG_SAVE_COPY},
    {1, 0x08, MSG_NO_AGENT_REPLY}, {1, 0x10, MSG_REPLY_ONCE},   {0, 0, 0}};
const NodeFlagEntry kFormulaFlags[] = {{1, 0x1, MSG_SELECT_DOCUMENTS}, {1, 0x2, MSG_CREATE_DOCUMENTS}, {0, 0, 0}};
const NodeFlagEntry kDbCopyFlags[] = {{1, 0x1, MSG_REMOVE_DOCUMENT}, {0, 0, 0}};
// The bits are independent: 0x3 is a new folder that is also private, while 0x2 alone names a
// private folder without creating it.
const NodeFlagEntry kFolderFlags[] = {{1, 0x1, MSG_CREATE_FOLDER}, {1, 0x2, MSG_PRIVATE_FOLDER}, {0, 0, 0}};
// The mail actions' own flags, then the bits that make a mail field a formula.
const NodeFlagEntry kSendMailFlags[] = {
    {1, 0x01, MSG_INCLUDE_COPY}, {1, 0x02, MSG_INCLUDE_LINK}, {1, 0x04, MSG_SAVE_COPY},
    {1, 0x08, MSG_TO_FORMULA},   {1, 0x10, MSG_CC_FORMULA},   {1, 0x20, MSG_BCC_FORMULA},
    {1, 0x40, MSG_SUBJECT_FORMULA}, {0, 0, 0}};
// The low three bits mean something else than in kSendMailFlags, while 0x08 to 0x40 carry the same
// texts in both. This table just names the bits; which mail fields are read as formulas is decided
// by kMailFormulaBits, so the two must agree.
const NodeFlagEntry kNewsletterFlags[] = {
    {1, 0x01, MSG_INCLUDE_SUMMARY}, {1, 0x02, MSG_GATHER_DOCUMENTS}, {1, 0x04, MSG_INCLUDE_ALL},
    {1, 0x08, MSG_TO_FORMULA},      {1, 0x10, MSG_CC_FORMULA},       {1, 0x20, MSG_BCC_FORMULA},
    {1, 0x40, MSG_SUBJECT_FORMULA}, {0, 0, 0}};

// Shared by the delete, read-marks and send-document actions, whose layouts differ in the record
// type alone. They have the byte form of header, so their flags are found through
// ACTION_BYTE_FLAGS, not the ACTION_FLAGS of the word-header records.
const RecordField kByteFlags[] = {{MSG_RECORD_FLAGS, FieldFormat::Flags32, ACTION_BYTE_FLAGS, 0, kNoFlags}};
// No fields: the list header prints nothing beyond its record header.
const RecordLayout kHeaderLayout{ODS_ACTION_HEADER, 0, RecordHeaderForm::Byte, {}};
const RecordLayout kDeleteLayout{ODS_ACTION_DELETE, 0, RecordHeaderForm::Byte, kByteFlags};
const RecordLayout kReadMarksLayout{ODS_ACTION_READ_MARKS, 0, RecordHeaderForm::Byte, kByteFlags};
const RecordLayout kSendDocumentLayout{ODS_ACTION_SEND_DOCUMENT, 0, RecordHeaderForm::Byte, kByteFlags};

// The lengths are read at fixed offsets, but a text has offset 0 and names the offset of its
// length instead, because it is taken from the bytes after the fixed part. The texts must
// therefore stay in stored order: with lengths 5 and 3, the name takes the first five bytes and
// the value the next three.
const RecordField kModifyFieldFields[] = {
    {MSG_RECORD_FLAGS, FieldFormat::Flags32, ACTION_FLAGS, 0, kModifyFieldFlags},
    {MSG_FIELD_NAME_LENGTH, FieldFormat::Word, MODIFY_FIELD_NAME_LENGTH},
    {MSG_VALUE_LENGTH, FieldFormat::Word, MODIFY_FIELD_VALUE_LENGTH},
    {MSG_MODIFY_FIELD_NAME, FieldFormat::QuotedText, 0, MODIFY_FIELD_NAME_LENGTH},
    {MSG_MODIFY_VALUE, FieldFormat::QuotedText, 0, MODIFY_FIELD_VALUE_LENGTH},
};
const RecordLayout kModifyFieldLayout{ODS_ACTION_MODIFY_FIELD, 0, RecordHeaderForm::Word, kModifyFieldFields};
const RecordField kReplyFields[] = {
    {MSG_RECORD_FLAGS, FieldFormat::Flags32, ACTION_FLAGS, 0, kReplyFlags},
    {MSG_BODY_LENGTH, FieldFormat::Word, REPLY_BODY_LENGTH},
    {MSG_BODY, FieldFormat::MultiLineText, 0, REPLY_BODY_LENGTH},
};
const RecordLayout kReplyLayout{ODS_ACTION_REPLY, 0, RecordHeaderForm::Word, kReplyFields};
// Server before database, in the lengths and again in the texts. Swapping the two texts would cut
// the stored bytes at the wrong place whenever the lengths differ.
const RecordField kDbCopyFields[] = {
    {MSG_RECORD_FLAGS, FieldFormat::Flags32, ACTION_FLAGS, 0, kDbCopyFlags},
    {MSG_SERVER_NAME_LENGTH, FieldFormat::Word, DB_COPY_SERVER_LENGTH},
    {MSG_DATABASE_NAME_LENGTH, FieldFormat::Word, DB_COPY_DATABASE_LENGTH},
    {MSG_PROPERTY_SERVER, FieldFormat::QuotedText, 0, DB_COPY_SERVER_LENGTH},
    {MSG_DATABASE, FieldFormat::QuotedText, 0, DB_COPY_DATABASE_LENGTH},
};
const RecordLayout kDbCopyLayout{ODS_ACTION_COPY_TO_DATABASE, 0, RecordHeaderForm::Word, kDbCopyFields};
const RecordField kFolderFields[] = {
    {MSG_RECORD_FLAGS, FieldFormat::Flags32, ACTION_FLAGS, 0, kFolderFlags},
    {MSG_FOLDER_NAME_LENGTH, FieldFormat::Word, FOLDER_NAME_LENGTH},
    {MSG_RECORD_SPARE, FieldFormat::Word, FOLDER_SPARE},
    {MSG_FOLDER_NAME, FieldFormat::QuotedText, 0, FOLDER_NAME_LENGTH},
};
const RecordLayout kFolderLayout{ODS_ACTION_FOLDER, 0, RecordHeaderForm::Word, kFolderFields};
// Shaped like the folder action, but with offsets of its own and no named flags. The spare word is
// listed as well, so a difference in it can be seen.
const RecordField kRunAgentFields[] = {
    {MSG_RECORD_FLAGS, FieldFormat::Flags32, ACTION_FLAGS, 0, kNoFlags},
    {MSG_AGENT_NAME_LENGTH, FieldFormat::Word, RUN_AGENT_NAME_LENGTH},
    {MSG_RECORD_SPARE, FieldFormat::Word, RUN_AGENT_SPARE},
    {MSG_AGENT_NAME, FieldFormat::QuotedText, 0, RUN_AGENT_NAME_LENGTH},
};
const RecordLayout kRunAgentLayout{ODS_ACTION_RUN_AGENT, 0, RecordHeaderForm::Word, kRunAgentFields};

// A formula action: its formula only when it has one.
const RecordField kFormulaHead[] = {
    {MSG_RECORD_FLAGS, FieldFormat::Flags32, ACTION_FLAGS, 0, kFormulaFlags},
    {MSG_FORMULA_LENGTH, FieldFormat::Word, ACTION_FORMULA_LENGTH},
};
// Needs code of its own, not a plain layout, because the formula depends on the length just read.
// If the header can't be added, nothing else is printed.
void AddFormulaActionLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  RecordFixedPart part(record, ODS_ACTION_FORMULA);
  if (!AddRecordHeader(node, part, RecordHeaderForm::Word)) return;
  AddRecordFields(node, part, kFormulaHead);
  // The head table has no text fields, so the cursor still stands at the first byte after the
  // fixed part, where the formula begins. A length of 24 reads 24 bytes from there; 0 leaves out
  // the formula line.
  if (const uint16_t length = part.Word(ACTION_FORMULA_LENGTH))
    node.AddPropertyFormula(MSG_PROPERTY_FORMULA, part.Cursor(), length);
}

// A script action: a 32-bit script length, the script only when it has one.
const RecordField kScriptHead[] = {
    {MSG_RECORD_FLAGS, FieldFormat::Flags32, ACTION_FLAGS, 0, kNoFlags},
    {MSG_SCRIPT_LENGTH, FieldFormat::Dword, ACTION_SCRIPT_LENGTH},
};
void AddScriptActionLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  RecordFixedPart part(record, ODS_ACTION_SCRIPT);
  if (!AddRecordHeader(node, part, RecordHeaderForm::Word)) return;
  AddRecordFields(node, part, kScriptHead);
  // Read again from the fixed part, since AddRecordFields prints the value but doesn't hand it
  // back.
  const uint32_t length = part.Dword(ACTION_SCRIPT_LENGTH);
  if (length == 0) return;
  // The stored length is checked against the bytes that are left: 500 with 300 remaining gives an
  // error line and no script text. BuildChildren treats the same record differently, using the 300
  // bytes that are there.
  if (length > part.GetVariableLength()) return node.Lines().AddErrorLine(STATUS_RECORD_PAST_END);
  node.AddPropertyMultiLineText(MSG_SCRIPT, part.Cursor(), static_cast<uint16_t>(length));
}

// Modify fields by form: the form's field entries (each read whole, then stepped over by
// its own total length), then the form's name.
const RecordField kByFormHead[] = {
    {MSG_RECORD_FLAGS, FieldFormat::Flags32, ACTION_FLAGS, 0, kNoFlags},
    {MSG_FIELD_COUNT, FieldFormat::Word, BY_FORM_FIELD_COUNT},
    {MSG_FORM_NAME_LENGTH, FieldFormat::Word, BY_FORM_NAME_LENGTH},
};
// Kept apart from kByFormHead because the name is stored after the field entries. In one table
// with the head, the name would be taken from the first entry's bytes.
const RecordField kByFormName[] = {{MSG_FORM_NAME, FieldFormat::QuotedText, 0, BY_FORM_NAME_LENGTH}};
void AddByFormLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  RecordFixedPart part(record, ODS_ACTION_BY_FORM);
  if (!AddRecordHeader(node, part, RecordHeaderForm::Word)) return;
  AddRecordFields(node, part, kByFormHead);
  CKRVRecordReader& cursor = part.Cursor();
  // The count comes from the record, so a damaged one may promise more entries than are stored;
  // the check at the end of the loop body stops it then.
  for (uint16_t k = 0; k < part.Word(BY_FORM_FIELD_COUNT); ++k) {
    node.AddPropertyModifyFieldRecord(MSG_PROPERTY_FIELD, cursor);
    // The total length is read from a copy, so that the cursor itself stays at the entry's start.
    // An entry's total counts from that start: with a total of 20, Take moves the cursor 20 bytes
    // to the next entry, not 20 bytes past the length word.
    CKRVRecordReader entry = cursor;
    uint16_t total = 0;
    const uint8_t* skipped = nullptr;
    // Leaves the whole function, not just the loop: once an entry runs past the end, the place of
    // the form name is unknown, so it isn't printed.
    if (!entry.ReadWord(&total) || !cursor.Take(total, &skipped)) return node.Lines().AddErrorLine(STATUS_RECORD_PAST_END);
  }
  AddRecordFields(node, part, kByFormName);
}

// The mail actions: their flags (own texts, then the formula bits), then To, CC, BCC and
// Subject (each a formula when its bit says so, else its text up to a NUL), then the body.
struct MailLayout {
  // Selects the fixed part that is read; the offsets in the other members apply to that record
  // type.
  uint16_t odsType;
  uint16_t lengths;  // offset of the five lengths: To, CC, BCC, Subject, Body
  const NodeFlagEntry* flags;
  std::span<const RecordField> between;  // fields between the flags and the mail lines
};
// Goes in step with kMailFormulaBits and with the stored lengths and texts: index 2 is the BCC
// label, the BCC bit and the third length. A change of order in one has to be made in the others.
const KRVSTATUS kMailLabels[] = {MSG_TO, MSG_CC, MSG_BCC, MSG_SUBJECT};
const uint32_t kMailFormulaBits[] = {MAIL_TO_FORMULA, MAIL_CC_FORMULA, MAIL_BCC_FORMULA, MAIL_SUBJECT_FORMULA};

// Returns false when the cursor can no longer be relied on, and the caller then stops, since later
// fields would start at a wrong byte. An empty field prints no line and counts as success.
bool AddMailField(CDIFFNodeData& node, CKRVRecordReader& cursor, KRVSTATUS label, uint16_t length, bool formula) {
  if (length == 0) return true;
  if (formula) {
    node.AddPropertyFormula(label, cursor, length);
    return !cursor.Failed();
  }
  const uint8_t* text = nullptr;
  // Takes the full stored length even if the text ends sooner. Of ten bytes holding "Sales" and a
  // NUL, five are shown but ten are passed over, so the next field starts in the right place.
  if (!cursor.Take(length, &text)) {
    node.Lines().AddErrorLine(STATUS_RECORD_PAST_END);
    return false;
  }
  AddNameField(node, label, text, length);
  return true;
}

void AddMailLines(CDIFFNodeData& node, std::span<const uint8_t> record, const MailLayout& layout) {
  RecordFixedPart part(record, layout.odsType);
  if (!AddRecordHeader(node, part, RecordHeaderForm::Word)) return;
  // The flags are fetched here and not through a field table because the loop below needs their
  // value to tell formulas from texts.
  const uint32_t flags = part.Dword(ACTION_FLAGS);
  node.AddPropertyFlags(MSG_RECORD_FLAGS, flags, layout.flags);
  // Must come before the mail lines: a newsletter's view name is stored ahead of To, and reading
  // it moves the cursor there. For send-mail the list is empty and the cursor stays at To.
  if (!AddRecordFields(node, part, layout.between)) return;
  for (size_t k = 0; k < std::size(kMailLabels); ++k) {
    // The lengths are consecutive 16-bit words, so To is at lengths + 0, CC at + 2, BCC at + 4 and
    // Subject at + 6; the body's is the fifth, at + 8. With flags 0x48, To and Subject are read as
    // formulas, CC and BCC as text.
    const uint16_t length = part.Word(static_cast<uint16_t>(layout.lengths + 2 * k));
    if (!AddMailField(node, part.Cursor(), kMailLabels[k], length, (flags & kMailFormulaBits[k]) != 0)) return;
  }
  node.AddPropertyMultiLineText(MSG_BODY, part.Cursor(), part.Word(static_cast<uint16_t>(layout.lengths + 8)));
}

const RecordField kNewsletterBetween[] = {
    {MSG_DOCS_TO_GATHER, FieldFormat::Dword, NEWSLETTER_GATHER_COUNT},
    {MSG_VIEW_NAME_LENGTH, FieldFormat::Word, NEWSLETTER_VIEW_NAME_LENGTH},
    {MSG_RECORD_SPARE, FieldFormat::Word, NEWSLETTER_SPARE},
    {MSG_VIEW_NAME, FieldFormat::QuotedText, 0, NEWSLETTER_VIEW_NAME_LENGTH},
};
const MailLayout kSendMailLayout{ODS_ACTION_SEND_MAIL, SEND_MAIL_LENGTHS, kSendMailFlags, {}};
const MailLayout kNewsletterLayout{ODS_ACTION_NEWSLETTER, NEWSLETTER_LENGTHS, kNewsletterFlags, kNewsletterBetween};
// Turns a layout into a function that takes just a node and a record, the form that
// DIFF_RECORD_LINES is given for the other classes. The layout is a template argument, so it must
// be a constant object at namespace scope.
template <const MailLayout& layout>
void AddMailLayoutLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  AddMailLines(node, record, layout);
}

}  // namespace

// Ties a class declared in the header to the function that prints its record. A new record type
// needs a line here and a destructor anchor below; the script action's constructor and destructor
// are written out by hand instead.
DIFF_RECORD_LINES(CDIFFCDActionHeaderNodeData, AddLayoutLines<kHeaderLayout>)
DIFF_RECORD_LINES(CDIFFCDActionDeleteNodeData, AddLayoutLines<kDeleteLayout>)
DIFF_RECORD_LINES(CDIFFCDActionReadMarksNodeData, AddLayoutLines<kReadMarksLayout>)
DIFF_RECORD_LINES(CDIFFCDActionSendDocumentNodeData, AddLayoutLines<kSendDocumentLayout>)
DIFF_RECORD_LINES(CDIFFCDActionModifyFieldNodeData, AddLayoutLines<kModifyFieldLayout>)
DIFF_RECORD_LINES(CDIFFCDActionReplyNodeData, AddLayoutLines<kReplyLayout>)
DIFF_RECORD_LINES(CDIFFCDActionFormulaNodeData, AddFormulaActionLines)
DIFF_RECORD_LINES(CDIFFCDActionRivovScriptNodeData, AddScriptActionLines)
DIFF_RECORD_LINES(CDIFFCDActionSendMailNodeData, AddMailLayoutLines<kSendMailLayout>)
DIFF_RECORD_LINES(CDIFFCDActionDbCopyNodeData, AddLayoutLines<kDbCopyLayout>)
DIFF_RECORD_LINES(CDIFFCDActionByFormNodeData, AddByFormLines)
DIFF_RECORD_LINES(CDIFFCDActionFolderNodeData, AddLayoutLines<kFolderLayout>)
DIFF_RECORD_LINES(CDIFFCDActionNewsletterNodeData, AddMailLayoutLines<kNewsletterLayout>)
DIFF_RECORD_LINES(CDIFFCDActionRunAgentNodeData, AddLayoutLines<kRunAgentLayout>)

DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDActionMailCoreNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDActionSendMailNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDActionNewsletterNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDActionHeaderNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDActionDeleteNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDActionReadMarksNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDActionSendDocumentNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDActionModifyFieldNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDActionReplyNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDActionFormulaNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDActionDbCopyNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDActionByFormNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDActionFolderNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDActionRunAgentNodeData)

CDIFFCDActionRivovScriptNodeData::CDIFFCDActionRivovScriptNodeData(const CDRecordNodeSource& source)
    : CDIFFCDRecordNodeData(source) {
  // The mode is read once, when the node is made. Changing it later affects new nodes, not this
  // one.
  m_hasChildren = ReadCompareExpertMode() != 1;
}
CDIFFCDActionRivovScriptNodeData::~CDIFFCDActionRivovScriptNodeData() = default;

void CDIFFCDActionRivovScriptNodeData::BuildChildren(NodeDataList& children, int32_t) {
  // Reads the record anew, independently of the property lines. A record too short for its fixed
  // part has no children.
  const RecordFixedPart part(GetRecordBytes(), ODS_ACTION_SCRIPT);
  if (!part.IsRead()) return;
  // The script starts directly after the fixed part, so that part's length serves as the offset.
  const std::span<const uint8_t> script = GetRecordPart(part.GetLength(), part.Dword(ACTION_SCRIPT_LENGTH));
  // An empty script adds no children. The size is passed along with the pointer because the bytes
  // in the record need not end in a NUL.
  if (!script.empty())
    BuildRivovScriptChildren(reinterpret_cast<const char*>(script.data()), static_cast<uint32_t>(script.size()),
                             children);
}

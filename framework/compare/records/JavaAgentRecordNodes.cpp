// The Java agent record's lines, its archive's files as children, and the comparison of two
// agents and of two files.
#include "compare/records/JavaAgentRecordNodes.h"

#include <map>

#include "core/messages/MessageText.h"
#include "core/string/LmbcsText.h"
#include "design/archives/JarSources.h"
#include "rivov/note.h"

namespace {

// Texts of this family's labels, registered by this library (from 80950; nothing stored
// depends on them).
enum : KRVSTATUS {
  MSG_CLASS_NAME = 80950, MSG_CODE_PATH, MSG_FILE_LIST, MSG_LIBRARY_LIST, MSG_SPARE_WORD, MSG_SPARE_DWORD, MSG_VALUE,
};
const MessageTableEntry kJavaAgentMessages[] = {
    {MSG_CLASS_NAME, "Class Name"},     {MSG_CODE_PATH, "Code Path"},     {MSG_FILE_LIST, "File List"},
    {MSG_LIBRARY_LIST, "Library List"}, {MSG_SPARE_WORD, "Spare WORD"},   {MSG_SPARE_DWORD, "Spare DWORD"},
    {MSG_VALUE, "Value"},               {0, nullptr}};
const CKRVMessageTableRegistrar g_javaAgentEnglish(kJavaAgentMessages, MESSAGE_LANGUAGE_ENGLISH);
const CKRVMessageTableRegistrar g_javaAgentJapanese(kJavaAgentMessages, MESSAGE_LANGUAGE_JAPANESE);

// The record: two texts and two string lists after its 18-byte fixed part, whose lengths
// stand at 4 to 10.
enum : uint16_t { JAVA_AGENT_LENGTH = 18, FILE_LIST_LENGTH = 8, LIBRARY_LIST_LENGTH = 10 };
const RecordField kNames[] = {
    {MSG_CLASS_NAME, FieldFormat::QuotedText, 0, 4},
    {MSG_CODE_PATH, FieldFormat::QuotedText, 0, 6},
};
const RecordField kSpares[] = {
    {MSG_SPARE_WORD, FieldFormat::Word, 12},
    {MSG_SPARE_DWORD, FieldFormat::Dword, 14},
};

// A string list, then the cursor past it; false when it ran past the record.
bool AddStringList(CDIFFNodeData& node, CKRVRecordReader& cursor, KRVSTATUS label, uint16_t length) {
  node.AddPropertyStringList(label, cursor, length);
  const uint8_t* list = nullptr;
  return cursor.Take(length, &list);
}

void AddJavaAgentLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  RecordFixedPart part(record, 0, JAVA_AGENT_LENGTH);
  if (!AddRecordHeader(node, part, RecordHeaderForm::Word) || !AddRecordFields(node, part, kNames)) return;
  if (!AddStringList(node, part.Cursor(), MSG_FILE_LIST, part.Word(FILE_LIST_LENGTH)) ||
      !AddStringList(node, part.Cursor(), MSG_LIBRARY_LIST, part.Word(LIBRARY_LIST_LENGTH)))
    return;
  AddRecordFields(node, part, kSpares);
}

bool SameText(const CKRVString& mine, const CKRVString& theirs) {
  return mine.GetLength() == theirs.GetLength() &&
         CompareText(mine.GetText(), static_cast<uint32_t>(mine.GetLength()), theirs.GetText(),
                     static_cast<uint32_t>(theirs.GetLength()), COMPARE_TEXT_EXACT) == 0;
}

// Archive files by name, letter case included; of two equal names the first stays.
struct ExactNameLess {
  bool operator()(const CKRVString& left, const CKRVString& right) const {
    return CompareText(left.GetText(), static_cast<uint32_t>(left.GetLength()), right.GetText(),
                       static_cast<uint32_t>(right.GetLength()), COMPARE_TEXT_EXACT) < 0;
  }
};

}  // namespace

CDIFFCDAgentJavaAgentNodeData::CDIFFCDAgentJavaAgentNodeData(const CDRecordNodeSource& source)
    : CDIFFCDRecordNodeData(source) {
  if (!source.note) return;
  if (NoteHeaderGet(source.note, NOTE_FIELD_DB, &m_agentDb)) m_agentDb = NULLHANDLE;
  if (NoteHeaderGet(source.note, NOTE_FIELD_ID, &m_agentNoteId)) m_agentNoteId = 0;
}
CDIFFCDAgentJavaAgentNodeData::~CDIFFCDAgentJavaAgentNodeData() = default;

DIFF_RECORD_LINES(CDIFFCDAgentJavaAgentNodeData, AddJavaAgentLines)

bool CDIFFCDAgentJavaAgentNodeData::HasChildren() const { return m_agentDb != NULLHANDLE && m_agentNoteId != 0; }

void CDIFFCDAgentJavaAgentNodeData::BuildChildren(NodeDataList& children, int32_t) {
  if (!HasChildren()) return;
  NOTEHANDLE note = NULLHANDLE;
  if (NoteOpenById(m_agentDb, m_agentNoteId, 0, &note) != NOERROR) return;
  std::map<CKRVString, CKRVString, ExactNameLess> files;
  ReadJarSources(note, [&files](const CKRVString& name, const CKRVString& text) { files.emplace(name, text); });
  NoteClose(note);
  for (const auto& [name, text] : files) children.push_back(std::make_unique<CDIFFJavaFileNode>(this, name, text));
}

// Different records differ whatever their archives hold (class name, code path and file
// list are in the record); equal records are as alike as their files, first pair that
// differs deciding.
void CDIFFCDAgentJavaAgentNodeData::CompareContents(CDIFFNodeData* other, int32_t* exact, int32_t* significant,
                                                    uint32_t flags) {
  CDIFFCDRecordNodeData::CompareContents(other, exact, significant, flags);
  auto* theirs = dynamic_cast<CDIFFCDAgentJavaAgentNodeData*>(other);
  if (*exact != COMPARE_STATE_SAME || !theirs || !HasChildren() || !theirs->HasChildren()) return;
  NodeDataList mine, their;
  BuildChildren(mine, 0);
  theirs->BuildChildren(their, 0);
  if (mine.size() != their.size()) {
    *exact = *significant = COMPARE_STATE_DIFFERENT;
  } else {
    for (size_t k = 0; k < mine.size() && *exact == COMPARE_STATE_SAME; ++k)
      mine[k]->Compare(their[k].get(), exact, significant, flags);
  }
  ReleaseNote();
  theirs->ReleaseNote();
}

CDIFFJavaFileNode::CDIFFJavaFileNode(CDIFFNodeData* parent, const CKRVString& name, const CKRVString& text)
    : CDIFFNodeData(parent), m_text(text) {
  m_key.Copy(name);
}
CDIFFJavaFileNode::~CDIFFJavaFileNode() = default;

void CDIFFJavaFileNode::CompareContents(CDIFFNodeData* other, int32_t* exact, int32_t* significant, uint32_t) {
  const auto* theirs = dynamic_cast<const CDIFFJavaFileNode*>(other);
  *exact = *significant = theirs && SameText(m_text, theirs->m_text) ? COMPARE_STATE_SAME : COMPARE_STATE_DIFFERENT;
}

// The whole text under "Value", however long.
void CDIFFJavaFileNode::GetPropertyLines(std::vector<const char*>& lines) {
  if (m_text.GetLength() == 0) {
    CKRVRecordReader empty(nullptr, 0);
    AddPropertyMultiLineText(MSG_VALUE, empty, 0);
  } else {
    AddHeading(*this, MSG_VALUE);
    m_lines.RaiseDepth();
    m_lines.AddTextLines(m_text.GetText(), m_text.GetLength());
    m_lines.LowerDepth();
  }
  lines = m_lines.HandOut();
}

// The note information: header fields compared in a fixed order and shown as fifteen lines.
#include "compare/nodes/DIFFNoteInfoNodeData.h"

#include <cstdio>
#include <cstring>

#include "core/messages/MessageText.h"
#include "rivov/note.h"

namespace {

// An entry applies when its mask bits are set, so a value of 0x0003 matches the first two entries.
// The closing entry with text id 0 ends the table and has to stay last.
constexpr NodeFlagEntry kClasses[] = {
    {1, 0x0001, 70917}, {1, 0x0002, 70926}, {1, 0x0004, 70919}, {1, 0x0008, 70918}, {1, 0x0010, 70925},
    {1, 0x0020, 71983}, {1, 0x0040, 71984}, {1, 0x0080, 71985}, {1, 0x0100, 70927}, {1, 0x0200, 71986},
    {1, 0x0400, 71987}, {1, 0x0800, 71988}, {1, 0x1000, 71989}, {1, 0x8000, 71962}, {0, 0, 0}};
// Bits without an entry, such as 0x0008, have no text of their own here, yet they still count in
// SameHeaders, which compares the whole word.
constexpr NodeFlagEntry kNoteFlags[] = {{1, 0x0001, 71970}, {1, 0x0002, 71971}, {1, 0x0004, 71972},
                                        {1, 0x0020, 71973}, {1, 0x0040, 71974}, {1, 0x4000, 71975}, {0, 0, 0}};

// The header of one side, read once. The parent and the responses are looked up in the
// database, so a comparison reads them only when everything else is the same.
struct NoteHeader {
  NOTEID id = 0;
  ORIGINATORID oid{};
  uint16_t noteClass = 0;
  int hasObjects = 0;
  TIMEDATE accessed{}, added{}, modified{};
  // The zero defaults let SameHeaders run before ReadLinks: parent and responses are then equal on
  // both sides and do not affect the result.
  NOTEID parent = 0;
  uint32_t responses = 0;
  uint16_t flags = 0;
  int isSigned = 0, isSealed = 0;
};

void ReadLinks(NOTEHANDLE note, NoteHeader& header) {
  NoteHeaderGet(note, NOTE_FIELD_PARENT_NOTEID, &header.parent);
  NoteHeaderGet(note, NOTE_FIELD_RESPONSE_COUNT, &header.responses);
}

NoteHeader ReadHeaderWithoutLinks(NOTEHANDLE note, NOTEID id) {
  NoteHeader header;
  // The id comes from the caller and is not read from the note.
  header.id = id;
  NoteHeaderGet(note, NOTE_FIELD_OID, &header.oid);
  NoteHeaderGet(note, NOTE_FIELD_CLASS, &header.noteClass);
  header.hasObjects = NoteHasObjects(note) != 0;
  NoteHeaderGet(note, NOTE_FIELD_ACCESSED, &header.accessed);
  NoteHeaderGet(note, NOTE_FIELD_ADDED, &header.added);
  NoteHeaderGet(note, NOTE_FIELD_MODIFIED, &header.modified);
  NoteHeaderGet(note, NOTE_FIELD_FLAGS, &header.flags);
  NoteSignedState(note, &header.isSigned, &header.isSealed);
  // Both states are reduced to 0 or 1, so two different nonzero answers do not count as a
  // difference.
  header.isSigned = header.isSigned != 0;
  header.isSealed = header.isSealed != 0;
  return header;
}

NoteHeader ReadHeader(NOTEHANDLE note, NOTEID id) {
  NoteHeader header = ReadHeaderWithoutLinks(note, id);
  ReadLinks(note, header);
  return header;
}

bool Same(const void* a, const void* b, size_t size) { return std::memcmp(a, b, size) == 0; }

// Fields are compared one by one because NoteHeader has padding after its 16-bit members, and
// comparing the whole structure would include those undefined bytes. The id takes part too: two
// notes alike in everything but their ids are different in the exact state.
bool SameHeaders(const NoteHeader& a, const NoteHeader& b) {
  return a.id == b.id && Same(&a.oid, &b.oid, sizeof a.oid) && a.noteClass == b.noteClass &&
         a.hasObjects == b.hasObjects && Same(&a.accessed, &b.accessed, sizeof a.accessed) &&
         Same(&a.added, &b.added, sizeof a.added) && Same(&a.modified, &b.modified, sizeof a.modified) &&
         a.parent == b.parent && a.responses == b.responses && a.flags == b.flags && a.isSigned == b.isSigned &&
         a.isSealed == b.isSealed;
}

// Pads to at least four hex digits: 0x8F6 becomes "0x08f6", while 0x12AB6 keeps its five. The
// longest 32-bit id takes ten characters and the terminator, which fits the buffer.
std::string NoteIdText(NOTEID id) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%.4x", static_cast<unsigned>(id));
  return text;
}

}  // namespace

CDIFFNoteInfoNodeData::CDIFFNoteInfoNodeData(CDIFFNodeData* parent, NOTEID noteId, NOTEHANDLE note, DBHANDLE db)
    : CDIFFNodeData(parent), m_noteId(noteId) {
  // These replace the handles the base constructor copied from the parent. The note is not closed
  // here, so it must stay open as long as this node uses it.
  m_note = note;
  m_db = db;
  // The key is a fixed message rather than something from the note, so the information nodes of
  // two notes have equal keys and are matched with each other.
  LoadMessageString(MSG_NOTE_INFORMATION, &m_key);
}

void CDIFFNoteInfoNodeData::CompareContents(CDIFFNodeData* other, int32_t* exact, int32_t* significant, uint32_t) {
  *significant = COMPARE_STATE_SAME;
  NoteHeader mine = ReadHeaderWithoutLinks(m_note, m_noteId);
  NoteHeader theirs = ReadHeaderWithoutLinks(other->GetNoteHandle(), other->GetNoteId());
  // The links are still zero on both sides, so this pass decides on the other fields. If it finds
  // a difference, the database lookups are skipped; if not, the second pass can fail only on the
  // parent or the response count.
  bool same = SameHeaders(mine, theirs);
  if (same) {
    ReadLinks(m_note, mine);
    ReadLinks(other->GetNoteHandle(), theirs);
    same = SameHeaders(mine, theirs);
  }
  *exact = same ? COMPARE_STATE_SAME : COMPARE_STATE_DIFFERENT;
}

void CDIFFNoteInfoNodeData::GetPropertyLines(std::vector<const char*>& lines) {
  // Unlike the comparison, the display needs the links in any case, so the full header is read at
  // once.
  const NoteHeader header = ReadHeader(m_note, m_noteId);
  m_lines.AddProperty(MSG_NOTE_ID, NoteIdText(header.id).c_str());
  // The universal id is made of the File and Note parts of the originator id, in this order. The
  // Note part is also shown by itself below as the creation time, and the same structure supplies
  // the sequence number and its time.
  const uint32_t unid[4] = {header.oid.File.Innards[0], header.oid.File.Innards[1], header.oid.Note.Innards[0],
                            header.oid.Note.Innards[1]};
  CKRVString unidText;
  FormatUnidDisplayText(unid, unidText);
  m_lines.AddProperty(MSG_UNID, unidText.GetText());
  AddPropertyFlags(MSG_PROPERTY_CLASS, header.noteClass, kClasses);
  AddPropertyTimeDate(MSG_CREATED, header.oid.Note);
  AddPropertyTimeDate(MSG_MODIFIED_INITIALLY, header.oid.SequenceTime);
  AddPropertyDword(MSG_NOTE_SEQUENCE, header.oid.Sequence);
  AddPropertyTimeDate(MSG_ACCESSED, header.accessed);
  m_lines.AddProperty(MSG_PARENT_NOTE_ID, NoteIdText(header.parent).c_str());
  AddPropertyDword(MSG_RESPONSE_COUNT, header.responses);
  AddPropertyTimeDate(MSG_ADDED, header.added);
  AddPropertyTimeDate(MSG_MODIFIED_HERE, header.modified);
  AddPropertyFlags(MSG_NOTE_FLAGS, header.flags, kNoteFlags);
  AddPropertyBool(MSG_HAS_OBJECTS, header.hasObjects);
  AddPropertyBool(MSG_IS_SIGNED, header.isSigned);
  AddPropertyBool(MSG_IS_SEALED, header.isSealed);
  lines = m_lines.HandOut();
}

// Note node data: opening the note, its children, and what the trees show of it.
#include "compare/nodes/DIFFNoteNodeData.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "compare/nodes/DIFFAttachmentItemNodeData.h"
#include "compare/nodes/DIFFNoteInfoNodeData.h"
#include "compare/nodes/DIFFSideNodeData.h"
#include "core/items/ItemInstances.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "core/string/LmbcsText.h"
#include "rivov/attach.h"
#include "rivov/item.h"
#include "rivov/note.h"

uint8_t NoteCompareRunning = 0;

namespace {

constexpr char NOTE_TYPE_PATH_PREFIX[] = "Design Note/";

// Kinds whose design the preview draws.
constexpr DesignElementKind kPreviewKinds[] = {
    DESIGN_KIND_FORM,      DESIGN_KIND_SUBFORM,   DESIGN_KIND_NAVIGATOR,  DESIGN_KIND_SHARED_FIELD,
    DESIGN_KIND_DATABASE_ICON, DESIGN_KIND_HELP_ABOUT, DESIGN_KIND_HELP_USING, DESIGN_KIND_DOCUMENT,
    DESIGN_KIND_PAGE,      DESIGN_KIND_IMAGE_RESOURCE};

// The context is the name vector passed by BuildChildren. The name is copied by its length, so it
// need not be terminated or outlive the call.
STATUS CollectItemName(uint16_t, const char* name, uint16_t nameLength, const void*, uint32_t, void* context) {
  static_cast<std::vector<std::string>*>(context)->emplace_back(name, nameLength);
  return 0;
}

bool IsAsciiName(const std::string& name) { return IsPrintableAscii(name.data(), static_cast<uint32_t>(name.size())); }

// The names once each without regard to case, in the order of their first instance. The
// ordered sets keep notes with thousands of items fast; names of printable ASCII only are
// told apart by their lower case, which is how the collation tells them apart.
template <typename Seen, typename Key>
std::vector<std::string> FirstOfEach(std::vector<std::string> names, Key key) {
  Seen seen;
  std::vector<std::string> unique;
  // The set receives its own copy of the key before the name is moved out, so the move cannot
  // disturb later lookups.
  for (std::string& name : names)
    if (seen.insert(key(name)).second) unique.push_back(std::move(name));
  return unique;
}

// The set treats two names as the same when neither sorts before the other, so spellings that
// differ only in case collapse into one.
struct NameLess {
  bool operator()(const std::string& a, const std::string& b) const {
    return CompareText(a.data(), static_cast<uint32_t>(a.size()), b.data(), static_cast<uint32_t>(b.size()),
                       COMPARE_TEXT_NOCASE) < 0;
  }
};

// A single name outside printable ASCII switches the whole list to the collation, since one set
// needs one rule for all its names. Otherwise "Body", "$Title", "BODY" gives the keys "body",
// "$title", "body" and returns "Body" and "$Title" in their first spelling.
std::vector<std::string> UniqueNames(std::vector<std::string> names) {
  if (!std::all_of(names.begin(), names.end(), IsAsciiName))
    return FirstOfEach<std::set<std::string, NameLess>>(std::move(names), [](const std::string& name) { return name; });
  return FirstOfEach<std::set<std::string>>(std::move(names), [](const std::string& name) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), AsciiLower);
    return lower;
  });
}

bool IsAttachmentName(const std::string& name) {
  // The size of the array less one leaves out the terminating null.
  return SameText(name.data(), static_cast<uint32_t>(name.size()), ATTACH_ITEM_NAME, sizeof ATTACH_ITEM_NAME - 1,
                  COMPARE_TEXT_NOCASE);
}

CKRVString KindLabel(DesignElementKind kind) {
  CKRVString label;
  // Label messages are numbered in the order of the kinds, so a new kind needs its message at the
  // same offset.
  LoadMessageString(MSG_DESIGN_KIND_LABEL_FIRST + static_cast<KRVSTATUS>(kind), &label);
  return label;
}

}  // namespace

CDIFFNoteNodeData::~CDIFFNoteNodeData() { ReleaseNote(); }

// The caller keeps ownership of the note. It is stored as given but not yet as open; OpenNote
// adopts it when the children are built.
std::unique_ptr<CDIFFNoteNodeData> CDIFFNoteNodeData::ForOpenNote(DBHANDLE db, NOTEHANDLE note) {
  auto node = std::make_unique<CDIFFNoteNodeData>();
  node->m_db = db;
  node->m_givenNote = note;
  GetDesignElementKind(note, &node->m_designKind);
  GetDesignElementTitle(note, &node->m_key);
  NoteHeaderGet(note, NOTE_FIELD_ID, &node->m_noteId);
  return node;
}

// Opens many notes with one call per database. A note that fails here simply stays closed, and
// OpenNote tries it again later and reports its status.
void CDIFFNoteNodeData::OpenAhead(const std::vector<CDIFFNodeData*>& nodes) {
  std::vector<CDIFFNoteNodeData*> closed;
  for (CDIFFNodeData* node : nodes)
    if (auto* note = dynamic_cast<CDIFFNoteNodeData*>(node); note && !note->m_openNote && !note->m_givenNote)
      closed.push_back(note);
  while (!closed.empty()) {
    const DBHANDLE db = closed.front()->m_db;
    // The partition keeps the order and puts the group first, so ids[k] belongs to closed[k]. With
    // databases A, B, A the first round opens both A notes and the second the B note. The front
    // node matches its own database, so each round removes at least one node and the loop ends.
    const auto others = std::stable_partition(closed.begin(), closed.end(),
                                              [db](const CDIFFNoteNodeData* note) { return note->m_db == db; });
    std::vector<NOTEID> ids;
    for (auto note = closed.begin(); note != others; ++note) ids.push_back((*note)->m_noteId);
    std::vector<NOTEHANDLE> handles(ids.size());
    std::vector<STATUS> statuses(ids.size());
    if (NoteOpenByIds(db, ids.data(), static_cast<uint32_t>(ids.size()), 0, handles.data(), statuses.data()) == 0)
      for (size_t k = 0; k < ids.size(); ++k)
        if (statuses[k] == 0) closed[k]->m_openNote = closed[k]->m_note = handles[k];  // closed by ReleaseNote
    closed.erase(closed.begin(), others);
  }
}

bool CDIFFNoteNodeData::HasPreview() const {
  for (DesignElementKind kind : kPreviewKinds)
    if (kind == m_designKind) return true;
  return false;
}

void CDIFFNoteNodeData::ReleaseNote() {
  // A given note belongs to the caller and is not closed. Because m_givenNote is kept, a later
  // OpenNote can adopt it again, and a second release does nothing. Children still holding the
  // handle must be gone before this runs.
  if (m_openNote && m_openNote != m_givenNote) NoteClose(m_openNote);
  m_openNote = NULLHANDLE;
  m_note = NULLHANDLE;
}

void CDIFFNoteNodeData::SetNoteHandle(NOTEHANDLE note) {
  // Ownership follows the handle being replaced. If that was the given note, the new one counts as
  // given and ReleaseNote leaves it open; if it was opened here, ReleaseNote will close the new
  // one. With neither set the two are equal as well, so the new note counts as given. The old
  // handle is not closed here.
  if (m_openNote == m_givenNote) m_givenNote = note;
  m_openNote = note;
  m_note = note;
}

KRVSTATUS CDIFFNoteNodeData::OpenNote() {
  if (m_openNote) return 0;
  if (m_givenNote) {
    m_openNote = m_givenNote;
  } else if (const STATUS status = NoteOpenById(m_db, m_noteId, 0, &m_openNote)) {
    // Clearing the handle lets the next call try again and keeps ReleaseNote from closing a note
    // that did not open.
    m_openNote = NULLHANDLE;
    return status;
  }
  m_note = m_openNote;  // the children take it from here
  return 0;
}

void CDIFFNoteNodeData::BuildChildren(NodeDataList& children, int32_t) {
  // A failure becomes an error child, so the tree can show the reason. After success the note
  // stays open, because the children work on its handle until ReleaseNote.
  if (const KRVSTATUS status = OpenNote()) {
    children.push_back(std::make_unique<CDIFFErrorNodeData>(status, this));
    return;
  }
  std::vector<std::string> names;
  if (const STATUS status = ItemScan(m_openNote, CollectItemName, &names)) {
    children.push_back(std::make_unique<CDIFFErrorNodeData>(status, this));
    ReleaseNote();
    return;
  }
  children.push_back(std::make_unique<CDIFFNoteInfoNodeData>(this, m_noteId, m_openNote, m_db));
  for (const std::string& name : UniqueNames(std::move(names))) {
    if (IsAttachmentName(name)) {
      ItemInstance instance;
      // The name appears once in the unique list, but each attachment gets its own node. The first
      // read passes null and later ones the previous block, until a read fails: three attachments
      // take four reads.
      for (bool first = true; ReadItemInstance(m_openNote, CKRVString(name.c_str()), first ? nullptr : &instance.block,
                                               instance) == 0;
           first = false)
        children.push_back(std::make_unique<CDIFFAttachmentItemNodeData>(m_openNote, name.c_str(), this, instance.block));
      continue;
    }
    std::unique_ptr<CDIFFNodeData> item;
    CreateItemNodeData(m_openNote, name.c_str(), &item);
    // The factory receives only the note and the name, so the parent and the database are filled
    // in here.
    item->m_parent = this;
    item->SetDbHandle(m_db);
    children.push_back(std::move(item));
  }
  // Both sides need the same order because the comparison matches keys in sequence. In stored
  // order, equal items could look displaced.
  SortNodeDataList(children);
}

void CDIFFNoteNodeData::GetTypePath(CKRVString& path) const {
  path.AssignConcat(NOTE_TYPE_PATH_PREFIX, KindLabel(m_designKind));
}

void CDIFFNoteNodeData::GetCaption(CKRVString& caption) const {
  // Uses the whole key, not just the display part. With the label "Form" and the key "Main" the
  // caption is "Form: Main".
  const std::string text = std::string(KindLabel(m_designKind).GetText()) + ": " + m_key.GetText();
  caption.Assign(text.data(), text.size());
}

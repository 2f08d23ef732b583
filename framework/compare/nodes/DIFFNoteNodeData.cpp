// Note node data: opening the note, its children, and what the trees show of it.
#include "compare/nodes/DIFFNoteNodeData.h"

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

// Item names in the order of their first instance, each once without regard to case; the
// ordered set keeps notes with thousands of items fast.
struct NameLess {
  bool operator()(const std::string& a, const std::string& b) const {
    return CompareText(a.data(), static_cast<uint32_t>(a.size()), b.data(), static_cast<uint32_t>(b.size()),
                       COMPARE_TEXT_NOCASE) < 0;
  }
};
struct ItemNames {
  std::vector<std::string> inOrder;
  std::set<std::string, NameLess> seen;
};

STATUS CollectItemName(uint16_t, const char* name, uint16_t nameLength, const void*, uint32_t, void* context) {
  auto* names = static_cast<ItemNames*>(context);
  std::string text(name, nameLength);
  if (names->seen.insert(text).second) names->inOrder.push_back(std::move(text));
  return 0;
}

bool IsAttachmentName(const std::string& name) {
  return CompareText(name.data(), static_cast<uint32_t>(name.size()), ATTACH_ITEM_NAME, sizeof ATTACH_ITEM_NAME - 1,
                     COMPARE_TEXT_NOCASE) == 0;
}

CKRVString KindLabel(DesignElementKind kind) {
  CKRVString label;
  LoadMessageString(MSG_DESIGN_KIND_LABEL_FIRST + static_cast<KRVSTATUS>(kind), &label);
  return label;
}

}  // namespace

CDIFFNoteNodeData::~CDIFFNoteNodeData() { ReleaseNote(); }

std::unique_ptr<CDIFFNoteNodeData> CDIFFNoteNodeData::ForOpenNote(DBHANDLE db, NOTEHANDLE note) {
  auto node = std::make_unique<CDIFFNoteNodeData>();
  node->m_db = db;
  node->m_givenNote = note;
  GetDesignElementKind(note, &node->m_designKind);
  GetDesignElementTitle(note, &node->m_key);
  NoteHeaderGet(note, NOTE_FIELD_ID, &node->m_noteId);
  return node;
}

bool CDIFFNoteNodeData::HasPreview() const {
  for (DesignElementKind kind : kPreviewKinds)
    if (kind == m_designKind) return true;
  return false;
}

void CDIFFNoteNodeData::ReleaseNote() {
  if (m_openNote && m_openNote != m_givenNote) NoteClose(m_openNote);
  m_openNote = NULLHANDLE;
  m_note = NULLHANDLE;
}

void CDIFFNoteNodeData::SetNoteHandle(NOTEHANDLE note) {
  if (m_openNote == m_givenNote) m_givenNote = note;
  m_openNote = note;
  m_note = note;
}

KRVSTATUS CDIFFNoteNodeData::OpenNote() {
  if (m_openNote) return 0;
  if (m_givenNote) {
    m_openNote = m_givenNote;
  } else if (const STATUS status = NoteOpenById(m_db, m_noteId, 0, &m_openNote)) {
    m_openNote = NULLHANDLE;
    return status;
  }
  m_note = m_openNote;  // the children take it from here
  return 0;
}

void CDIFFNoteNodeData::BuildChildren(NodeDataList& children, int32_t) {
  if (const KRVSTATUS status = OpenNote()) {
    children.push_back(std::make_unique<CDIFFErrorNodeData>(status, this));
    return;
  }
  ItemNames names;
  if (const STATUS status = ItemScan(m_openNote, CollectItemName, &names)) {
    children.push_back(std::make_unique<CDIFFErrorNodeData>(status, this));
    ReleaseNote();
    return;
  }
  children.push_back(std::make_unique<CDIFFNoteInfoNodeData>(this, m_noteId, m_openNote, m_db));
  for (const std::string& name : names.inOrder) {
    if (IsAttachmentName(name)) {
      ItemInstance instance;
      for (bool first = true; ReadItemInstance(m_openNote, CKRVString(name.c_str()), first ? nullptr : &instance.block,
                                               instance) == 0;
           first = false)
        children.push_back(std::make_unique<CDIFFAttachmentItemNodeData>(m_openNote, name.c_str(), this, instance.block));
      continue;
    }
    std::unique_ptr<CDIFFNodeData> item;
    CreateItemNodeData(m_openNote, name.c_str(), &item);
    item->m_parent = this;
    item->SetDbHandle(m_db);
    children.push_back(std::move(item));
  }
  SortNodeDataList(children);
}

void CDIFFNoteNodeData::GetTypePath(CKRVString& path) const {
  path.AssignConcat(NOTE_TYPE_PATH_PREFIX, KindLabel(m_designKind));
}

void CDIFFNoteNodeData::GetCaption(CKRVString& caption) const {
  const std::string text = std::string(KindLabel(m_designKind).GetText()) + ": " + m_key.GetText();
  caption.Assign(text.data(), text.size());
}

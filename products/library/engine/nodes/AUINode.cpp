// The database and design-element side of a pane node: queries, the element's note and its
// changes.
#include "engine/nodes/AUINode.h"

#include <cstring>

#include "core/items/ItemText.h"
#include "core/messages/FrameworkMessageIds.h"
#include "engine/copy/HOLBDatabase.h"
#include "engine/history/HolbHistory.h"
#include "rivov/rivov.h"

namespace {

// The kinds of which a database has at most one element.
constexpr DesignElementKind SINGLETON_KINDS[] = {DESIGN_KIND_HELP_ABOUT, DESIGN_KIND_HELP_USING,
                                                 DESIGN_KIND_DATABASE_SCRIPT, DESIGN_KIND_SHARED_ACTIONS};

// Translates pane text flags into entry label flags; other bits are dropped.
uint32_t EntryLabelFlags(uint32_t textFlags) {
  uint32_t flags = 0;
  if (textFlags & AUI_TEXT_WITH_KIND) flags |= ENTRY_LABEL_WITH_KIND;
  if (textFlags & AUI_TEXT_TITLE_ONLY) flags |= ENTRY_LABEL_FIRST_NAME;
  return flags;
}

}  // namespace

AUINode::AUINode(CHOLBDatabase* database, uint32_t itemKind, CKRVNoteSetNode* element)
    : m_database(database), m_itemKind(itemKind), m_element(element) {}

bool AUINode::FindInDatabase(CHOLBDatabase& database, NOTEID* id, CKRVNoteSetNode** found) const {
  // Only elements are looked up; other node kinds, or a database without a collection, answer
  // false. The id is written only on a match.
  CKRVNoteSet* collection = IsElement() ? database.GetCollection() : nullptr;
  if (!collection) return false;
  CKRVString title;
  GetText(&title, AUI_TEXT_TITLE_ONLY);
  if (collection->FindByName(title, GetKind(), nullptr, found) != NOERROR) return false;
  *id = (*found)->entry->NoteId;
  return true;
}

bool AUINode::IsSingletonKind() const {
  if (!IsElement()) return false;
  for (DesignElementKind kind : SINGLETON_KINDS)
    if (m_element->entry->Kind == kind) return true;
  return false;
}

void AUINode::CountInto(AUINodeCounts* counts, bool all) const {
  // A database counts only when asked for, and a header adds nothing. Group objects and actions
  // override this to add to their own counters.
  if (IsElement() || (all && IsDatabase())) ++counts->elements;
}

KRVSTATUS AUINode::OpenNote(NOTEHANDLE* note) {
  // Tests the element pointer and not IsElement, so action nodes can open their element's note
  // too.
  if (!m_element) return MSG_ENTRY_NOT_FOUND;
  auto opened = std::make_unique<CKRVEntryNote>(m_database->GetHandle(), m_element->entry.get());
  if (KRVSTATUS status = opened->GetStatus()) return status;
  *note = opened->GetNote();
  // The handle stays usable until the matching CloseNote, because the opened note is kept here. A
  // failed open adds nothing, so calling CloseNote after it would close an outer user's note.
  m_opened.push_back(std::move(opened));
  return NOERROR;
}

void AUINode::CloseNote() {
  // Takes off the latest note, so nested pairs must close in reverse order of opening.
  if (!m_opened.empty()) m_opened.pop_back();
}

// An action answers with its element's kind, which InSharedActions depends on.
DesignElementKind AUINode::GetKind() const { return m_element ? m_element->entry->Kind : DESIGN_KIND_NONE; }

KRVSTATUS AUINode::GetNoteIdAndUnid(NOTEID* id, uint8_t unid[16]) const {
  if (!m_element) return MSG_ENTRY_NOT_FOUND;
  *id = m_element->entry->NoteId;
  std::memcpy(unid, m_element->entry->UniversalId, sizeof m_element->entry->UniversalId);
  return NOERROR;
}

void AUINode::GetText(CKRVString* text, uint32_t flags) const {
  if (IsElement()) {
    GetEntryKindLabel(*m_element, EntryLabelFlags(flags), text);
    return;
  }
  *text = CKRVString();
  // Kinds that are neither element nor database get an empty text. A database reads as its title
  // with the server in brackets, such as "Title (Server)", and as "Title ()" when the server name
  // is empty.
  if (!IsDatabase()) return;
  *text = m_database->GetTitle();
  text->Append(CKRVString(" ("));
  text->Append(m_database->GetServer());
  text->Append(CKRVString(")"));
}

void AUINode::GetInheritedFrom(CKRVString* text) const {
  *text = IsElement() ? m_element->entry->InheritFrom : IsDatabase() ? m_database->GetInheritsFrom() : CKRVString();
}

void AUINode::GetTemplateName(CKRVString* text) const {
  *text = IsDatabase() ? m_database->GetTemplateName() : CKRVString();
}

void AUINode::GetComment(CKRVString* text) const { *text = IsElement() ? m_element->entry->Comment : CKRVString(); }

uint32_t AUINode::GetEntryFlags() const { return IsElement() ? m_element->entry->SelectionBits : 0; }

void AUINode::SetEntryFlags(uint32_t value, uint32_t mask) {
  if (!IsElement()) return;
  uint32_t& flags = m_element->entry->SelectionBits;
  // Only bits in the mask change: flags 0x5 with value 0x2 and mask 0x3 become 0x6.
  flags = (value & mask) | (flags & ~mask);
}

bool AUINode::IsInherited() const {
  if (IsElement()) return m_element->entry->InheritsDesign;
  // A database has no flag of its own for this; a non-empty template name to inherit from decides.
  return IsDatabase() && !m_database->GetInheritsFrom().IsEmpty();
}

bool AUINode::IsRefreshProhibited() const { return IsElement() && m_element->entry->RefreshProtected; }

KRVSTATUS AUINode::SetTitle(const CKRVString& text) {
  if (IsDatabase()) {
    m_database->SetInfoField(INFOFIELD_TITLE, text);
    return NOERROR;
  }
  if (!IsElement()) return MSG_ENTRY_NOT_FOUND;
  NOTEHANDLE note = NULLHANDLE;
  if (KRVSTATUS status = OpenNote(&note)) return status;
  KRVSTATUS status = WriteTextItem(note, FIELD_TITLE, text);
  if (status == NOERROR) status = NoteSave(note, 0);
  // Runs whether or not the write and save succeeded, to balance OpenNote. The entry is reloaded
  // only after a successful save, so a failure leaves the collection as it was.
  CloseNote();
  if (status == NOERROR) status = m_database->GetCollection()->ReloadEntry(m_element);
  return status;
}

KRVSTATUS AUINode::Reload() {
  if (!IsElement()) return NOERROR;
  // Asks for no details; the call only finds out whether the note still exists before the entry is
  // read again.
  if (KRVSTATUS status = NoteInfoById(m_database->GetHandle(), m_element->entry->NoteId, nullptr, nullptr, nullptr))
    return status;
  return m_database->GetCollection()->ReloadEntry(m_element);
}

KRVSTATUS AUINode::Delete() {
  if (!IsElement()) return MSG_ENTRY_NOT_FOUND;
  if (KRVSTATUS status = NoteDelete(m_database->GetHandle(), m_element->entry->NoteId, 0)) return status;
  // The entry is marked and not removed, so pointers to it held by nodes stay valid. Code that
  // walks the collection has to test this bit, as FindMember does.
  m_element->entry->SelectionBits |= HOLB_ENTRY_DELETED;
  return NOERROR;
}

KRVSTATUS AUINode::SetInheritedFrom(const CKRVString& name) {
  if (IsElement()) return m_database->GetCollection()->SetElementClass(m_element, name);
  // For a database the name goes into the design class field, while SetTemplateName writes the
  // class field. Headers fall through and report success with nothing changed.
  if (IsDatabase()) m_database->SetInfoField(INFOFIELD_DESIGN_CLASS, name);
  return NOERROR;
}

KRVSTATUS AUINode::SetTemplateName(const CKRVString& name) {
  if (IsDatabase()) m_database->SetInfoField(INFOFIELD_CLASS, name);
  return NOERROR;
}

KRVSTATUS AUINode::GetReferrers(std::vector<NOTEID>* ids) {
  // Cleared before the check, so a node that is no element leaves an empty list and no stale ids.
  ids->clear();
  if (!IsElement()) return MSG_ENTRY_NOT_FOUND;
  return m_database->CollectReferencingIds(*m_element, ids);
}

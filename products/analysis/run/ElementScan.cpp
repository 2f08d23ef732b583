// The element scan: each design note the search finds is taken or left by the selection
// before it is opened, then analysed again unless its sequence number shows no change; each
// profile document likewise.
#include <cstring>

#include "core/hostui/NoteErrorReports.h"
#include "core/hostui/Reporting.h"
#include "core/items/IdentifierText.h"
#include "core/items/ItemText.h"
#include "core/messages/MessageText.h"
#include "core/platformcalls/EntryPoints.h"
#include "core/string/LmbcsText.h"
#include "design/walks/DesignWalk.h"
#include "design/walks/ProfileEnum.h"
#include "helpers/DamagedNote.h"
#include "items/FormatMessageText.h"
#include "model/AnalysisRunContext.h"
#include "model/ElementFactory.h"
#include "model/QORDDatabase.h"
#include "model/QORDNodeClasses.h"
#include "model/QordMessageIds.h"
#include "rivov/item.h"
#include "rivov/note.h"
#include "rivov/status.h"

namespace {

// Offsets of the parts of a search match: note id, universal id, class, the sequence
// number when the flags hold DESIGN_ENTRY_SEQUENCE, summary.
constexpr size_t kUnidOffset = sizeof(NOTEID);
constexpr size_t kClassOffset = kUnidOffset + sizeof(UNID);
constexpr size_t kSequenceOffset = kClassOffset + sizeof(uint16_t);
// $Flags and $FlagsExt are classified by their first bytes.
constexpr uint16_t kFlagsBuffer = 32;

// Note classes whose design kind the class alone gives.
struct ClassKind {
  uint16_t noteClass;
  DesignElementKind kind;
};
const ClassKind kClassKinds[] = {
    {NOTE_CLASS_FIELD, DESIGN_KIND_SHARED_FIELD},      {NOTE_CLASS_INFO, DESIGN_KIND_HELP_ABOUT},
    {NOTE_CLASS_HELP, DESIGN_KIND_HELP_USING},         {NOTE_CLASS_ICON, DESIGN_KIND_DATABASE_ICON},
    {NOTE_CLASS_REPLFORMULA, DESIGN_KIND_REPLICATION_FORMULA}, {NOTE_CLASS_DOCUMENT, DESIGN_KIND_DOCUMENT},
};

// The design kind of a match from its class and summary; false when it cannot be had.
bool MatchKind(uint16_t noteClass, const void* summary, DesignElementKind* kind) {
  for (const ClassKind& entry : kClassKinds) {
    if (noteClass & entry.noteClass) {
      *kind = entry.kind;
      return true;
    }
  }
  char flags[kFlagsBuffer] = {}, flagsExt[kFlagsBuffer] = {};
  GetDesignFlagsFromSummary(summary, flags, flagsExt, sizeof flags);
  return ClassifyDesignFlags(noteClass, flags, static_cast<uint32_t>(std::strlen(flags)), flagsExt,
                             static_cast<uint32_t>(std::strlen(flagsExt)), kind) == 0;
}

uint16_t MatchClass(const void* match) {
  uint16_t noteClass = 0;
  std::memcpy(&noteClass, static_cast<const uint8_t*>(match) + kClassOffset, sizeof noteClass);
  return noteClass;
}

const void* MatchSummary(uint32_t flags, const void* match) {
  const size_t sequence = (flags & DESIGN_ENTRY_SEQUENCE) ? sizeof(uint32_t) : 0;
  return static_cast<const uint8_t*>(match) + kSequenceOffset + sequence;
}

UNID MatchUnid(const void* match) {
  UNID unid;
  std::memcpy(&unid, static_cast<const uint8_t*>(match) + kUnidOffset, sizeof unid);
  return unid;
}

// The sequence number of a source note, a failure reported.
KRVSTATUS ReadSequence(DBHANDLE db, NOTEID noteId, uint32_t* sequence) {
  ORIGINATORID oid{};
  if (KRVSTATUS status = NoteInfoById(db, noteId, &oid, nullptr, nullptr)) {
    ReportNoteOpenError(status, db);
    return status | STATUS_REPORTED_BIT;
  }
  *sequence = oid.Sequence;
  return 0;
}

KRVSTATUS VisitProfileCallback(DBHANDLE, const CKRVString& form, const CKRVString& user, NOTEID noteId,
                               void* context) {
  return static_cast<AnalysisRunContext*>(context)->VisitProfileDocument(form, user, noteId);
}

// The sequence number a node was last analysed at, for the kinds that keep one.
bool LastSequence(const CQORDNode* node, uint32_t* sequence) {
  if (const auto* object = dynamic_cast<const CQORDObject*>(node)) {
    *sequence = static_cast<uint32_t>(object->GetSequence());
    return true;
  }
  if (const auto* profile = dynamic_cast<const CQORDProfileDocument*>(node)) {
    *sequence = static_cast<uint32_t>(profile->GetSequence());
    return true;
  }
  return false;
}

}  // namespace

KRVSTATUS AnalysisRunContext::VisitDesignNote(uint32_t flags, const void* match) {
  if (KRVSTATUS status = CheckUserBreak()) return status;
  SendHostUI(HUI_PROGRESS_STEP, progress, 0);
  if ((flags & DESIGN_SEARCH_ENTRY_FLAGS) != DESIGN_SEARCH_ENTRY_FLAGS) return 0;
  if (flags & DESIGN_ENTRY_DAMAGED) {
    NOTEID damaged = 0;
    std::memcpy(&damaged, match, sizeof damaged);
    ReportDamagedNote(sourceDb, damaged);
    ++passedOver;
    return 0;
  }
  DesignElementKind kind = DESIGN_KIND_NONE;
  const bool known = MatchKind(MatchClass(match), MatchSummary(flags, match), &kind);
  if (!IsPreselected(MatchUnid(match), known, kind)) return 0;
  NOTEID noteId = 0;
  std::memcpy(&noteId, match, sizeof noteId);
  if (known && SkipUnchangedMatch(flags, noteId, match, kind)) return 0;
  NOTEHANDLE note = NULLHANDLE;
  if (KRVSTATUS status = NoteOpenById(sourceDb, noteId, 0, &note)) {
    ReportNoteOpenError(status, sourceDb);
    return status | STATUS_REPORTED_BIT;
  }
  const KRVSTATUS status = AnalyzeElement(noteId, note);
  NoteClose(note);
  return status;
}

// 413 with 0x8000 when the user asked to stop, its text logged.
KRVSTATUS AnalysisRunContext::CheckUserBreak() {
  if (!breakRoutine || !breakRoutine()) return 0;
  ReportStatus(HUI_LEVEL_ERROR, STATUS_STOPPED);
  return STATUS_STOPPED | STATUS_REPORTED_BIT;
}

// Taken by its universal id, or by the selection flag of its kind (when the match gave one).
bool AnalysisRunContext::IsPreselected(const UNID& unid, bool known, DesignElementKind kind) const {
  if (!selection) return false;
  if (selection->selectedIds.Contains(unid)) return true;
  return known && kind >= 0 && kind < DESIGN_TYPE_FLAG_COUNT && selection->typeFlags[kind] == 1;
}

// An element of the earlier analysis whose sequence number (the match's, else the note's)
// shows no change is recognised without opening its note: it and its parts count as seen.
bool AnalysisRunContext::SkipUnchangedMatch(uint32_t flags, NOTEID noteId, const void* match, DesignElementKind kind) {
  const int32_t typeCode = TypeCodeOfDesignKind(kind);
  const CQORDNode* group = typeCode ? FindGroup(typeCode) : nullptr;
  if (!group) return false;
  const UNID unid = MatchUnid(match);
  CQORDNode* node = FindElement(group, unid);
  if (!node) return false;
  ORIGINATORID oid{};
  if (flags & DESIGN_ENTRY_SEQUENCE)
    std::memcpy(&oid.Sequence, static_cast<const uint8_t*>(match) + kSequenceOffset, sizeof oid.Sequence);
  else if (NoteInfoById(sourceDb, noteId, &oid, nullptr, nullptr) != NOERROR)
    return false;
  if (!IsUnchanged(node, oid.Sequence, typeCode)) return false;
  m_scannedIds.push_back(UnidSet::KeyOf(unid));
  node->MarkSeen();
  return true;
}

// The open note's node below its kind's heading, made or found, analysed unless unchanged.
KRVSTATUS AnalysisRunContext::AnalyzeElement(NOTEID noteId, NOTEHANDLE note) {
  DesignElementKind kind = DESIGN_KIND_NONE;
  GetDesignElementKind(note, &kind);
  const int32_t typeCode = TypeCodeOfDesignKind(kind);
  CKRVString fileName;
  ReadTextItem(note, "$TITLE", fileName);
  if (typeCode == 0 || IsUnwatchedFileResource(kind, fileName)) return 0;
  CKRVString title, name;
  GetDesignElementTitle(note, &title);
  SendHostUI(HUI_PROGRESS_TEXT2, progress, reinterpret_cast<HUIVALUE>(title.GetText()));
  const CKRVString* heading = nullptr;
  LoadGroupHeading(typeCode, &heading);
  CQORDNode* group = nullptr;
  if (KRVSTATUS status = root->GetGroupNode(*heading, &group)) return status;
  ORIGINATORID oid{};
  NoteHeaderGet(note, NOTE_FIELD_OID, &oid);
  UNID unid;
  std::memcpy(&unid, &oid, sizeof unid);
  m_scannedIds.push_back(UnidSet::KeyOf(unid));
  if (CQORDNode* node = FindElement(group, unid)) return UpdateElement(node, noteId, note, typeCode);
  FormatUnid(name, unid);
  std::unique_ptr<CQORDNode> made;
  CreateNode(typeCode, &made);
  if (!made) return MSG_OUT_OF_MEMORY;
  auto* object = static_cast<CQORDObject*>(group->AddChild(std::move(made)));
  object->SetKey(name);
  IndexElement(group, object);
  object->SetElementUnid(name);
  object->SetTitle(title);
  object->SetSeen();
  return elementWriter(object, note);
}

// An element of the earlier analysis: analysed again when it changed, or is an agent, or
// the run is a full one; else it and its parts count as seen.
KRVSTATUS AnalysisRunContext::UpdateElement(CQORDNode* node, NOTEID noteId, NOTEHANDLE note, int32_t typeCode) {
  node->SetSeen();
  uint32_t sequence = 0;
  if (KRVSTATUS status = ReadSequence(sourceDb, noteId, &sequence)) return status;
  auto* object = dynamic_cast<CQORDObject*>(node);
  if (!object || IsUnchanged(node, sequence, typeCode)) {
    node->MarkSeen();
    return 0;
  }
  return elementWriter(object, note);
}

bool AnalysisRunContext::IsUnchanged(CQORDNode* node, uint32_t sequence, int32_t typeCode) const {
  uint32_t last = 0;
  return !(options & QORD_OPTION_FULL_ANALYSIS) && typeCode != QORD_TYPE_AGENT && LastSequence(node, &last) &&
         last == sequence;
}

AnalysisRunContext::ElementKey AnalysisRunContext::KeyOf(const CQORDNode* group, const UNID& unid) {
  ElementKey key{group, {}};
  static_assert(sizeof key.id == sizeof unid);
  std::memcpy(key.id, &unid, sizeof unid);
  return key;
}

void AnalysisRunContext::IndexElement(const CQORDNode* group, CQORDNode* node) {
  UNID unid;
  const CKRVString& key = node->GetKey();
  if (!node->IsDesignElement() || !ParseUnidDigits({key.GetText(), key.GetLength()}, &unid)) return;
  m_elements.emplace(KeyOf(group, unid), node);
}

CQORDNode* AnalysisRunContext::FindElement(const CQORDNode* group, const UNID& unid) const {
  const auto found = m_elements.find(KeyOf(group, unid));
  return found == m_elements.end() ? nullptr : found->second;
}

// Groups are only added while the run lasts, so one found stays the type's group.
CQORDNode* AnalysisRunContext::FindGroup(int32_t typeCode) {
  if (const auto found = m_groups.find(typeCode); found != m_groups.end()) return found->second;
  const CKRVString* heading = nullptr;
  CQORDNode* group = nullptr;
  if (LoadGroupHeading(typeCode, &heading) != 0 || root->FindChildByName(*heading, &group) != 0) return nullptr;
  m_groups.emplace(typeCode, group);
  return group;
}

// The heading text of a type's group, loaded once per run; the status of loading it.
KRVSTATUS AnalysisRunContext::LoadGroupHeading(int32_t typeCode, const CKRVString** heading) {
  auto found = m_headings.find(typeCode);
  if (found == m_headings.end()) {
    CKRVString text;
    const KRVSTATUS status = LoadMessageString(GroupMessageOfType(typeCode), &text);
    found = m_headings.emplace(typeCode, std::make_pair(status, text)).first;
  }
  *heading = &found->second.second;
  return found->second.first;
}

void AnalysisRunContext::ScanProfileDocuments() {
  if (!selection || selection->typeFlags[DESIGN_KIND_PROFILE_DOCUMENT] != 1) return;
  // Looked up per run: older platforms lack the enumeration.
  const auto enumerate = reinterpret_cast<decltype(&NSFProfileEnum)>(LookupRivovEntryPoint("NSFProfileEnum"));
  if (!enumerate) return;
  ProfileEnumContext context{VisitProfileCallback, this};
  enumerate(sourceDb, nullptr, 0, ProfileEnumAdapter, &context, 0);
}

KRVSTATUS AnalysisRunContext::VisitProfileDocument(const CKRVString& form, const CKRVString& user, NOTEID noteId) {
  CKRVString heading, name;
  LoadMessageString(MSG_QORD_PROFILE_DOCUMENTS, &heading);
  CQORDNode* group = nullptr;
  if (KRVSTATUS status = root->GetGroupNode(heading, &group)) return status;
  FormatMessageText(MSG_QORD_PROFILE_NAME, &name, form.GetText(), user.GetText());
  CQORDNode* node = nullptr;
  KRVSTATUS status = 0;
  if (group->FindChildByName(name, &node) != 0) {
    std::unique_ptr<CQORDNode> made;
    CreateNode(QORD_TYPE_PROFILE_DOCUMENT, &made);
    if (!made) return MSG_OUT_OF_MEMORY;
    node = group->AddChild(std::move(made));
    node->SetKey(name);
    node->SetSeen();
    status = static_cast<CQORDProfileDocument*>(node)->Analyze(form, user, noteId);
  } else if (auto* profile = dynamic_cast<CQORDProfileDocument*>(node)) {
    uint32_t sequence = 0;
    if ((status = ReadSequence(sourceDb, noteId, &sequence))) return status;
    if (!IsUnchanged(node, sequence, QORD_TYPE_PROFILE_DOCUMENT)) status = profile->Analyze(form, user, noteId);
    node->MarkSeen();
  }
  node->SetInScope();
  return status;
}

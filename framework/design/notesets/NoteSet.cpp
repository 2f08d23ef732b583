// Loading a note set from the index views, a search and the profile documents; finding,
// reloading and listing its entries.
#include "design/notesets/NoteSet.h"

#include <cstring>

#include "core/hostui/NoteErrorReports.h"
#include "core/items/ItemText.h"
#include "core/messages/FrameworkMessages.h"
#include "core/messages/MessageText.h"
#include "core/platformcalls/EntryPoints.h"
#include "core/servers/UserNames.h"
#include "core/string/LmbcsText.h"
#include "design/indexviews/IndexViews.h"
#include "design/itemvalues/ItemTextList.h"
#include "design/references/DesignReference.h"
#include "design/walks/DesignWalk.h"
#include "design/walks/ProfileEnum.h"
#include "rivov/collection.h"
#include "rivov/idtable.h"
#include "rivov/note.h"

namespace {

// Offsets of the note id and class in an entry holding note id, universal id and class.
constexpr size_t kEntryClassOffset = 4 + 16;
// The class can be read at kEntryClassOffset only when the note id and universal id both stand
// before it, so all three flags are tested together.
constexpr uint32_t kIdentityParts = ENTRY_NOTEID | ENTRY_UNID | ENTRY_NOTECLASS;
// A reference's name is looked up within its first characters, as titles are stored.
constexpr int32_t kReferenceNameChars = 130;
constexpr size_t kInheritFromBytes = 130;

// The platform's profile enumeration, looked up once: older platforms lack it.
typedef decltype(&NSFProfileEnum) ProfileEnumProc;
// Null when the platform has no such entry point; LoadProfiles then loads none and reports
// success.
ProfileEnumProc ProfileEnumEntry() {
  static const auto entry = reinterpret_cast<ProfileEnumProc>(LookupRivovEntryPoint("NSFProfileEnum"));
  return entry;
}

// Turns the untyped context back into the set; LoadProfiles passes `this` for it.
KRVSTATUS AddProfileEntryCallback(DBHANDLE database, const CKRVString& profileName, const CKRVString& userName,
                                  NOTEID noteId, void* set) {
  return static_cast<CKRVNoteSet*>(set)->AddProfileEntry(database, profileName, userName, noteId);
}

// The candidate names of a name: its aliases, and the first one once more with its
// parentheses taken off, or put on.
std::vector<CKRVString> CandidateNames(const char* name) {
  // "Main|M" gives "Main", "M" and "(Main)"; "(Main)|M" gives "(Main)", "M" and "Main". A hidden
  // element is thus found by its plain name and the reverse. A null or empty name gives no
  // candidates, which leaves MatchName to judge by kind and id.
  std::vector<CKRVString> candidates;
  if (!name || !*name) return candidates;
  CKRVItemTextList aliases;
  aliases.FromAliasText(name);
  aliases.GetEntries(candidates);
  if (candidates.empty()) return candidates;
  // A copy, not a reference: adding to the vector below may move its elements.
  const CKRVString first = candidates.front();
  if (first.GetText()[0] == '(' && first.GetLength() >= 2 && first.EndsWith(CKRVString(")"))) {
    candidates.emplace_back(first.GetText() + 1, first.GetLength() - 2);
  } else {
    CKRVString wrapped("(");
    wrapped.Append(first);
    wrapped.Append(CKRVString(")"));
    candidates.push_back(wrapped);
  }
  return candidates;
}

}  // namespace

// The first user opens the note and nested ones share the handle kept in the entry. A failed open
// leaves the count unchanged, so a later user tries again. The entry must outlive this object.
CKRVEntryNote::CKRVEntryNote(DBHANDLE database, CKRVDIEntry* entry) : m_entry(entry), m_status(0) {
  if (entry->OpenCount == 0) {
    m_status = NoteOpenById(database, entry->NoteId, 0, &entry->NoteHandle.handle);
    if (m_status) return;
    entry->NoteHandle.owns = true;
  }
  ++entry->OpenCount;
}

CKRVEntryNote::~CKRVEntryNote() {
  // After a failed open nothing was counted, so nothing is taken back. With two nested users the
  // first to end brings the count from 2 to 1 and returns; the second reaches 0 and closes.
  if (m_status || --m_entry->OpenCount > 0) return;
  // The local handle takes over the note and closes it at the end of this scope, while the entry's
  // own handle is emptied so that it is not closed twice.
  CINAPNoteHandle closing(m_entry->NoteHandle.handle, m_entry->NoteHandle.owns);
  m_entry->NoteHandle.handle = NULLHANDLE;
  m_entry->NoteHandle.owns = false;
}

KRVSTATUS CKRVNoteSet::Create(DBHANDLE database, uint16_t loadFlags, std::unique_ptr<CKRVNoteSet>* out,
                              const CKRVKeptSearch* kept) {
  std::unique_ptr<CKRVNoteSet> set(new CKRVNoteSet(database, loadFlags));
  // Any non-zero status, also one from a later step of the load, frees the new set and leaves *out
  // as it was.
  if (KRVSTATUS status = set->LoadFrom(kept)) return status;
  *out = std::move(set);
  return 0;
}

void CKRVNoteSet::Destroy(CKRVNoteSet* set) { delete set; }

KRVSTATUS CKRVNoteSet::Load() { return LoadFrom(nullptr); }

// Starts from nothing each time, so node pointers obtained before a reload are no longer valid.
// The search argument matters only when the set is loaded by search.
KRVSTATUS CKRVNoteSet::LoadFrom(const CKRVKeptSearch* search) {
  m_entries.clear();
  m_damaged.clear();
  m_idMap.nodes.clear();
  m_profileCount = m_documentCount = m_otherCount = 0;
  // The name must be known before the walk, since the callback compares creators with it for each
  // private note.
  if (m_loadFlags & NOTESET_OWN_PRIVATE) GetCurrentUserName(&m_userName);
  const KRVSTATUS design =
      (m_loadFlags & NOTESET_BY_SEARCH)
          ? SearchDesignRivov(m_database, AddEntryCallback, this,
                              WALK_DESIGN_SEARCH_FALLBACK | WALK_DESIGN_NO_CREATE |
                                  ((m_loadFlags & NOTESET_PASS_DAMAGED) ? WALK_DESIGN_PASS_DAMAGED : 0),
                              search)
          : WalkDesignRivov(m_database, AddEntryCallback, this, 0);
  // Without the design elements the load ends here, before the optional steps and before the id
  // map is built.
  if (design) return design;
  // A later step's failure does not stop the load; the last one is answered.
  KRVSTATUS kept = 0;
  // Success never overwrites a failure: if the data documents fail and the profiles load, the
  // documents' status is still answered.
  auto keep = [&kept](KRVSTATUS status) {
    if (status) kept = status;
  };
  if (m_loadFlags & NOTESET_DATA_DOCUMENTS) keep(LoadDataDocuments());
  if (m_loadFlags & NOTESET_PROFILES) keep(LoadProfiles());
  if (m_loadFlags & NOTESET_ORDER_LIBRARIES) keep(OrderScriptLibs());
  // Comes after all loading and ordering, so the map points at the nodes as they finally stand.
  RebuildIdMap();
  return kept;
}

KRVSTATUS CKRVNoteSet::LoadDataDocuments() {
  NOTEID view = 0;
  KRVSTATUS status = FindDataView(m_database, &view);
  if (status == 0)
    status = WalkViewEntries(m_database, view, nullptr, NAVIGATE_NEXT, DESIGN_VIEW_ENTRY_FLAGS, WALK_ALL_ENTRIES,
                             AddEntryCallback, this);
  // A status with the reported bit has already been shown and goes up unchanged. Any other is
  // reported here and marked, so that a caller testing the bit does not show it again.
  if (status == 0 || (status & STATUS_REPORTED_BIT)) return status;
  ReportViewError(status, m_database, "($KRVData)");
  return status | STATUS_REPORTED_BIT;
}

KRVSTATUS CKRVNoteSet::LoadProfiles() {
  const ProfileEnumProc enumerate = ProfileEnumEntry();
  if (!enumerate) return 0;
  // The context lives on the stack and is good only for the length of the enumeration call.
  ProfileEnumContext context{AddProfileEntryCallback, this};
  return enumerate(m_database, nullptr, 0, ProfileEnumAdapter, &context, 0);
}

void CKRVNoteSet::RebuildIdMap() {
  m_idMap.nodes.clear();
  // Entries mostly come in id order, so each goes in at the end without a search.
  for (CKRVNoteSetNode& node : m_entries)
    m_idMap.nodes.insert_or_assign(m_idMap.nodes.end(), node.entry->NoteId, &node);
}

KRVSTATUS CKRVNoteSet::AddEntryCallback(DBHANDLE database, uint32_t partFlags, const void* entry, void* set) {
  auto* noteSet = static_cast<CKRVNoteSet*>(set);
  // Only the id and class are kept, copied from bytes 0 and 20 of the entry. Answering 0 lets the
  // walk go on to the next note.
  if (partFlags & DESIGN_ENTRY_DAMAGED) {  // left out: its note cannot be read
    CKRVDamagedNote damaged{};
    std::memcpy(&damaged.noteId, entry, sizeof damaged.noteId);
    std::memcpy(&damaged.noteClass, static_cast<const uint8_t*>(entry) + kEntryClassOffset, sizeof damaged.noteClass);
    noteSet->m_damaged.push_back(damaged);
    return 0;
  }
  return noteSet->AddEntry(database, partFlags, entry);
}

// There are two answers: the result says whether to leave the note out, and *status whether the
// question could be settled. A failed open gives false with a status, so callers must look at
// both.
bool CKRVNoteSet::IsPrivateOfAnotherUser(uint32_t partFlags, const void* entry, KRVSTATUS* status) const {
  *status = 0;
  // Without the option, or without all the identity parts, nothing is filtered and the entry
  // counts as listable.
  if (!(m_loadFlags & NOTESET_OWN_PRIVATE) || (partFlags & kIdentityParts) != kIdentityParts) return false;
  NOTEID noteId = 0;
  uint16_t noteClass = 0;
  std::memcpy(&noteId, entry, sizeof noteId);
  std::memcpy(&noteClass, static_cast<const uint8_t*>(entry) + kEntryClassOffset, sizeof noteClass);
  // Shared notes are settled by their class alone; only private ones cost an open to read their
  // creator.
  if (!(noteClass & NOTE_CLASS_PRIVATE)) return false;
  CINAPNoteHandle note;
  if ((*status = NoteOpenById(m_database, noteId, 0, &note.handle))) return false;
  note.owns = true;
  CKRVString creator;
  ReadTextItem(note.handle, "$UpdatedBy", creator);
  return CompareText(creator, static_cast<uint32_t>(creator.GetLength()), m_userName,
                     static_cast<uint32_t>(m_userName.GetLength()), COMPARE_TEXT_NOCASE) != 0;
}

KRVSTATUS CKRVNoteSet::AddEntry(DBHANDLE database, uint32_t partFlags, const void* entry) {
  KRVSTATUS status = 0;
  // Another user's note leaves status 0, so this return skips it and the walk continues; a real
  // failure is handed back instead.
  if (IsPrivateOfAnotherUser(partFlags, entry, &status) || status) return status;
  auto made = std::make_unique<CKRVDIEntry>();
  status = made->LoadFromSummary(database, partFlags, entry);
  // Not an error for the walk: the entry is dropped before it is counted or appended.
  if (status == DIENTRY_NOT_LISTED) return 0;
  if (status) return status;
  if (made->Kind == DESIGN_KIND_DOCUMENT) ++m_documentCount;
  else ++m_otherCount;
  Append(std::move(made));
  return 0;
}

KRVSTATUS CKRVNoteSet::AddProfileEntry(DBHANDLE database, const CKRVString& profileName, const CKRVString& userName,
                                       NOTEID noteId) {
  CINAPNoteHandle note;
  if (KRVSTATUS status = NoteOpenById(database, noteId, 0, &note.handle)) return status;
  note.owns = true;
  auto made = std::make_unique<CKRVDIEntry>();
  // The enumeration supplies both names, so "$Name" is not used for them. The note is closed on
  // return; the entry keeps only what was read.
  const KRVSTATUS status = made->LoadFromNamedNote(note.handle, profileName, userName);
  if (status) return status;
  ++m_profileCount;
  Append(std::move(made));
  return 0;
}

// The id map and callers hold pointers to nodes, so m_entries must not move its elements when it
// grows.
CKRVNoteSetNode* CKRVNoteSet::Append(std::unique_ptr<CKRVDIEntry> entry) {
  m_entries.push_back(CKRVNoteSetNode{std::move(entry)});
  return &m_entries.back();
}

KRVSTATUS CKRVNoteSet::AddNote(NOTEHANDLE note, CKRVNoteSetNode** out) {
  DesignElementKind kind = DESIGN_KIND_NONE;
  // The kind is asked before loading because a profile document needs the other loader. The note
  // stays the caller's and is not closed here.
  GetDesignElementKind(note, &kind);
  const bool profile = kind == DESIGN_KIND_PROFILE_DOCUMENT;
  auto made = std::make_unique<CKRVDIEntry>();
  const KRVSTATUS status = profile ? made->LoadFromNamedNote(note, nullptr, nullptr) : made->LoadFromNote(note);
  if (status) return status;
  if (profile) ++m_profileCount;
  else if (made->Kind == DESIGN_KIND_DOCUMENT) ++m_documentCount;
  else ++m_otherCount;
  CKRVNoteSetNode* node = Append(std::move(made));
  // Entered at once, so FindById sees the new node without a rebuild; an id already in the map now
  // leads to this node.
  m_idMap.nodes[node->entry->NoteId] = node;
  if (out) *out = node;
  return 0;
}

// Scores every entry and keeps the best. Entries with any of skippedBits set are passed over,
// which lets a caller leave out those it has already handled.
KRVSTATUS CKRVNoteSet::FindByName(const char* name, DesignElementKind kind, const uint8_t* id, CKRVNoteSetNode** out,
                                  uint32_t skippedBits) const {
  *out = nullptr;
  const std::vector<CKRVString> candidates = CandidateNames(name);
  uint16_t best = 0;
  CKRVNoteSetNode* found = nullptr;
  for (const CKRVNoteSetNode& node : m_entries) {
    if (node.entry->SelectionBits & skippedBits) continue;
    uint16_t score = 0;
    bool exact = false;
    if (KRVSTATUS status = node.entry->MatchName(kind, candidates, id, &score, &exact)) return status;
    // Strictly greater, so the earliest entry wins a tie: scores 2, 5, 5 give the second entry. A
    // score of 0 is never a find.
    if (score > best) {
      best = score;
      found = const_cast<CKRVNoteSetNode*>(&node);
    }
  }
  if (!found) return MSG_ENTRY_NOT_FOUND;
  *out = found;
  return 0;
}

KRVSTATUS CKRVNoteSet::FindEntry(const DesignReference& reference, CKRVNoteSetNode** out) const {
  // The name is cut before it is split into candidates, so aliases beyond the limit take no part.
  const CKRVString name = reference.Name.Mid(0, kReferenceNameChars);
  return FindByName(name, reference.Kind, reference.ElementId, out);
}

CKRVNoteSetNode* CKRVNoteSet::FindById(NOTEID noteId) const {
  const auto found = m_idMap.nodes.find(noteId);
  return found == m_idMap.nodes.end() ? nullptr : found->second;
}

KRVSTATUS CKRVNoteSet::ReloadEntry(CKRVNoteSetNode* node) {
  CINAPNoteHandle note;
  if (KRVSTATUS status = NoteOpenById(m_database, node->entry->NoteId, 0, &note.handle)) return status;
  note.owns = true;
  // The kind must be read before the old entry is replaced. The new one starts with no selection
  // bits, no open count and no held note, so no CKRVEntryNote may still be using the old entry.
  // The node stays in place, which keeps the id map valid.
  const bool profile = node->entry->Kind == DESIGN_KIND_PROFILE_DOCUMENT;
  node->entry = std::make_unique<CKRVDIEntry>();
  return profile ? node->entry->LoadFromNamedNote(note.handle, nullptr, nullptr) : node->entry->LoadFromNote(note.handle);
}

KRVSTATUS CKRVNoteSet::BuildMarkedIdTable(DHANDLE* table) const {
  CINAPTableHandle made;
  if (KRVSTATUS status = IdTableCreate(0, &made.handle)) return status;
  made.owns = true;
  for (const CKRVNoteSetNode& node : m_entries) {
    if (!(node.entry->SelectionBits & DIENTRY_SELECTED)) continue;
    // An early return here frees the partly filled table, because `made` still owns it.
    if (KRVSTATUS status = IdTableInsert(made.handle, node.entry->NoteId, nullptr)) return status;
  }
  // Ownership is given up only after the last insert; from then on the caller must free the table.
  // With nothing selected the table is empty, which is not an error.
  made.owns = false;
  *table = made.handle;
  return 0;
}

void CKRVNoteSet::GetEntryInheritance(const CKRVNoteSetNode& node, bool* inherits, CKRVString* from) {
  *inherits = node.entry->InheritsDesign;
  // The name is optional and cut to 130 bytes; it is given even when the entry does not inherit,
  // for example because it is protected.
  if (from) *from = CKRVString(node.entry->InheritFrom, kInheritFromBytes);
}

// CKRVNoteSet: the in-memory list of the notes of one database that the products work
// through (its design notes, optionally the data documents marked for the suite and the
// profile documents), each held as a CKRVDIEntry. The set finds entries by name, labels
// them, follows the design references between them and puts script libraries in the order
// of their use. The library manager adds notes to a set and changes its elements' class
// and refresh prohibition through it.
#pragma once
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <vector>

#include "core/string/KRVString.h"
#include "design/notesets/DIEntry.h"
#include "rivov/types.h"

struct DesignReference;
class CKRVKeptSearch;
class DesignReferenceList;

// Load flags: what CKRVNoteSet::Load reads.
enum : uint16_t {
  NOTESET_DATA_DOCUMENTS = 0x01,  // also the documents of the "($KRVData)" index view
  NOTESET_BY_SEARCH = 0x02,       // design notes by search instead of the "($KRVDesign)" view
  NOTESET_PROFILES = 0x04,        // also the profile documents
  NOTESET_OWN_PRIVATE = 0x08,     // private design notes only when the current user last saved them
  NOTESET_ORDER_LIBRARIES = 0x10, // script libraries after the libraries they use
  NOTESET_PASS_DAMAGED = 0x100,    // (by search) damaged design notes left out instead of failing the load
};

// A design note that a load with NOTESET_PASS_DAMAGED left out: all the search could tell
// of it.
struct CKRVDamagedNote {
  NOTEID noteId;
  uint16_t noteClass;
};

// GetEntryKindLabel flags.
enum : uint32_t {
  ENTRY_LABEL_WITH_KIND = 0x01,    // the kind's label and a blank first
  ENTRY_LABEL_FIRST_NAME = 0x02,   // the first name only
  ENTRY_LABEL_NO_CONFLICT = 0x04,  // no save-conflict mark
  ENTRY_LABEL_LAST_ALIAS = 0x08,   // the last alias only (with two names or more)
};

// One node of the set: it owns its entry. Nodes stay where they are while the set lives
// (reloading replaces the entry, not the node), so callers may keep node pointers.
struct CKRVNoteSetNode {
  std::unique_ptr<CKRVDIEntry> entry;
};

// The note-id map of a set: each id to the last node loaded with it.
struct CKRVNoteIdMap {
  std::map<NOTEID, CKRVNoteSetNode*> nodes;
};

class CKRVNoteSet {
 public:
  // Making and ending. Create loads a new set, its design notes by search taken from `kept`
  // when that holds them; on failure no set is made and the load's status is answered.
  // Destroy deletes the set with its entries (a null set is nothing).
  static KRVSTATUS Create(DBHANDLE database, uint16_t loadFlags, std::unique_ptr<CKRVNoteSet>* out,
                          const CKRVKeptSearch* kept = nullptr);
  static void Destroy(CKRVNoteSet* set);
  CKRVNoteSet(const CKRVNoteSet&) = delete;
  CKRVNoteSet& operator=(const CKRVNoteSet&) = delete;

  // Reading the database again as the load flags say. A failure to read the design notes
  // is answered at once (the entries read so far stay, the id map empty); a failing data
  // view is reported and answered with bit 0x8000; the later steps (data view, profiles,
  // library order) go on after a failure, and the last failure among them is answered.
  KRVSTATUS Load();
  // The walks' entry target: one entry from the parts of a view or search entry; a note
  // that is not an element to list, or a private note of another user, is left out.
  KRVSTATUS AddEntry(DBHANDLE database, uint32_t partFlags, const void* entry);
  static KRVSTATUS AddEntryCallback(DBHANDLE database, uint32_t partFlags, const void* entry, void* set);
  // The profile enumeration's target: one profile document.
  KRVSTATUS AddProfileEntry(DBHANDLE database, const CKRVString& profileName, const CKRVString& userName,
                            NOTEID noteId);

  // A note saved into the set's database joins the set: classified, read into a new entry
  // (a profile document by its own loader), counted and appended; `out` (may be null) gets
  // its node. The status of reading the note.
  KRVSTATUS AddNote(NOTEHANDLE note, CKRVNoteSetNode** out = nullptr);

  // Changing an element's note and saving it; the entry follows only when the save worked,
  // and the status of the first failing step is answered. SetElementClass: a non-empty text
  // becomes "$Class" (line feeds separating entries), an empty one deletes "$Class".
  // SetNoRefresh: prohibits or allows refreshing the element's design (DesignRefreshFlag.h).
  // The entry then inherits as a reload would read it: with a class, unless prohibited.
  KRVSTATUS SetElementClass(CKRVNoteSetNode* node, const CKRVString& text);
  KRVSTATUS SetNoRefresh(CKRVNoteSetNode* node, bool prohibit);

  // Finding. FindByName: the best-scoring entry for a name ("|"-separated aliases; a first
  // name in parentheses also finds it without them, and the reverse), a kind (0 any) and a
  // 16-byte universal id (may be null), passing over entries whose SelectionBits hold any of
  // `skippedBits`; MSG_ENTRY_NOT_FOUND with a null node when none scores. FindEntry: the
  // entry a design reference names. FindById: the node of a note id.
  KRVSTATUS FindByName(const char* name, DesignElementKind kind, const uint8_t* id, CKRVNoteSetNode** out,
                       uint32_t skippedBits = 0) const;
  KRVSTATUS FindEntry(const DesignReference& reference, CKRVNoteSetNode** out) const;
  CKRVNoteSetNode* FindById(NOTEID noteId) const;

  // Re-reading one entry from its note; on failure the old entry stays.
  KRVSTATUS ReloadEntry(CKRVNoteSetNode* node);
  // Selects, pass after pass, every entry that a selected entry refers to; references to
  // other databases are logged. Always 0.
  KRVSTATUS SelectReferencedEntries();
  // A new note-id table (the caller destroys it) of the selected entries.
  KRVSTATUS BuildMarkedIdTable(DHANDLE* table) const;
  // Whether the entry inherits its design, and from which template (at most 130 bytes;
  // `from` may be null).
  static void GetEntryInheritance(const CKRVNoteSetNode& node, bool* inherits, CKRVString* from);

  // The entries in list order and the set's counts.
  std::list<CKRVNoteSetNode>& GetEntries() { return m_entries; }
  const std::list<CKRVNoteSetNode>& GetEntries() const { return m_entries; }
  int32_t GetCount() const { return static_cast<int32_t>(m_entries.size()); }
  int32_t GetProfileCount() const { return m_profileCount; }
  int32_t GetDocumentCount() const { return m_documentCount; }
  int32_t GetOtherCount() const { return m_otherCount; }
  // The damaged design notes the last load left out, in the order met.
  const std::vector<CKRVDamagedNote>& GetDamagedNotes() const { return m_damaged; }
  DBHANDLE GetDatabase() const { return m_database; }
  uint16_t GetLoadFlags() const { return m_loadFlags; }

 private:
  CKRVNoteSet(DBHANDLE database, uint16_t loadFlags) : m_database(database), m_loadFlags(loadFlags) {}
  typedef std::list<CKRVNoteSetNode>::iterator NodeAt;

  // Loading: all of it (design notes by search from `search` when it holds them), the steps
  // after the design notes, and the list's upkeep.
  KRVSTATUS LoadFrom(const CKRVKeptSearch* search);
  KRVSTATUS LoadDataDocuments();
  KRVSTATUS LoadProfiles();
  bool IsPrivateOfAnotherUser(uint32_t partFlags, const void* entry, KRVSTATUS* status) const;
  CKRVNoteSetNode* Append(std::unique_ptr<CKRVDIEntry> entry);
  void RebuildIdMap();
  // The references a note makes, failures reported.
  void CollectNoteReferences(NOTEHANDLE note, DesignReferenceList* list) const;
  bool SelectReferencesOf(CKRVNoteSetNode& node);

  // Script libraries in the order of their use.
  struct LibraryOrder;
  KRVSTATUS OrderScriptLibs();
  KRVSTATUS VisitEntryOnce(const CKRVDIEntry& library, LibraryOrder* order);

  std::list<CKRVNoteSetNode> m_entries;
  std::vector<CKRVDamagedNote> m_damaged;
  CKRVNoteIdMap m_idMap;
  DBHANDLE m_database;
  uint16_t m_loadFlags;
  int32_t m_profileCount = 0;
  int32_t m_documentCount = 0;
  int32_t m_otherCount = 0;
  CKRVString m_userName;
};

// Holds an entry's note open for a scope: the first user opens it into the entry's
// NoteHandle, nested users share it, and the last one closes it.
class CKRVEntryNote {
 public:
  CKRVEntryNote(DBHANDLE database, CKRVDIEntry* entry);
  ~CKRVEntryNote();
  CKRVEntryNote(const CKRVEntryNote&) = delete;
  CKRVEntryNote& operator=(const CKRVEntryNote&) = delete;
  // 0 when the note is open, else the status of opening it.
  KRVSTATUS GetStatus() const { return m_status; }
  NOTEHANDLE GetNote() const { return m_entry->NoteHandle.handle; }

 private:
  CKRVDIEntry* m_entry;
  KRVSTATUS m_status;
};

// The display label of an entry (ENTRY_LABEL_* flags).
void GetEntryKindLabel(const CKRVNoteSetNode& node, uint32_t flags, CKRVString* label);

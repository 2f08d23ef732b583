// Databases and their groups of design notes.
#include "database/DIFFDbNodeData.h"

#include <array>

#include "compare/nodes/DIFFNoteNodeData.h"
#include "compare/nodes/DIFFSideNodeData.h"
#include "compare/pairs/DIFFParentTree.h"
#include "core/databases/DbDisplayPath.h"
#include "core/databases/DbPaths.h"
#include "core/messages/MessageText.h"
#include "database/DIFFACLNodeData.h"
#include "database/DIFFDbInfoNodeData.h"
#include "rivov/db.h"

namespace {
constexpr KRVSTATUS MSG_DATABASE_INFORMATION = 69572;  // "Database Information"
constexpr KRVSTATUS MSG_ACL = 68009;                   // "ACL"
}  // namespace

// Nothing is opened here: the label serves as the key and the path is kept until the children are
// built.
CDIFFDbNodeData::CDIFFDbNodeData(const CKRVString& label, const CKRVString& path) : m_path(path) { m_key = label; }

CDIFFDbNodeData::~CDIFFDbNodeData() { ReleaseNote(); }

void CDIFFDbNodeData::GetTypePath(CKRVString& path) const { path.SetCString("Database"); }

// The note set goes before the database it was created on is closed. Clearing the handles makes a
// repeated call harmless, as when an expansion is followed by the destructor. Children work with
// this database, so they must not read from it after the release.
void CDIFFDbNodeData::ReleaseNote() {
  m_noteSet.reset();
  if (m_database.owns) DbClose(m_database.handle);
  m_database.owns = false;
  m_database.handle = NULLHANDLE;
  m_db = NULLHANDLE;
}

void CDIFFDbNodeData::BuildChildren(NodeDataList& children, int32_t) {
  // A new expansion drops the earlier handle first; otherwise the assignment below would lose an
  // open database.
  ReleaseNote();
  DBHANDLE db = NULLHANDLE;
  if (STATUS status = DbOpenByPath(m_path.GetText(), &db)) {
    children.push_back(std::make_unique<CDIFFErrorNodeData>(status, this));
    return;
  }
  m_database.handle = db;
  m_database.owns = true;
  // Must be set before the children are created, because they take their database from this node,
  // and before AddGroups, which builds the note set on it.
  m_db = db;
  CKRVString key;
  LoadMessageString(MSG_DATABASE_INFORMATION, &key);
  children.push_back(std::make_unique<CDIFFDbInfoNodeData>(this, key));
  LoadMessageString(MSG_ACL, &key);
  children.push_back(std::make_unique<CDIFFACLNodeData>(this, key));
  AddGroups(children);
}

void CDIFFDbNodeData::AddGroups(NodeDataList& children) {
  // A failure here adds an error child after the information and access-control children, which
  // stay usable.
  if (KRVSTATUS status = CKRVNoteSet::Create(m_db, DATABASE_NOTESET_FLAGS, &m_noteSet)) {
    children.push_back(std::make_unique<CDIFFErrorNodeData>(status, this));
    return;
  }
  // One pass marks which kinds occur, and a second creates the groups in ascending kind order,
  // without empty ones. Entries of kinds 2, 0 and 2 give the groups 0 and 2. Kinds outside the
  // range are left out, which also keeps the array index valid.
  std::array<bool, DATABASE_GROUP_KIND_COUNT> present{};
  for (const CKRVNoteSetNode& node : m_noteSet->GetEntries()) {
    const DesignElementKind kind = node.entry->Kind;
    if (kind >= 0 && kind < DATABASE_GROUP_KIND_COUNT) present[kind] = true;
  }
  for (DesignElementKind kind = 0; kind < DATABASE_GROUP_KIND_COUNT; ++kind)
    if (present[kind]) children.push_back(std::make_unique<CDIFFNoteTypeNodeData>(this, m_noteSet.get(), kind));
}

CDIFFNoteTypeNodeData::CDIFFNoteTypeNodeData(CDIFFNodeData* parent, CKRVNoteSet* noteSet, DesignElementKind kind)
    : CDIFFNodeData(parent), m_noteSet(noteSet), m_kind(kind) {
  // The label is found by adding the kind to the first message id, so the messages must stay
  // consecutive and in the order of the kinds.
  LoadMessageString(MSG_DESIGN_KIND_LABEL_FIRST + kind, &m_key);
}

void CDIFFNoteTypeNodeData::GetTypePath(CKRVString& path) const { path.SetCString("NoteType"); }

void CDIFFNoteTypeNodeData::BuildChildren(NodeDataList& children, int32_t) {
  NodeDataList notes;
  // The database node's note set is shared by its groups; this group walks all of it and takes
  // only its own kind. The set is borrowed and must outlive the expansion.
  for (const CKRVNoteSetNode& node : m_noteSet->GetEntries()) {
    if (node.entry->Kind != m_kind) continue;
    auto note = std::make_unique<CDIFFNoteNodeData>(this);
    note->m_db = m_noteSet->GetDatabase();
    note->m_noteId = node.entry->NoteId;
    note->m_designKind = m_kind;
    GetEntryKindLabel(node, 0, &note->m_key);
    // An entry without a plain label is asked for again with its kind included, so that untitled
    // notes too can get a key to be sorted by.
    if (note->m_key.IsEmpty()) GetEntryKindLabel(node, ENTRY_LABEL_WITH_KIND, &note->m_key);
    notes.push_back(std::move(note));
  }
  SortNodeDataList(notes);
  for (auto& note : notes) children.push_back(std::move(note));
}

KRVSTATUS InitDatabasePair(CDIFFParentTree& session, DBHANDLE left, DBHANDLE right, uint32_t value) {
  CKRVString labels[2], paths[2];
  const DBHANDLE sides[2] = {left, right};
  // Labels and paths of both sides are fetched before anything is created, so a failure returns
  // with the session unchanged. The nodes open their databases themselves by canonical path; the
  // caller's handles are only stored in the session.
  for (int side = 0; side < 2; ++side) {
    if (KRVSTATUS status = GetDbDisplayPath(sides[side], 0, &labels[side])) return status;
    if (KRVSTATUS status = GetDbCanonicalPath(sides[side], &paths[side])) return status;
  }
  auto* pair = new CDIFFNode(std::make_unique<CDIFFDbNodeData>(labels[0], paths[0]),
                             std::make_unique<CDIFFDbNodeData>(labels[1], paths[1]));
  pair->InsertTreeItem(&session, nullptr);
  session.SetCaptions(nullptr, nullptr, pair);
  session.m_leftDb = left;
  session.m_rightDb = right;
  session.m_sessionFlags = value;
  return 0;
}

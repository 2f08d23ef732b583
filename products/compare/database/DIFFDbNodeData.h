// The node data of a whole-database comparison above the notes: a database, which opens
// itself when its pair expands, and the groups of its design notes by kind. The root pair
// of two databases is made here as well.
#pragma once
#include <memory>

#include "compare/nodes/DIFFNodeData.h"
#include "core/handles/INAPHandle.h"
#include "design/notesets/NoteSet.h"

class CDIFFParentTree;

// Kinds of design element a database groups (0 to 44); the database answers the next one.
constexpr DesignElementKind DATABASE_GROUP_KIND_COUNT = 45;
// What the note set of a database holds: design notes found by search, and profiles.
constexpr uint16_t DATABASE_NOTESET_FLAGS = NOTESET_BY_SEARCH | NOTESET_PROFILES;

class CDIFFDbNodeData : public CDIFFNodeData {
 public:
  // The key is the display label, the path the canonical path; nothing is open yet.
  CDIFFDbNodeData(const CKRVString& label, const CKRVString& path);
  ~CDIFFDbNodeData() override;

  int32_t GetKind() const override { return NODE_KIND_DATABASE; }
  bool HasChildren() const override { return true; }
  bool ExpandsOnInsert() const override { return false; }
  DesignElementKind GetDesignKind() const override { return DATABASE_GROUP_KIND_COUNT; }
  void GetTypePath(CKRVString& path) const override;
  // Reopens the database: its information, its ACL, then one group per kind present in
  // its note set, in kind order; a failure stands as an error child.
  void BuildChildren(NodeDataList& children, int32_t mode) override;
  // Closes the database and frees the note set.
  void ReleaseNote() override;

  const CKRVString& GetPath() const { return m_path; }

 private:
  void AddGroups(NodeDataList& children);

  CKRVString m_path;
  CINAPDbHandle m_database;
  std::unique_ptr<CKRVNoteSet> m_noteSet;
};

// The design notes of one kind in a database's note set, sorted by display text.
class CDIFFNoteTypeNodeData : public CDIFFNodeData {
 public:
  CDIFFNoteTypeNodeData(CDIFFNodeData* parent, CKRVNoteSet* noteSet, DesignElementKind kind);

  bool ExpandsOnInsert() const override { return true; }
  bool HasChildren() const override { return true; }
  DesignElementKind GetDesignKind() const override { return m_kind; }
  void GetTypePath(CKRVString& path) const override;
  void BuildChildren(NodeDataList& children, int32_t mode) override;

 private:
  CKRVNoteSet* m_noteSet;  // the parent database's
  DesignElementKind m_kind;
};

// The root pair of two open databases (the handles stay the caller's): one database node
// data a side, keyed by its display label, inserted at the top of the session; the
// captions come from the keys, and the handles and `value` are kept in the session.
// 0, or the status of naming a database.
KRVSTATUS InitDatabasePair(CDIFFParentTree& session, DBHANDLE left, DBHANDLE right, uint32_t value);

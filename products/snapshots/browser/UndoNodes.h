// What the snapshot tree's note and snapshot items hold: a note of the shown database (its
// universal id, and its note id there, 0 when it is gone), and a snapshot of it in the
// snapshot database, which compares itself with the current note or another snapshot.
#pragma once
#include "core/design/DesignElementKind.h"
#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "rivov/types.h"

class CUndoTargetNode {
 public:
  CUndoTargetNode(const CKRVString& unid, NOTEID noteId) : m_unid(unid), m_noteId(noteId) {}
  virtual ~CUndoTargetNode() = default;

  CKRVString m_unid;
  NOTEID m_noteId;
};

class CUndoSourceNode {
 public:
  CUndoSourceNode(DesignElementKind kind, NOTEID snapshotId, CUndoTargetNode* target, const CKRVString& label)
      : m_kind(kind), m_snapshotId(snapshotId), m_target(target), m_label(label), m_plainLabel(label) {}
  virtual ~CUndoSourceNode() = default;

  // Opens the comparison window: this snapshot on the left, `other` (null: the note's
  // current version in the database at `path`) on the right. The first failure, or the
  // comparison's status.
  KRVSTATUS Compare(const char* path, const CUndoSourceNode* other) const;

  DesignElementKind m_kind;
  NOTEID m_snapshotId;
  CUndoTargetNode* m_target;  // not owned
  CKRVString m_label;
  // The snapshot's time and user: its label unless another snapshot of the note has them.
  CKRVString m_plainLabel;
};

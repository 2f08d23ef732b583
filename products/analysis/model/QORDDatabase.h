// CQORDDatabase: the root of the analysis tree, the node of the source database. Its path is
// the database's title alone.
#pragma once
#include "model/QORDNode.h"

class CQORDDatabase : public CQORDNode {
 public:
  using CQORDNode::CQORDNode;

  bool IsDesignElement() const override { return true; }
  KRVSTATUS GetPath(CKRVString* out, bool includeSelf) const override;

  // The title as shown to users ("<Unavailable>" when it cannot be had) and the replica id
  // as 16 upper-case hex digits; set by the database analyzer.
  const CKRVString& GetDbTitle() const { return m_dbTitle; }
  void SetDbTitle(const char* title) { m_dbTitle.AssignCString(title); }
  const CKRVString& GetDbReplicaId() const { return m_dbReplicaId; }
  void SetDbReplicaId(const char* replicaId) { m_dbReplicaId.AssignCString(replicaId); }

 private:
  CKRVString m_dbTitle;
  CKRVString m_dbReplicaId;
};

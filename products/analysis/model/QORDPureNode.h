// CQORDPureNode: a grouping heading of the analysis tree (the heading of all forms, "ACL
// Info", "Deleted Items", a chunk group ...), with a document of its own but no design note.
#pragma once
#include "model/QORDNode.h"

class CQORDPureNode : public CQORDNode {
 public:
  using CQORDNode::CQORDNode;

  // Overrides: the key as component even when empty; the document goes only with the last child.
  bool IsPureNode() const override { return true; }
  KRVSTATUS GetPath(CKRVString* out, bool includeSelf) const override;
  KRVSTATUS PurgeSubnodes(bool deleteOwnDocument) override;
  KRVSTATUS Complete(int unused) override;

  // Creates and saves the heading's document; its note id becomes the node's. A failure is
  // reported and answered with bit 0x8000.
  KRVSTATUS WriteDocument();

 private:
  KRVSTATUS WriteDocumentItems(NOTEHANDLE note);
};

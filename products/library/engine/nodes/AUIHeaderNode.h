// AUIHeaderNode: the node that heads the elements of one kind of a database in a pane.
#pragma once
#include "engine/nodes/AUINode.h"

class AUIHeaderNode : public AUINode {
 public:
  AUIHeaderNode(CHOLBDatabase* database, DesignElementKind kind) : AUINode(database, AUI_ITEM_HEADER), m_kind(kind) {}
  DesignElementKind GetKind() const override { return m_kind; }

 private:
  DesignElementKind m_kind;
};

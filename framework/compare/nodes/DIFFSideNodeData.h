// The two small node-data classes every comparison uses: the error node data, standing where
// a thing could not be read and named by the status text, and the null node data, the
// missing side of a pair.
#pragma once
#include "compare/nodes/DIFFNodeData.h"

class CDIFFErrorNodeData : public CDIFFNodeData {
 public:
  // The key is the text of `status`.
  explicit CDIFFErrorNodeData(KRVSTATUS status, CDIFFNodeData* parent = nullptr);
  bool HasChildren() const override { return false; }
  bool HasDetails() const override { return false; }
};

// Made with the parent on the missing side, so it carries that side's handles; empty key.
class CDIFFNullNodeData : public CDIFFNodeData {
 public:
  explicit CDIFFNullNodeData(CDIFFNodeData* parent) : CDIFFNodeData(parent) {}
  bool ExpandsOnInsert() const override { return true; }  // the pair follows the present side
  bool HasChildren() const override { return false; }
  bool PassesFilter() const override { return false; }
  bool CanMatch() const override { return true; }
  int32_t GetKind() const override { return NODE_KIND_MISSING; }
};

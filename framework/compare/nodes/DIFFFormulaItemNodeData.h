// CDIFFFormulaItemNodeData: an item holding a compiled formula. Two formulas are the same
// when their code from the first formula record on is the same; the lines show the
// formula as text.
#pragma once
#include "compare/nodes/DIFFItemNodeData.h"

class CDIFFFormulaItemNodeData : public CDIFFItemNodeData {
 public:
  using CDIFFItemNodeData::CDIFFItemNodeData;
  void CompareContents(CDIFFNodeData* other, int32_t* exact, int32_t* significant, uint32_t flags) override;

 protected:
  void AddValueLines(const ItemInstance& instance) override;
};

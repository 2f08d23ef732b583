// Formulas compare from their first formula record; a formula whose length word runs past
// its value is compared from right after the type word.
#include "compare/nodes/DIFFFormulaItemNodeData.h"

#include <cstring>

#include "compare/nodes/ItemMessages.h"
#include "design/formula/FormulaLayout.h"

namespace {

// The compared part of a formula value: from the first formula record to the end.
struct FormulaPart {
  const uint8_t* start;
  uint32_t length;
};

FormulaPart ComparedPart(const ItemInstance& instance) {
  const uint8_t* body = instance.Body();
  const uint32_t bodyLength = instance.BodyLength();
  const FormulaPart whole{body, bodyLength};
  if (bodyLength < FORMULA_HEADER_SIZE || ReadLittleWord(body) > bodyLength) return whole;
  const uint8_t* record = nullptr;
  if (FindFirstFormulaRecord(body, &record) != 0) return whole;
  return {record, static_cast<uint32_t>(body + bodyLength - record)};
}

void CompareFormulas(const ItemInstance& mine, const ItemInstance& theirs, int32_t* exact, int32_t* significant) {
  const FormulaPart left = ComparedPart(mine);
  const FormulaPart right = ComparedPart(theirs);
  // Values of different lengths or types differ before their records are looked at.
  const bool same = mine.type == theirs.type && mine.value.size() == theirs.value.size() &&
                    left.length == right.length &&
                    (left.length == 0 || std::memcmp(left.start, right.start, left.length) == 0);
  if (!same) *exact = *significant = COMPARE_STATE_DIFFERENT;
}

}  // namespace

void CDIFFFormulaItemNodeData::CompareContents(CDIFFNodeData* other, int32_t* exact, int32_t* significant, uint32_t) {
  CompareInstances(*static_cast<CDIFFItemNodeData*>(other), exact, significant, CompareFormulas);
}

void CDIFFFormulaItemNodeData::AddValueLines(const ItemInstance& instance) {
  if (instance.type != TYPE_FORMULA) return;
  CKRVRecordReader reader(instance.Body(), instance.BodyLength());
  AddPropertyFormula(MSG_ITEM_VALUE, reader, static_cast<uint16_t>(instance.BodyLength()));
}

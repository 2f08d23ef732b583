// Paragraph-style id remapping, and the rewrite of the hide-when formula record.
#include "richtext/records/CDStyleRecords.h"

#include <cstddef>

#include "richtext/location/LocationPath.h"
#include "richtext/records/FixedPart.h"

namespace {
constexpr int32_t kDetailHideFormula = 7;  // "Hide Formula"
}  // namespace

// The old id is read as the table index before the new one overwrites it, and the counter moves on
// last. With a stored id of 12 and *nextId at 5, newIds[12] becomes 5, the record holds 5 and
// *nextId ends at 6. newIds must have an entry for whatever 16-bit id the record holds.
void CKRVCDPABDefinition::RemapStyleIds(uint16_t* newIds, uint16_t* nextId) {
  uint8_t* bytes = GetOwnBytes();
  // A record without own bytes, or too short for its fixed part, is left alone and uses up no id.
  if (!bytes || !HoldsFixedPart(GetLength(), ODS_PARAGRAPH_DEFINITION)) return;
  uint8_t* id = bytes + offsetof(ODS_PARAGRAPH_DEFINITION_RECORD, StyleId);
  newIds[ReadLittleWord(id)] = *nextId;
  WriteLittleWord(id, (*nextId)++);
}

// The table is used as it stands now, so the definition of a style has to be remapped before the
// records that refer to it.
void CKRVCDPABReference::RemapStyleIds(uint16_t* newIds, uint16_t*) {
  RemapStyleWord(GetOwnBytes(), GetLength(), ODS_PARAGRAPH_REFERENCE, offsetof(ODS_PARAGRAPH_REFERENCE_RECORD, StyleId),
                 newIds);
}

void CKRVCDStyleName::RemapStyleIds(uint16_t* newIds, uint16_t*) {
  RemapStyleWord(GetOwnBytes(), GetLength(), ODS_STYLE_NAME, offsetof(ODS_STYLE_NAME_RECORD, StyleId), newIds);
}

void CKRVCDPABFormulaRef::RemapStyleIds(uint16_t* newIds, uint16_t*) {
  // Source and destination are translated separately, each through the same table.
  for (size_t offset : {offsetof(ODS_PARAGRAPH_FORMULA_REFERENCE_RECORD, SourceStyleId),
                        offsetof(ODS_PARAGRAPH_FORMULA_REFERENCE_RECORD, DestinationStyleId)})
    RemapStyleWord(GetOwnBytes(), GetLength(), ODS_PARAGRAPH_FORMULA_REFERENCE, static_cast<uint16_t>(offset), newIds);
}

KRVSTATUS CKRVCDPABHide::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                 TextRewriteCallback callback, void* userData) {
  const uint16_t start = out->GetUsed();
  CKRVRecordReader reader(GetData(), GetLength());
  ODS_PARAGRAPH_HIDE_FORMULA_RECORD hide;
  if (uint16_t damage = ReadFixedPart(reader, ODS_PARAGRAPH_HIDE_FORMULA, &hide, GetLength()))
    return CopyDamaged(out, start, path, damage);
  if (path) path->SetDetailKind(kDetailHideFormula);
  // No length is stored for the formula: it is whatever follows the fixed part.
  uint16_t formulaLength = static_cast<uint16_t>(reader.GetRemaining());
  const KRVSTATUS status =
      RewriteSinglePart(reader, TEXT_PART_FORMULA, &formulaLength, flags, out, path, callback, userData);
  // The fixed part goes in at start only once the formula has been rewritten without an error.
  return status ? status : WriteFixedPart(out, start, ODS_PARAGRAPH_HIDE_FORMULA, &hide);
}

void CKRVCDPABHide::RemapStyleIds(uint16_t* newIds, uint16_t*) {
  RemapStyleWord(GetOwnBytes(), GetLength(), ODS_PARAGRAPH_HIDE_FORMULA,
                 offsetof(ODS_PARAGRAPH_HIDE_FORMULA_RECORD, StyleId), newIds);
}

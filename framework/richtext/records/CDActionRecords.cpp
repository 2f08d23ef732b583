// Rewrites of the formula and RivovScript action records.
#include "richtext/records/CDActionRecords.h"

#include "richtext/location/LocationPath.h"
#include "richtext/records/FixedPart.h"

namespace {
// Rewrites the two records that hold what an action runs, a formula or a script, by the same
// steps. The fixed part is read and its length checked against the bytes left, the body is offered
// to the callback through RewriteSinglePart, and the fixed part is written last at the remembered
// start, with the new length in it. A record that fails a check goes to CopyDamaged before the
// path's detail kind is touched.
constexpr int32_t kDetailFormula = 4;  // "Formula"
constexpr int32_t kDetailScript = 9;   // "Script"
}  // namespace

KRVSTATUS CKRVCDActionFormula::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                       TextRewriteCallback callback, void* userData) {
  const uint16_t start = out->GetUsed();
  CKRVRecordReader reader(GetData(), GetLength());
  ODS_ACTION_FORMULA_RECORD action;
  if (uint16_t damage = ReadFixedPart(reader, ODS_ACTION_FORMULA, &action, GetLength()))
    return CopyDamaged(out, start, path, damage);
  if (action.FormulaLength > reader.GetRemaining()) return CopyDamaged(out, start, path, STATUS_RECORD_PAST_END);
  if (path) path->SetDetailKind(kDetailFormula);
  // A local carries the length because the field sits in a packed structure, where a plain
  // uint16_t pointer to it could be misaligned.
  uint16_t formulaLength = action.FormulaLength;
  const KRVSTATUS status =
      RewriteSinglePart(reader, TEXT_PART_FORMULA, &formulaLength, flags, out, path, callback, userData);
  action.FormulaLength = formulaLength;
  return status ? status : WriteFixedPart(out, start, ODS_ACTION_FORMULA, &action);
}

KRVSTATUS CKRVCDActionRivovScript::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                           TextRewriteCallback callback, void* userData) {
  const uint16_t start = out->GetUsed();
  CKRVRecordReader reader(GetData(), GetLength());
  ODS_ACTION_SCRIPT_RECORD action;
  if (uint16_t damage = ReadFixedPart(reader, ODS_ACTION_SCRIPT, &action, GetLength()))
    return CopyDamaged(out, start, path, damage);
  // The check below and the offer both use this 16-bit value, so they agree on where the script
  // ends.
  uint16_t scriptLength = static_cast<uint16_t>(action.ScriptLength);
  if (scriptLength > reader.GetRemaining()) return CopyDamaged(out, start, path, STATUS_RECORD_PAST_END);
  if (path) path->SetDetailKind(kDetailScript);
  const KRVSTATUS status = RewriteSinglePart(reader, TEXT_PART_SCRIPT, &scriptLength, flags | REWRITE_TRAILING_NUL,
                                             out, path, callback, userData);
  action.ScriptLength = scriptLength;
  return status ? status : WriteFixedPart(out, start, ODS_ACTION_SCRIPT, &action);
}

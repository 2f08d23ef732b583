// The action-bar action: classifying its body and rewriting its parts.
#include "richtext/records/CDAction.h"

#include <cstring>

#include "richtext/location/LocationPath.h"
#include "richtext/records/FixedPart.h"
#include "richtext/rewrite/DesignServices.h"

namespace {

constexpr int32_t kLocationAction = 1;  // "Action"
// Detail kinds (the system's location words).
constexpr int32_t kDetailFormula = 4, kDetailHideFormula = 7, kDetailScript = 9, kDetailTitle = 13;
// Action types whose body is told apart by its bytes (JavaScript and the type read like it).
constexpr uint16_t kActionJavaScript = 7, kActionJavaScriptToo = 8;
// A RivovScript body begins with the script editor's marker line; a simple-action body with
// the action list's data type (16) and the first record's signature.
constexpr char kScriptMarker[] = "'++RivovScript Development Environment";
constexpr size_t kScriptMarkerCompared = 37;
constexpr uint8_t kSimpleActionsStart[] = {0x10, 0x00, 0x81, 0x02};
constexpr uint16_t kTypeWordLength = 2;

uint16_t PaddedTitleLength(const ODS_ACTION_RECORD& action) {
  return static_cast<uint16_t>((action.TitleLength + 1u) & ~1u);
}

// What the body's bytes say it is, for the two types that do not say it themselves.
uint16_t ClassifyByBytes(const uint8_t* body, uint16_t length, uint16_t type) {
  uint16_t at = 0;
  while (at < length && body[at] == 0) ++at;
  if (at == length) return type;
  const uint8_t* first = body + at;
  const size_t left = length - at;
  if (left > kScriptMarkerCompared && std::memcmp(first, kScriptMarker, kScriptMarkerCompared) == 0)
    return ACTION_BODY_SCRIPT;
  if (left < sizeof kSimpleActionsStart) return ACTION_BODY_FORMULA;
  if (std::memcmp(first, kSimpleActionsStart, sizeof kSimpleActionsStart) == 0) return ACTION_BODY_SIMPLE_ACTIONS;
  return ACTION_BODY_FORMULA;
}

// Lifts the pin and removes what the body's records left above the entry.
void LeaveAction(CKRVLocationPath* path) {
  if (!path) return;
  path->Unwind();
  if (path->GetDepth()) path->SetTopPinned(false);
}

}  // namespace

bool GetActionBodyLength(const ODS_ACTION_RECORD& action, uint16_t* length) {
  const uint32_t around = uint32_t{PaddedTitleLength(action)} + OdsStructureLength(ODS_ACTION) + action.FormulaLength;
  if (action.Length < around) return false;
  *length = static_cast<uint16_t>(action.Length - around);
  return true;
}

uint16_t ClassifyActionBody(const uint8_t* title, const ODS_ACTION_RECORD& action) {
  if (action.Type != kActionJavaScript && action.Type != kActionJavaScriptToo) return action.Type;
  uint16_t length = 0;
  if (!GetActionBodyLength(action, &length)) return action.Type;
  return ClassifyByBytes(title + PaddedTitleLength(action), length, action.Type);
}

namespace {

// The body by its class: offered as a formula or script, rewritten record by record as a
// list of simple actions, or copied.
KRVSTATUS RewriteActionBody(uint16_t bodyClass, const uint8_t* body, uint16_t length, const RecordPartWriter& w) {
  switch (bodyClass) {
    case ACTION_BODY_FORMULA:
      if (w.path) w.path->SetDetailKind(kDetailFormula);
      return RewriteTextPart(TEXT_PART_FORMULA, body, &length, w.flags, w.out, w.path, w.callback, w.userData);
    case ACTION_BODY_SCRIPT:
      if (w.path) w.path->SetDetailKind(kDetailScript);
      return RewriteTextPart(TEXT_PART_SCRIPT, body, &length, w.flags, w.out, w.path, w.callback, w.userData);
    case ACTION_BODY_SIMPLE_ACTIONS:
      if (length >= kTypeWordLength) {
        if (KRVSTATUS status = w.out->AppendBytes(body, kTypeWordLength)) return status;
        return RewriteNestedValue(body, length, w.flags, w.out, w.path, w.callback, w.userData);
      }
      [[fallthrough]];
    default:
      return w.out->AppendBytes(body, length);
  }
}

}  // namespace

KRVSTATUS CKRVCDAction::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                TextRewriteCallback callback, void* userData) {
  const uint16_t start = out->GetUsed();
  CKRVRecordReader reader(GetData(), GetLength());
  ODS_ACTION_RECORD action;
  uint16_t bodyLength = 0;
  if (!reader.ReadOds(ODS_ACTION, &action)) return CopyDamaged(out, start, path, STATUS_RECORD_TOO_SHORT);
  if (action.Length > GetLength() || !GetActionBodyLength(action, &bodyLength))
    return CopyDamaged(out, start, path, STATUS_RECORD_PAST_END);
  const uint8_t* title = reader.GetCursor();
  const uint8_t* body = title + PaddedTitleLength(action);
  const uint8_t* hideFormula = body + bodyLength;
  if (KRVSTATUS status = out->AppendZeros(reader.GetOffset())) return status;
  if (path) {
    path->Unwind();
    if (KRVSTATUS status = path->Push(kLocationAction, reinterpret_cast<const char*>(title),
                                      NameLengthBeforeNul(title, action.TitleLength)))
      return status;
    path->MarkTopTransient();
    path->SetTopPinned(true);
    path->SetDetailKind(kDetailTitle);
  }
  const RecordPartWriter writer{flags, out, path, callback, userData};
  uint16_t titleLength = action.TitleLength, formulaLength = action.FormulaLength;
  KRVSTATUS status = RewriteTextPart(TEXT_PART_TEXT, title, &titleLength, flags, out, path, callback, userData);
  if (status == 0) status = out->PadToEven(start);
  if (status == 0) status = RewriteActionBody(ClassifyActionBody(title, action), body, bodyLength, writer);
  if (status == 0 && path) path->SetDetailKind(kDetailHideFormula);
  if (status == 0)
    status = RewriteTextPart(TEXT_PART_FORMULA, hideFormula, &formulaLength, flags, out, path, callback, userData);
  LeaveAction(path);
  if (status) return status;
  action.TitleLength = titleLength;
  action.FormulaLength = formulaLength;
  action.Length = out->GetUsed() - start;
  return out->WriteOdsAt(start, ODS_ACTION, &action);
}

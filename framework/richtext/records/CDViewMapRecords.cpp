// Rewrites of the navigator records and the references of its action shapes.
#include "richtext/records/CDViewMapRecords.h"

#include "core/design/DesignElementKind.h"
#include "core/messages/FrameworkMessageIds.h"
#include "richtext/location/LocationPath.h"
#include "richtext/records/FixedPart.h"
#include "richtext/records/ViewMapRecordLayout.h"
#include "richtext/rewrite/DesignServices.h"
#include "richtext/rewrite/LanguageServices.h"
#include "richtext/rewrite/ReferenceCollector.h"
#include "rivov/ods.h"

namespace {

// Fixed parts are read into a buffer as large as the largest of them (the dataset's 278
// bytes); the fields used here are host-order words at their stored offsets.
enum : uint16_t { kFixedPartMax = 320 };
// The largest length that a header with a one-byte length field can state.
constexpr uint16_t kByteLengthMax = 0xFF;

// The header's length field: one byte at offset 1, or a word at offset 2.
uint16_t GetHeaderLength(const uint8_t* fixed, bool byteHeader) {
  return byteHeader ? fixed[1] : GetFieldWord(fixed, 2);
}
// The one-byte form keeps only the low 8 bits, so the caller must have refused lengths above 255;
// FinishViewMapRecord does so before calling.
void SetHeaderLength(uint8_t* fixed, bool byteHeader, uint16_t length) {
  if (byteHeader)
    fixed[1] = static_cast<uint8_t>(length);
  else
    SetFieldWord(fixed, 2, length);
}

// Action types of an action shape: the detail kind, the part kind of the action string and
// the design kind it names (0 none). Types not listed are copied unchanged.
struct ViewMapActionType {
  uint16_t type;
  int32_t detailKind;
  int32_t partKind;
  int32_t referenceKind;
};
constexpr ViewMapActionType kActionTypes[] = {
    {VIEWMAP_OPEN_VIEW, 90, TEXT_PART_TEXT, DESIGN_KIND_VIEW},            // "Open a view"
    {VIEWMAP_OPEN_NAVIGATOR, 89, TEXT_PART_TEXT, DESIGN_KIND_NAVIGATOR},  // "Open another navigator"
    {VIEWMAP_ALIAS_FOLDER, 87, TEXT_PART_TEXT, DESIGN_KIND_FOLDER},       // "Alias a folder"
    {VIEWMAP_RUN_SCRIPT, 9, TEXT_PART_SCRIPT, 0},                         // "Script"
    {VIEWMAP_RUN_FORMULA, 4, TEXT_PART_FORMULA, 0},                       // "Formula"
    {VIEWMAP_OPEN_URL, 88, TEXT_PART_TEXT, 0},                            // "Open URL"
};

// Null means a type that is not listed. Rewrite then copies the record as it is, and
// CollectReferences reports nothing.
const ViewMapActionType* FindActionType(uint16_t type) {
  for (const ViewMapActionType& action : kActionTypes)
    if (action.type == type) return &action;
  return nullptr;
}

constexpr int32_t kDetailInitialView = 91;  // "Initial view or folder"

// Reads a fixed part and checks its header length against the record: 0 or the damage.
uint16_t ReadViewMapFixed(CKRVRecordReader& reader, uint16_t type, bool byteHeader, uint8_t* fixed,
                          uint16_t recordLength) {
  // ReadOds is told that the buffer holds kFixedPartMax bytes, so fixed must be at least that
  // large.
  if (!reader.ReadOds(type, fixed, kFixedPartMax)) return STATUS_RECORD_TOO_SHORT;
  // The header may state less than the record holds, but not more. The stated length, not the
  // record's, bounds the parts from here on.
  if (GetHeaderLength(fixed, byteHeader) > recordLength) return STATUS_RECORD_PAST_END;
  return 0;
}

// Whether `parts` bytes follow the fixed part within the header's length.
bool PartsFit(const CKRVRecordReader& reader, const uint8_t* fixed, bool byteHeader, uint32_t parts) {
  // The sum is formed in 32 bits, and callers with two lengths widen the first before adding.
  // Lengths of 40000 and 30000 give 70000 and are refused; in 16 bits they would wrap to 4464 and
  // might pass. With the fixed part ending at 40 and 30 bytes of parts, a header length of 64
  // fails because 70 is larger.
  return reader.GetOffset() + parts <= GetHeaderLength(fixed, byteHeader);
}

// Copies what follows the parts up to the header's length, stores the new length and
// writes the fixed part back; a byte length cannot hold more than 255 bytes.
KRVSTATUS FinishViewMapRecord(CKRVRecordReader& reader, const RecordPartWriter& writer, uint16_t start, uint16_t type,
                              bool byteHeader, uint8_t* fixed) {
  // PartsFit must have succeeded for the parts read since, or this subtraction could go below
  // zero. With a header length of 100 and the reader at 90, 10 bytes are copied. Record bytes
  // beyond the header's length are not carried over.
  if (KRVSTATUS status = writer.Copy(reader, GetHeaderLength(fixed, byteHeader) - reader.GetOffset())) return status;
  // The length is measured from what was written since start, so it covers the fixed part, the new
  // parts and the copied rest.
  const uint16_t length = static_cast<uint16_t>(writer.out->GetUsed() - start);
  // This return leaves the unfinished record in the buffer; the shape's Rewrite removes it.
  if (byteHeader && length > kByteLengthMax) return MSG_RECORD_EXCEEDS_64K;
  SetHeaderLength(fixed, byteHeader, length);
  // Overwrites the zeros the caller put at start. Any field the caller changes must be set in
  // fixed before this point.
  return writer.out->WriteOdsAt(start, type, fixed);
}

}  // namespace

KRVSTATUS CKRVCDVMShape::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                 TextRewriteCallback callback, void* userData) {
  const ViewMapShapeLayout* shape = FindViewMapShape(GetKind());
  // A kind without a layout in the shape table is passed through unchanged.
  if (!shape) return AppendTo(out);
  const uint16_t start = out->GetUsed();
  CKRVRecordReader reader(GetData(), GetLength());
  alignas(8) uint8_t fixed[kFixedPartMax];
  if (uint16_t damage = ReadViewMapFixed(reader, shape->type, shape->byteHeader, fixed, GetLength()))
    return CopyDamaged(out, start, path, damage);
  const uint16_t header = shape->byteHeader ? RECORD_BYTE_HEADER_SIZE : RECORD_WORD_HEADER_SIZE;
  // The name and label lengths stand at the same distance behind either header, so the header's
  // size is added to find them in the fixed part.
  const uint16_t nameAt = header + VIEWMAP_SHAPE_NAME_LENGTH, labelAt = header + VIEWMAP_SHAPE_LABEL_LENGTH;
  uint16_t nameLength = GetFieldWord(fixed, nameAt), labelLength = GetFieldWord(fixed, labelAt);
  // This must come before the path is touched, because the name pushed below is read straight from
  // the record with the stored length.
  if (!PartsFit(reader, fixed, shape->byteHeader, uint32_t{nameLength} + labelLength))
    return CopyDamaged(out, start, path, STATUS_RECORD_PAST_END);
  // The entry carries the shape's old name: the cursor still stands on it and nothing has been
  // offered yet. A failed Push returns before anything is written to out.
  if (path) {
    path->Unwind();
    const auto* name = reader.GetCursor();
    if (KRVSTATUS status = path->Push(shape->locationCode, reinterpret_cast<const char*>(name),
                                      NameLengthBeforeNul(name, nameLength)))
      return status;
    path->MarkTopTransient();
  }
  const RecordPartWriter writer{flags, out, path, callback, userData};
  // Room for the fixed part comes first, then name and label in their stored order. Each Offer
  // replaces the length passed to it with the new one, which is why both are stored back only
  // afterwards.
  KRVSTATUS status = out->AppendZeros(reader.GetOffset());
  if (status == 0) status = writer.Offer(reader, 0, TEXT_PART_NAME, &nameLength);
  if (status == 0) status = writer.Offer(reader, 0, TEXT_PART_TEXT, &labelLength);
  if (status) return status;
  SetFieldWord(fixed, nameAt, nameLength);
  SetFieldWord(fixed, labelAt, labelLength);
  status = FinishViewMapRecord(reader, writer, start, shape->type, shape->byteHeader, fixed);
  // A shape with a one-byte length that grows from 250 to 260 bytes cannot be stored. The buffer
  // is put back to start so that no half-built record stays in it.
  if (status == MSG_RECORD_EXCEEDS_64K) out->SetUsed(start);
  return status;
}

KRVSTATUS CKRVCDVMDataset::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                   TextRewriteCallback callback, void* userData) {
  const uint16_t start = out->GetUsed();
  CKRVRecordReader reader(GetData(), GetLength());
  alignas(8) uint8_t fixed[kFixedPartMax];
  if (uint16_t damage = ReadViewMapFixed(reader, ODS_VIEWMAP_DATASET, false, fixed, GetLength()))
    return CopyDamaged(out, start, path, damage);
  uint16_t nameLength = GetFieldWord(fixed, VIEWMAP_DATASET_VIEW_NAME_LENGTH);
  if (!PartsFit(reader, fixed, false, nameLength)) return CopyDamaged(out, start, path, STATUS_RECORD_PAST_END);
  const RecordPartWriter writer{flags, out, path, callback, userData};
  KRVSTATUS status = out->AppendZeros(reader.GetOffset());
  if (status == 0) status = writer.Offer(reader, kDetailInitialView, TEXT_PART_TEXT, &nameLength);
  if (status) return status;
  // The new name length has to be in fixed before the finishing step writes it out.
  SetFieldWord(fixed, VIEWMAP_DATASET_VIEW_NAME_LENGTH, nameLength);
  return FinishViewMapRecord(reader, writer, start, ODS_VIEWMAP_DATASET, false, fixed);
}

KRVSTATUS CKRVCDVMAction::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                  TextRewriteCallback callback, void* userData) {
  const uint16_t start = out->GetUsed();
  CKRVRecordReader reader(GetData(), GetLength());
  alignas(8) uint8_t fixed[kFixedPartMax];
  if (uint16_t damage = ReadViewMapFixed(reader, ODS_VIEWMAP_ACTION, false, fixed, GetLength()))
    return CopyDamaged(out, start, path, damage);
  const ViewMapActionType* action = FindActionType(GetFieldWord(fixed, VIEWMAP_ACTION_TYPE));
  // Types that are not listed leave here before their part lengths are looked at, so those lengths
  // are not checked.
  if (!action) return AppendTo(out);
  uint16_t stringLength = GetFieldWord(fixed, VIEWMAP_ACTION_STRING_LENGTH);
  uint16_t extraLength = GetFieldWord(fixed, VIEWMAP_ACTION_EXTRA_LENGTH);
  if (!PartsFit(reader, fixed, false, uint32_t{stringLength} + extraLength))
    return CopyDamaged(out, start, path, STATUS_RECORD_PAST_END);
  const RecordPartWriter writer{flags, out, path, callback, userData};
  KRVSTATUS status = out->AppendZeros(reader.GetOffset());
  if (status == 0) status = writer.Offer(reader, action->detailKind, action->partKind, &stringLength);
  if (status) return status;
  // A script's object code is offered on its own flag; the callback may drop it.
  if (action->type == VIEWMAP_RUN_SCRIPT && (flags & REWRITE_OFFER_OBJECT_CODE) && extraLength) {
    const uint16_t partStart = out->GetUsed();
    status = writer.Offer(reader, 0, TEXT_PART_OBJECT_CODE, &extraLength);
    // Removal is an answer here, not an error: what was written for the part is taken back, its
    // length becomes 0 and the cleared status lets the record be finished without object code. Any
    // other nonzero status ends the rewrite below.
    if (status == MSG_REMOVE_ITEM) {
      out->SetUsed(partStart);
      extraLength = 0;
      status = 0;
    }
  } else {
    status = writer.Copy(reader, extraLength);
  }
  if (status) return status;
  SetFieldWord(fixed, VIEWMAP_ACTION_STRING_LENGTH, stringLength);
  SetFieldWord(fixed, VIEWMAP_ACTION_EXTRA_LENGTH, extraLength);
  return FinishViewMapRecord(reader, writer, start, ODS_VIEWMAP_ACTION, false, fixed);
}

KRVSTATUS CKRVCDVMAction::CollectReferences(uint32_t flags, CKRVLocationPath* path, DesignReferenceList* references) {
  CKRVRecordReader reader(GetData(), GetLength());
  alignas(8) uint8_t fixed[kFixedPartMax];
  // A damaged record counts as one without references, so collecting goes on without an error.
  if (ReadViewMapFixed(reader, ODS_VIEWMAP_ACTION, false, fixed, GetLength())) return 0;
  const ViewMapActionType* action = FindActionType(GetFieldWord(fixed, VIEWMAP_ACTION_TYPE));
  const uint8_t* target = nullptr;
  const uint16_t targetLength = GetFieldWord(fixed, VIEWMAP_ACTION_STRING_LENGTH);
  // The string must lie wholly within the record, or nothing is reported. The extra part is not
  // examined here, as it names no element.
  if (!action || !reader.Take(targetLength, &target)) return 0;
  // Actions that open a view or navigator or alias a folder name their target directly. The name
  // ends at its first NUL, even if the stored length runs on.
  if (action->referenceKind) {
    if (path) path->SetDetailKind(action->detailKind);
    return AddNamedReference(action->referenceKind, reinterpret_cast<const char*>(target),
                             NameLengthBeforeNul(target, targetLength), path, references);
  }
  // Formulas are searched only when the language service supplies a collector function; without
  // one the action reports nothing. Script and URL actions fall through to the final 0.
  if (action->type == VIEWMAP_RUN_FORMULA && GetLanguageServices().collectFormulaReferences) {
    if (path) path->SetDetailKind(action->detailKind);
    // The collector is a local that ends with this block, so the service may use its address only
    // during the call. What it finds goes to the caller's list through the pointer set here.
    ReferenceCollector collector;
    collector.path = path;
    collector.references = references;
    collector.formulaFollows = 1;
    collector.resultNamesElements = 1;
    GetLanguageServices().collectFormulaReferences(target, targetLength, &collector);
  }
  return 0;
}

// The fields of a form body: one node per field name below "Fields", its document written
// once per field record of that name.
#include <memory>

#include "core/items/ItemText.h"
#include "descriptions/RecordDescription.h"
#include "helpers/DamagedNote.h"
#include "model/BodyParts.h"
#include "model/QORDNodeClasses.h"
#include "records/FieldRecord.h"
#include "records/OdsRecordReaders.h"

namespace {

constexpr KRVSTATUS MSG_FIELDS = 74267;  // "Fields"
constexpr char kBodyItem[] = "$Body";

}  // namespace

// The name's extent comes from its span, so no terminating zero is needed.
CKRVString FieldRecordName(const CKRVCDRecord& field) {
  const std::span<const uint8_t> name = FieldRecord(field).name;
  return CKRVString(reinterpret_cast<const char*>(name.data()), name.size());
}

KRVSTATUS CQORDNode::AddField(int32_t* counter, const CKRVCDRecord& field, const CKRVCDRecord* extraField,
                              const CKRVCDRecord* extraField2, const CKRVCDRecord* embeddedControl,
                              const CKRVCDRecord* layoutField, const BodyPosition& position,
                              const CKRVFontList& fonts, const BodyPartContext& context, NOTEHANDLE designNote,
                              ORIGINATORID* originator, const CKRVCDRecord* resource) {
  const CKRVString name = FieldRecordName(field);
  // A record that is not whole is reported, but the field is still analysed with what could be
  // read.
  if (!FieldRecord(field).whole) ReportValueCut(designNote, kBodyItem, *this);
  CQORDNode* group = nullptr;
  if (KRVSTATUS status = GetGroupNode(MessageText(MSG_FIELDS), &group)) return status;
  FieldParts parts;
  // The parts mostly borrow: field, fonts and cursor point into the caller's objects, which must
  // live until Analyze returns.
  parts.field = &field;
  parts.extendedField = extraField;
  parts.secondExtendedField = extraField2;
  parts.embeddedControl = embeddedControl;
  if (layoutField) parts.layoutField = RecordSpan(*layoutField);
  parts.body = position.body;
  parts.cursor = position.at;
  parts.fonts = &fonts;
  // The field's own script lies in the design note under its name with a "$$" prefix, so a field
  // "Total" is looked up as "$$Total".
  ReadTextItem(designNote, CKRVString::Concat(CKRVString("$$"), name.GetText()), parts.script);
  parts.sharedFieldLink = resource;
  parts.paragraph = context.paragraph;
  parts.hideFormula = context.hideFormula;
  CQORDNode* found = nullptr;
  // A child of that name which is not a CQORDField counts as not found, and a new node gets the
  // same key.
  auto* node = group->FindChildByName(name, &found) == 0 ? dynamic_cast<CQORDField*>(found) : nullptr;
  if (!node) {
    node = static_cast<CQORDField*>(group->AddChild(std::make_unique<CQORDField>(GetContext())));
    node->SetKey(name);
  }
  // The number goes up for each record, not for each name: two records of one field share a node
  // but take two numbers.
  return node->Analyze((*counter)++, parts, originator);
}

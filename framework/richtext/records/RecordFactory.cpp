// The factory's tables: one per item data type, with what a signature outside it becomes.
#include "richtext/records/RecordFactory.h"

#include <memory>
#include <new>
#include <span>

#include "richtext/buffer/GrowBuffer.h"
#include "richtext/records/RecordClasses.h"
#include "rivov/types.h"

namespace {

// Turns a record's item type and signature into an object of the matching class. Both public
// creators end in ChooseMaker, which picks a table by item type, searches it by signature and
// returns a pointer to one instantiation of Make; calling that pointer builds the object. The
// tables are constant, so the code keeps no state between calls. The signature is also handed to
// the object as its kind, which lets one class serve several signatures.
typedef std::unique_ptr<CKRVCDRecord> (*RecordMaker)(int16_t kind, const void* bytes, uint16_t length);

// Every class named in a table needs a public constructor taking kind, bytes and length, and must
// derive from CKRVCDRecord, or its row does not compile.
template <class T>
std::unique_ptr<CKRVCDRecord> Make(int16_t kind, const void* bytes, uint16_t length) {
  // The nothrow form turns a failed allocation into a null pointer, which travels up to the caller
  // as an empty record.
  return std::unique_ptr<CKRVCDRecord>(new (std::nothrow) T(kind, bytes, length));
}

struct RecordClass {
  uint16_t signature;
  RecordMaker make;
};

// This family has no fallback: 0xFF84 is absent here, so in a query it becomes a plain
// CKRVCDRecord, although rich text maps it to CKRVCDField.
constexpr RecordClass kQueryRecords[] = {
    {0xFF82, Make<CKRVCDQueryTextTerm>}, {0xFF83, Make<CKRVCDQueryByField>},  {0xFF85, Make<CKRVCDQueryByField>},
    {0xFF87, Make<CKRVCDQueryByForm>},   {0xFF88, Make<CKRVCDQueryByFolder>}, {0xFF89, Make<CKRVCDQueryUsesForm>},
};

// Actions do not fall back to rich text either, so the signatures they share with it, such as
// 0xFFBE and 0xFF66, must be listed here again to get their class.
constexpr RecordClass kActionRecords[] = {
    {0xFF82, Make<CKRVCDSimpleActionModifyField>}, {0xFF83, Make<CKRVCDSimpleActionReply>},
    {0xFF84, Make<CKRVCDActionFormula>},           {0xFF85, Make<CKRVCDActionRivovScript>},
    {0xFF86, Make<CKRVCDSimpleActionSendMail>},    {0xFF87, Make<CKRVCDSimpleActionDBCopy>},
    {0xFF89, Make<CKRVCDSimpleActionByForm>},      {0xFF8C, Make<CKRVCDSimpleActionFolder>},
    {0xFF8D, Make<CKRVCDSimpleActionFolder>},      {0xFF8E, Make<CKRVCDSimpleActionFolder>},
    {0xFF8F, Make<CKRVCDSimpleActionNewsLetter>},  {0xFF90, Make<CKRVCDSimpleActionRunAgent>},
    {0xFF93, Make<CKRVCDActionJavaAgent>},         {0xFF94, Make<CKRVCDSimpleActionJava>},
    // Action bars ("$ACTIONS", "$V5ACTIONS") are stored as actions too: each action, its
    // extension and the event code of a JavaScript action.
    {0xFFBE, Make<CKRVCDAction>},                  {0xFF5E, Make<CKRVCDActionExt>},
    {0xFF66, Make<CKRVCDEvent>},                   {0xFFF9, Make<CKRVCDEvent>},
    {0xFF65, Make<CKRVCDBlobPart>},                {0xFFDC, Make<CKRVCDBlobPart>},
};

constexpr RecordClass kViewMapDatasetRecords[] = {{0xFF57, Make<CKRVCDVMDataset>}};

// These rows win over rich text because the family's own table is searched first: 0xFFBE is a
// CKRVCDVMPolygon here but a CKRVCDAction in rich text.
constexpr RecordClass kViewMapLayoutRecords[] = {
    {0x00B0, Make<CKRVCDVMBitmap>},      {0x00B1, Make<CKRVCDVMRect>},          {0x00B6, Make<CKRVCDVMRect>},
    {0x00B8, Make<CKRVCDVMRect>},        {0x00B9, Make<CKRVCDVMRect>},          {0x00B2, Make<CKRVCDVMPolygonBYTE>},
    {0x00C0, Make<CKRVCDVMPolygonBYTE>}, {0x00B3, Make<CKRVCDVMPolylineBYTE>},  {0x00B4, Make<CKRVCDVMRegion>},
    {0x00BF, Make<CKRVCDVMRegion>},      {0x00B5, Make<CKRVCDVMAction>},        {0xFFBA, Make<CKRVCDVMAction>},
    {0xFFBB, Make<CKRVCDVMText>},        {0xFFBC, Make<CKRVCDVMPolygon>},       {0xFFBE, Make<CKRVCDVMPolygon>},
    {0xFFBD, Make<CKRVCDVMPolyline>},
};

constexpr RecordClass kOutlineRecords[] = {{0x0050, Make<CKRVCDOutlineHeader>}, {0x0051, Make<CKRVCDOutlineEntry>}};

// Serves three ways: as the table of TYPE_COMPOSITE, as the second lookup for families that fall
// back, and as the only lookup for item types without a row in kFamilies.
constexpr RecordClass kRichTextRecords[] = {
    {0x0083, Make<CKRVCDPABReference>},      {0x00A6, Make<CKRVCDStyleName>},
    {0x00BC, Make<CKRVCDPABFormulaRef>},     {0xFF5A, Make<CKRVCDHRef>},
    {0xFF5B, Make<CKRVCDHRef>},              {0xFF71, Make<CKRVCDHRef>},
    {0xFF78, Make<CKRVCDHRef>},              {0xFFF6, Make<CKRVCDHRef>},
    {0xFF5D, Make<CKRVCDEmbeddedCalender>},  {0xFF5E, Make<CKRVCDActionExt>},
    {0xFF64, Make<CKRVCDEmbeddedExtraInfo>}, {0xFF65, Make<CKRVCDBlobPart>},
    {0xFFDC, Make<CKRVCDBlobPart>},          {0xFF66, Make<CKRVCDEvent>},
    {0xFFF9, Make<CKRVCDEvent>},             {0xFF69, Make<CKRVCDEmbeddedSchedExt>},
    {0xFF6D, Make<CKRVCDDECSField>},         {0xFF74, Make<CKRVCDHotspotBegin>},
    {0xFF7E, Make<CKRVCDHotspotBegin>},      {0xFFA9, Make<CKRVCDHotspotBegin>},
    {0xFFAD, Make<CKRVCDHotspotBegin>},      {0xFF75, Make<CKRVCDTarget>},
    {0xFFF2, Make<CKRVCDTarget>},            {0xFF76, Make<CKRVCDCaption>},
    {0xFF7A, Make<CKRVCDIDName>},            {0xFF7B, Make<CKRVCDIDName>},
    {0xFF80, Make<CKRVCDTextProperty>},      {0xFF82, Make<CKRVCDPABDefinition>},
    {0xFF84, Make<CKRVCDField>},             {0xFF8A, Make<CKRVCDField>},
    {0xFF85, Make<CKRVCDText>},              {0xFF8B, Make<CKRVCDFontTable>},
    {0xFF8E, Make<CKRVCDHeader>},            {0xFF8F, Make<CKRVCDKeyword>},
    {0xFFAB, Make<CKRVCDButton>},            {0xFFAC, Make<CKRVCDBar>},
    {0xFFB0, Make<CKRVCDExtField>},          {0xFFB1, Make<CKRVCDLSObject>},
    {0xFFBB, Make<CKRVCDPABHide>},           {0xFFBE, Make<CKRVCDAction>},
    {0xFFC3, Make<CKRVCDTextEffect>},        {0xFFCA, Make<CKRVCDAltText>},
    {0xFFCE, Make<CKRVCDHTMLFormula>},       {0xFFE3, Make<CKRVCDTableLabel>},
    {0xFFE9, Make<CKRVCDFieldHint>},         {0xFFEC, Make<CKRVCDEmbeddedOutline>},
    {0xFFED, Make<CKRVCDEmbeddedView>},      {0xFFF0, Make<CKRVCDFrameset>},
    {0xFFF1, Make<CKRVCDFrame>},             {0xFFF4, Make<CKRVCDMapElement>},
    {0xFFFB, Make<CKRVCDPreTableBegin>},     {0xFFFD, Make<CKRVCDEmbeddedSchedule>},
    {0xFFFE, Make<CKRVCDExt2Field>},         {0xFFFF, Make<CKRVCDEmbeddedEdit>},
};

// Each record-structured item type: its own table, and whether a signature outside it is
// looked up as rich text (else it is a plain record). Rich text itself comes last.
struct RecordFamily {
  uint16_t family;
  // A view of one of the static tables above, not a copy.
  std::span<const RecordClass> records;
  bool fallsBackToRichText;
};

// IsCompositeType reads this list too, so a new row changes both the choice of class and which
// item types count as composite.
constexpr RecordFamily kFamilies[] = {
    {TYPE_QUERY, kQueryRecords, false},
    {TYPE_ACTION, kActionRecords, false},
    {TYPE_VIEWMAP_DATASET, kViewMapDatasetRecords, true},
    {TYPE_VIEWMAP_LAYOUT, kViewMapLayoutRecords, true},
    {TYPE_OUTLINE, kOutlineRecords, true},
    {TYPE_COMPOSITE, kRichTextRecords, false},
};

// The first match wins and the rows need no order; null tells the caller to try the next rule.
const RecordClass* Find(std::span<const RecordClass> records, uint16_t signature) {
  for (const RecordClass& entry : records)
    if (entry.signature == signature) return &entry;
  return nullptr;
}

// Never returns null, so the result can be called unchecked. For example, 0xFF84 under
// TYPE_OUTLINE misses the outline table, falls back and yields CKRVCDField; under TYPE_ACTION it
// yields CKRVCDActionFormula.
RecordMaker ChooseMaker(uint16_t family, uint16_t signature) {
  for (const RecordFamily& entry : kFamilies) {
    if (entry.family != family) continue;
    if (const RecordClass* found = Find(entry.records, signature)) return found->make;
    if (!entry.fallsBackToRichText) return Make<CKRVCDRecord>;
    // Leaves the loop for the rich-text lookup below, where an unlisted family also arrives.
    break;
  }
  const RecordClass* found = Find(kRichTextRecords, signature);
  return found ? found->make : Make<CKRVCDRecord>;
}

}  // namespace

bool IsCompositeType(uint16_t dataType) {
  for (const RecordFamily& entry : kFamilies)
    if (entry.family == dataType) return true;
  return false;
}

// The signature is reinterpreted as signed, so 0xFFBE reaches the object as kind -66. Since the
// status is 0 even when allocation fails, callers must test *record as well.
KRVSTATUS CreateCDRecord(uint16_t family, uint16_t signature, const void* bytes, uint16_t length,
                         std::unique_ptr<CKRVCDRecord>* record) {
  *record = ChooseMaker(family, signature)(static_cast<int16_t>(signature), bytes, length);
  return 0;
}

KRVSTATUS CreateCDRecordFromParts(uint16_t family, uint16_t signature, uint16_t structureType,
                                  const void* structure, std::unique_ptr<CKRVCDRecord>* record,
                                  uint16_t payloadLength, const void* payload) {
  // Cleared first so that an early return below leaves null rather than the previous record.
  record->reset();
  std::unique_ptr<CKRVGrowBuffer> buffer;
  if (KRVSTATUS status = CKRVGrowBuffer::Create(&buffer)) return status;
  // The structure goes in before the payload because it carries the record header, which has to
  // open the finished bytes.
  if (KRVSTATUS status = buffer->AppendOds(structureType, structure)) return status;
  if (KRVSTATUS status = buffer->AppendBytes(payload, payloadLength)) return status;
  // The buffer dies on return; that is fine because the record object holds its own copy of the
  // bytes.
  return CreateCDRecord(family, signature, buffer->GetData(), buffer->GetUsed(), record);
}

// The simple-action rewrite frame, its table of layouts, the modify-by-form field entries,
// the Java action's source offer, and the references simple actions name.
#include "richtext/records/CDSimpleActions.h"

#include <span>

#include "core/design/DesignElementKind.h"
#include "core/messages/FrameworkMessageIds.h"
#include "richtext/location/LocationPath.h"
#include "richtext/records/ActionQueryLayout.h"
#include "richtext/records/FixedPart.h"
#include "richtext/rewrite/DesignServices.h"
#include "rivov/ods.h"

// One offered part: its length field's offset in the fixed part, its detail kind, and the
// action flag bit that makes it a compiled formula (0: always text).
struct SimpleActionPart {
  uint16_t lengthOffset;
  int32_t detailKind;
  uint32_t formulaBit;
};

// A simple action's fixed part (platform type, or raw above 471), its own location entry,
// its parts in record order, and the design element it names (kind 0: none) by which part.
struct SimpleActionLayout {
  uint16_t type;
  int32_t locationCode;
  std::span<const SimpleActionPart> parts;
  int32_t referenceKind = 0;
  size_t namedPart = 0;
  bool fieldEntriesFirst = false;  // modify by form: field entries precede the parts
  bool offersJavaSource = false;   // Java: the source offer follows the parts
};

namespace {

constexpr int32_t kLocationSimpleAction = 72;  // "Simple Action"
constexpr int32_t kLocationAgent = 84;         // "Agent"

// Detail kinds of the family (the system's location words).
enum : int32_t {
  kDetailName = 8, kDetailClassName = 40, kDetailServer = 44, kDetailFileName = 45, kDetailBody = 47,
  kDetailTo = 48, kDetailCc = 49, kDetailBcc = 50, kDetailSubject = 51, kDetailFormName = 52,
  kDetailFieldName = 53, kDetailValue = 54, kDetailAgentName = 55, kDetailSource = 120,
};

// The five mail parts from `at`; bits 0x08 to 0x40 of the action's flags make the first
// four compiled formulas.
constexpr SimpleActionPart MailPart(uint16_t at, int32_t detail, uint32_t bit) { return {at, detail, bit}; }
constexpr SimpleActionPart kSendMailParts[] = {
    MailPart(SEND_MAIL_LENGTHS, kDetailTo, MAIL_TO_FORMULA),
    MailPart(SEND_MAIL_LENGTHS + 2, kDetailCc, MAIL_CC_FORMULA),
    MailPart(SEND_MAIL_LENGTHS + 4, kDetailBcc, MAIL_BCC_FORMULA),
    MailPart(SEND_MAIL_LENGTHS + 6, kDetailSubject, MAIL_SUBJECT_FORMULA),
    MailPart(SEND_MAIL_LENGTHS + 8, kDetailBody, 0)};
constexpr SimpleActionPart kNewsLetterParts[] = {
    {NEWSLETTER_VIEW_NAME_LENGTH, kDetailName, 0},
    MailPart(NEWSLETTER_LENGTHS, kDetailTo, MAIL_TO_FORMULA),
    MailPart(NEWSLETTER_LENGTHS + 2, kDetailCc, MAIL_CC_FORMULA),
    MailPart(NEWSLETTER_LENGTHS + 4, kDetailBcc, MAIL_BCC_FORMULA),
    MailPart(NEWSLETTER_LENGTHS + 6, kDetailSubject, MAIL_SUBJECT_FORMULA),
    MailPart(NEWSLETTER_LENGTHS + 8, kDetailBody, 0)};
constexpr SimpleActionPart kDBCopyParts[] = {{DB_COPY_SERVER_LENGTH, kDetailServer, 0},
                                             {DB_COPY_DATABASE_LENGTH, kDetailFileName, 0}};
constexpr SimpleActionPart kNameParts[] = {{FOLDER_NAME_LENGTH, kDetailName, 0}};
constexpr SimpleActionPart kFormNameParts[] = {{BY_FORM_NAME_LENGTH, kDetailFormName, 0}};
constexpr SimpleActionPart kModifyFieldParts[] = {{MODIFY_FIELD_NAME_LENGTH, kDetailFieldName, 0},
                                                  {MODIFY_FIELD_VALUE_LENGTH, kDetailValue, 0}};
constexpr SimpleActionPart kReplyParts[] = {{REPLY_BODY_LENGTH, kDetailBody, 0}};
constexpr SimpleActionPart kAgentNameParts[] = {{RUN_AGENT_NAME_LENGTH, kDetailAgentName, 0}};
constexpr SimpleActionPart kJavaParts[] = {{JAVA_CLASS_NAME_LENGTH, kDetailClassName, 0}};

const SimpleActionLayout kSendMail{ODS_ACTION_SEND_MAIL, 80, kSendMailParts};                 // "Send Mail"
const SimpleActionLayout kDBCopy{ODS_ACTION_COPY_TO_DATABASE, 73, kDBCopyParts};              // "Copy to Database"
const SimpleActionLayout kMoveToFolder{ODS_ACTION_FOLDER, 77, kNameParts, DESIGN_KIND_FOLDER};    // "Move to Folder"
const SimpleActionLayout kCopyToFolder{ODS_ACTION_FOLDER, 74, kNameParts, DESIGN_KIND_FOLDER};    // "Copy to Folder"
const SimpleActionLayout kRemoveFromFolder{ODS_ACTION_FOLDER, 78, kNameParts, DESIGN_KIND_FOLDER};  // "Remove from folder"
const SimpleActionLayout kByForm{ODS_ACTION_BY_FORM, 76, kFormNameParts, DESIGN_KIND_FORM, 0, true};  // "Modify field by form"
const SimpleActionLayout kModifyField{ODS_ACTION_MODIFY_FIELD, 75, kModifyFieldParts};        // "Modify Field"
const SimpleActionLayout kReply{ODS_ACTION_REPLY, 79, kReplyParts};                           // "Reply to"
const SimpleActionLayout kNewsLetter{ODS_ACTION_NEWSLETTER, 82, kNewsLetterParts, DESIGN_KIND_VIEW};  // "Newsletter"
const SimpleActionLayout kRunAgent{ODS_ACTION_RUN_AGENT, kLocationAgent, kAgentNameParts, DESIGN_KIND_AGENT};
const SimpleActionLayout kJava{ODS_ACTION_JAVA, kLocationAgent, kJavaParts, 0, 0, false, true};

constexpr uint16_t kTypeWordLength = 2;

enum : uint16_t { kFixedPartMax = 64 };

// The frame's arguments and what it has read.
struct SimpleActionFrame {
  const SimpleActionLayout& layout;
  RecordPartWriter writer;
  CKRVRecordReader reader;
  alignas(8) uint8_t fixed[kFixedPartMax] = {};
};

// Reads the fixed part and checks that the parts fit the record: 0 or the damage.
uint16_t ReadSimpleActionFixed(SimpleActionFrame& frame, uint16_t recordLength) {
  if (!frame.reader.ReadOds(frame.layout.type, frame.fixed, kFixedPartMax)) return STATUS_RECORD_TOO_SHORT;
  if (GetFieldWord(frame.fixed, 2) > recordLength) return STATUS_RECORD_PAST_END;
  return 0;
}

// Enters the list's entry (transient, so that the actions of one list never nest) and the
// action's own.
KRVSTATUS EnterSimpleAction(CKRVLocationPath* path, int32_t locationCode) {
  if (!path) return 0;
  path->Unwind();
  if (KRVSTATUS status = path->Push(kLocationSimpleAction)) return status;
  path->MarkTopTransient();
  return path->Push(locationCode);
}

// One modify-by-form field entry: its name, its typed value, its trailing bytes.
KRVSTATUS RewriteFieldEntry(SimpleActionFrame& frame) {
  const RecordPartWriter& writer = frame.writer;
  CKRVRecordReader& reader = frame.reader;
  uint8_t entry[CONDITION_FIXED_LENGTH];
  if (!reader.ReadOds(ODS_FIELD_CONDITION, entry, sizeof entry)) return STATUS_RECORD_PAST_END;
  const uint16_t oldName = GetFieldWord(entry, CONDITION_NAME_LENGTH);
  const uint16_t oldValue = GetFieldWord(entry, CONDITION_VALUE_LENGTH);
  const uint32_t used = uint32_t{sizeof entry} + oldName + oldValue;
  if (GetFieldWord(entry, CONDITION_LENGTH) < used) return STATUS_RECORD_PAST_END;
  const uint16_t trailing = static_cast<uint16_t>(GetFieldWord(entry, CONDITION_LENGTH) - used);
  const uint16_t entryStart = writer.out->GetUsed();
  KRVSTATUS status = writer.out->AppendZeros(sizeof entry);
  uint16_t nameLength = oldName;
  if (status == 0) status = writer.Offer(reader, kDetailFieldName, TEXT_PART_TEXT, &nameLength);
  if (status) return status;
  const uint8_t* value = nullptr;
  if (!reader.Take(oldValue, &value)) return STATUS_RECORD_PAST_END;
  if (writer.path) writer.path->SetDetailKind(kDetailValue);
  const uint16_t valueStart = writer.out->GetUsed();
  status = writer.out->AppendBytes(value, oldValue < kTypeWordLength ? oldValue : kTypeWordLength);
  if (status == 0 && oldValue >= kTypeWordLength)
    status = RewriteNestedValue(value, oldValue, writer.flags, writer.out, writer.path, writer.callback,
                                writer.userData);
  if (status == 0) status = writer.Copy(reader, trailing);
  if (status) return status;
  SetFieldWord(entry, CONDITION_NAME_LENGTH, nameLength);
  SetFieldWord(entry, CONDITION_VALUE_LENGTH, static_cast<uint16_t>(writer.out->GetUsed() - valueStart - trailing));
  SetFieldWord(entry, CONDITION_LENGTH, static_cast<uint16_t>(writer.out->GetUsed() - entryStart));
  return writer.out->WriteOdsAt(entryStart, ODS_FIELD_CONDITION, entry);
}

KRVSTATUS RewriteFieldEntries(SimpleActionFrame& frame) {
  const uint16_t count = GetFieldWord(frame.fixed, BY_FORM_FIELD_COUNT);
  for (uint16_t i = 0; i < count; ++i)
    if (KRVSTATUS status = RewriteFieldEntry(frame)) return status;
  return 0;
}

// Offers the Java action's source as an empty part on the Java flag; whatever the callback
// writes goes to a scratch buffer and is dropped.
KRVSTATUS OfferJavaSource(const RecordPartWriter& writer) {
  if (writer.path) writer.path->SetDetailKind(kDetailSource);
  if (!(writer.flags & REWRITE_OFFER_JAVA) || !writer.callback) return 0;
  CKRVGrowBuffer scratch;
  if (scratch.InitFixed()) return MSG_OUT_OF_MEMORY;
  return writer.callback(TEXT_PART_JAVA_CODE, "", 0, writer.flags | REWRITE_FIND_ONLY, &scratch, writer.path,
                         writer.userData);
}

KRVSTATUS RewriteSimpleActionParts(SimpleActionFrame& frame) {
  const RecordPartWriter& writer = frame.writer;
  KRVSTATUS status = writer.out->AppendZeros(frame.reader.GetOffset());
  if (status == 0 && frame.layout.fieldEntriesFirst) status = RewriteFieldEntries(frame);
  const uint32_t actionFlags = frame.layout.type == ODS_ACTION_JAVA ? 0 : GetFieldLong(frame.fixed, ACTION_FLAGS);
  for (const SimpleActionPart& part : frame.layout.parts) {
    if (status) return status;
    uint16_t length = GetFieldWord(frame.fixed, part.lengthOffset);
    const int32_t kind = (actionFlags & part.formulaBit) ? TEXT_PART_FORMULA : TEXT_PART_TEXT;
    status = writer.Offer(frame.reader, part.detailKind, kind, &length);
    SetFieldWord(frame.fixed, part.lengthOffset, length);
  }
  if (status == 0 && frame.layout.offersJavaSource) status = OfferJavaSource(writer);
  // Bytes behind the parts (a Java action's code path and lists) are kept.
  const uint16_t recordLength = GetFieldWord(frame.fixed, 2);
  if (status == 0 && frame.reader.GetOffset() > recordLength) status = STATUS_RECORD_PAST_END;
  if (status == 0) status = writer.Copy(frame.reader, recordLength - frame.reader.GetOffset());
  return status;
}

}  // namespace

KRVSTATUS CKRVCDSimpleAction::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                      TextRewriteCallback callback, void* userData) {
  const SimpleActionLayout* layout = GetLayout();
  if (!layout) return AppendTo(out);
  if (KRVSTATUS status = EnterSimpleAction(path, layout->locationCode)) return status;
  const uint16_t start = out->GetUsed();
  SimpleActionFrame frame{*layout, {flags, out, path, callback, userData}, {GetData(), GetLength()}};
  uint16_t damage = ReadSimpleActionFixed(frame, GetLength());
  KRVSTATUS status = damage ? 0 : RewriteSimpleActionParts(frame);
  if (status == STATUS_RECORD_PAST_END) damage = STATUS_RECORD_PAST_END;
  if (damage) status = CopyDamaged(out, start, path, damage);
  CKRVLocationPath::Pop(path);
  if (status || damage) return status;
  SetFieldWord(frame.fixed, 2, static_cast<uint16_t>(out->GetUsed() - start));
  return out->WriteOdsAt(start, layout->type, frame.fixed);
}

KRVSTATUS CKRVCDSimpleAction::CollectReferences(uint32_t flags, CKRVLocationPath* path,
                                                DesignReferenceList* references) {
  const SimpleActionLayout* layout = GetLayout();
  if (!layout || !layout->referenceKind) return 0;
  if (EnterSimpleAction(path, layout->locationCode)) return 0;
  SimpleActionFrame frame{*layout, {flags, nullptr, path, nullptr, nullptr}, {GetData(), GetLength()}};
  bool readable = ReadSimpleActionFixed(frame, GetLength()) == 0;
  if (readable && layout->fieldEntriesFirst) {
    const uint8_t* entry = nullptr;
    for (uint16_t i = GetFieldWord(frame.fixed, BY_FORM_FIELD_COUNT); readable && i > 0; --i)
      readable = frame.reader.GetRemaining() >= kTypeWordLength &&
                 frame.reader.Take(ReadLittleWord(frame.reader.GetCursor()), &entry);
  }
  const uint8_t* name = nullptr;
  KRVSTATUS status = 0;
  for (size_t i = 0; readable && i <= layout->namedPart; ++i) {
    const SimpleActionPart& part = layout->parts[i];
    const uint16_t length = GetFieldWord(frame.fixed, part.lengthOffset);
    readable = frame.reader.Take(length, &name);
    if (readable && i == layout->namedPart) {
      if (path) path->SetDetailKind(part.detailKind);
      status = AddNamedReference(layout->referenceKind, reinterpret_cast<const char*>(name),
                                 NameLengthBeforeNul(name, length), path, references);
    }
  }
  CKRVLocationPath::Pop(path);
  return status;
}

const SimpleActionLayout* CKRVCDSimpleActionSendMail::GetLayout() const { return &kSendMail; }
const SimpleActionLayout* CKRVCDSimpleActionDBCopy::GetLayout() const { return &kDBCopy; }
const SimpleActionLayout* CKRVCDSimpleActionByForm::GetLayout() const { return &kByForm; }
const SimpleActionLayout* CKRVCDSimpleActionModifyField::GetLayout() const { return &kModifyField; }
const SimpleActionLayout* CKRVCDSimpleActionReply::GetLayout() const { return &kReply; }
const SimpleActionLayout* CKRVCDSimpleActionNewsLetter::GetLayout() const { return &kNewsLetter; }
const SimpleActionLayout* CKRVCDSimpleActionRunAgent::GetLayout() const { return &kRunAgent; }
const SimpleActionLayout* CKRVCDSimpleActionJava::GetLayout() const { return &kJava; }

// The folder action's entry follows its signature.
const SimpleActionLayout* CKRVCDSimpleActionFolder::GetLayout() const {
  switch (static_cast<uint16_t>(GetKind())) {
    case 0xFF8C: return &kMoveToFolder;
    case 0xFF8D: return &kCopyToFolder;
    case 0xFF8E: return &kRemoveFromFolder;
    default: return nullptr;
  }
}

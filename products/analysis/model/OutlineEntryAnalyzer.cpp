// The outline entry analyzer: one "COEN00" document per entry of an outline, named after
// the entry's number and label, with its options, link, image, target, hide-when formula and
// alias. The values after the entry's fixed part are read in stored order; a value, or a
// resource reference inside one, that runs past the entry ends the reading there, and the
// items written so far stay.
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/hostui/Reporting.h"
#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "core/items/LittleEndianWords.h"
#include "core/messages/MessageText.h"
#include "items/AnalysisItemNames.h"
#include "model/FormFamilyItems.h"
#include "model/PartDocument.h"
#include "model/QORDNodeClasses.h"
#include "model/QordMessageIds.h"
#include "model/RecordKinds.h"
#include "render/code/CodeRichText.h"
#include "richtext/buffer/RecordFixedPart.h"
#include "richtext/records/CDHRef.h"
#include "richtext/records/CDOutlineEntry.h"
#include "rivov/note.h"
#include "writers/FormulaCode.h"
#include "writers/KeywordTables.h"
#include "writers/LinkProperties.h"
#include "xref/FieldCrossReference.h"

namespace {

// The document of an entry.
constexpr ElementIdentity kEntry = {44, "COEN00", 108};
constexpr uint16_t kSaveFlags = UPDATE_NAME_KEY_WARNING;

// Fields of the entry's fixed part besides the value lengths (stored outlines depend on them).
enum : uint16_t { ENTRY_FLAGS = 4, ENTRY_INDENT = 14, ENTRY_TYPE = 38 };

// Entry types: ordinary entries up to 32000, then the special ones (the platform's values).
enum : uint16_t {
  ENTRY_TYPE_ORDINARY_MAX = 32000,
  ENTRY_TYPE_TOOLBAR = 0xFFF0,
  ENTRY_TYPE_OTHER_VIEWS = 0xFFFC,
  ENTRY_TYPE_OTHER_FOLDERS = 0xFFFD,
};

// Entry flags: the private form of the other-views and other-folders labels, the options and
// the hide-when settings, each list in its written order.
constexpr uint32_t kPrivateFlag = 0x4;
constexpr BitKeyword kOptionBits[] = {{0x200, "NOSELECTION"}, {0x400, "NOIMAGE"}, {0x40000, "READONLY"}};
constexpr BitKeyword kHideWhenBits[] = {{0x20, "Formula"}, {0x10, "Web"}, {0x02, "Rivov"}};

// A source or image value: 2 leading bytes (counted by the value's length), then a resource
// reference record whose word at 2 counts its own bytes.
constexpr size_t kLinkLeadingBytes = 2;
constexpr size_t kResourceLengthAt = 2;

constexpr const char* kImageItems[] = {"foenGraphicName", "foenGraphicFormula", "foenGraphic"};

// The values after the fixed part, each behind its stored length.
class EntryValues {
 public:
  enum State { ABSENT, PRESENT, ENDED };

  explicit EntryValues(RecordFixedPart& part) : m_part(part), m_ended(!part.IsRead()) {}

  // The value whose length stands at `lengthOffset`; once one runs past the entry every
  // later one is ENDED too.
  State Next(uint16_t lengthOffset, std::span<const uint8_t>* value) {
    if (m_ended) return ENDED;
    const uint16_t length = m_part.Word(lengthOffset);
    if (length == 0) return ABSENT;
    const uint8_t* bytes = nullptr;
    if (!m_part.Cursor().Take(length, &bytes)) return End();
    *value = {bytes, length};
    return PRESENT;
  }
  // A typed value: its type word and the data after it.
  State NextTyped(uint16_t lengthOffset, uint16_t* type, std::span<const uint8_t>* data) {
    std::span<const uint8_t> value;
    const State state = Next(lengthOffset, &value);
    if (state != PRESENT) return state;
    if (value.size() < sizeof(uint16_t)) return End();
    *type = ReadLittleWord(value.data());
    *data = value.subspan(sizeof(uint16_t));
    return PRESENT;
  }
  // A source or image value: `record` is its resource reference, or empty when the bytes
  // after the leading two are none (their first word in `signature`, 0 when too short).
  State NextLink(uint16_t lengthOffset, std::span<const uint8_t>* record, uint16_t* signature) {
    std::span<const uint8_t> value;
    const State state = Next(lengthOffset, &value);
    if (state != PRESENT) return state;
    if (value.size() < kLinkLeadingBytes) return End();
    const std::span<const uint8_t> rest = value.subspan(kLinkLeadingBytes);
    *signature = rest.size() >= sizeof(uint16_t) ? ReadLittleWord(rest.data()) : 0;
    *record = {};
    if (static_cast<int16_t>(*signature) != CD_KIND_RESOURCE) return PRESENT;
    const uint16_t length = rest.size() >= kResourceLengthAt + 2 ? ReadLittleWord(rest.data() + kResourceLengthAt) : 0;
    if (length < kResourceLengthAt + 2 || length > rest.size()) return End();
    *record = rest.first(length);
    return PRESENT;
  }

 private:
  RecordFixedPart& m_part;
  bool m_ended;

  State End() {
    m_ended = true;
    return ENDED;
  }
};

CKRVString TextOf(std::span<const uint8_t> data) {
  return CKRVString(reinterpret_cast<const char*>(data.data()), data.size());
}

CKRVString Message(KRVSTATUS id) {
  CKRVString text;
  LoadMessageString(id, &text);
  return text;
}

// A label stored without a value: named by the entry type; `written` false for ordinary
// entries, whose name stands only in the document's name.
CKRVString DefaultLabel(uint16_t type, uint32_t flags, bool* written) {
  const bool isPrivate = flags & kPrivateFlag;
  *written = type > ENTRY_TYPE_ORDINARY_MAX;
  if (type == ENTRY_TYPE_OTHER_VIEWS) return Message(isPrivate ? MSG_QORD_OTHER_PRIVATE_VIEWS : MSG_QORD_OTHER_VIEWS);
  if (type == ENTRY_TYPE_OTHER_FOLDERS)
    return Message(isPrivate ? MSG_QORD_OTHER_PRIVATE_FOLDERS : MSG_QORD_OTHER_FOLDERS);
  return Message(MSG_QORD_OUTLINE_ENTRY);
}

// "foenLabel" (and "foenLabelFormula" for a computed label); the label the name shows.
CKRVString WriteLabel(NOTEHANDLE note, const RecordFixedPart& part, EntryValues& values, FieldCrossReference* xref) {
  uint16_t type = 0;
  std::span<const uint8_t> data;
  CKRVString label;
  bool written = true;
  if (values.NextTyped(OUTLINE_ENTRY_TITLE_LENGTH, &type, &data) != EntryValues::PRESENT) {
    label = DefaultLabel(part.Word(ENTRY_TYPE), part.Dword(ENTRY_FLAGS), &written);
  } else if (type == TYPE_FORMULA) {
    label = Message(MSG_QORD_COMPUTED_TITLE);
    WriteFormulaCode(note, "foenLabelFormula", data, xref);
  } else {
    label = TextOf(data);
  }
  if (written) WriteTextItem(note, "foenLabel", label);
  return label;
}

void WriteName(NOTEHANDLE note, int32_t number, const CKRVString& label) {
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "%d. ", number);
  const CKRVString name((std::string(prefix) + label.GetText()).c_str());
  WriteTextItem(note, QORD_ITEM_NAME, name);
  WriteTextItem(note, QORD_ITEM_KEY, name);
}

void WriteOptions(NOTEHANDLE note, const RecordFixedPart& part) {
  const uint32_t flags = part.Dword(ENTRY_FLAGS);
  std::vector<CKRVString> options;
  if (part.Word(ENTRY_TYPE) == ENTRY_TYPE_TOOLBAR) options.emplace_back("TOOLBAR");
  AddBitKeywords(flags, kOptionBits, &options);
  WriteTextListFromList(note, "foenOptions", options);
  std::vector<CKRVString> hideWhen;
  AddBitKeywords(flags, kHideWhenBits, &hideWhen);
  WriteTextListFromList(note, "foenHideWhenOptions", hideWhen);
}

std::unique_ptr<CKRVCDRecord> ReferenceRecord(std::span<const uint8_t> record) {
  return std::make_unique<CKRVCDRecord>(RESOURCE_EMBEDDED_KIND, record.data(), static_cast<uint16_t>(record.size()));
}

// The "flnk" link items; a source that is no resource reference is logged.
EntryValues::State WriteSource(NOTEHANDLE note, EntryValues& values) {
  std::span<const uint8_t> record;
  uint16_t signature = 0;
  const EntryValues::State state = values.NextLink(OUTLINE_ENTRY_SOURCE_LENGTH, &record, &signature);
  if (state == EntryValues::ABSENT) DeleteLinkTargetItems(note, "flnk");
  if (state != EntryValues::PRESENT) return state;
  if (record.empty())
    HostLogPrintf(1, "Outline Entry: Unknown source type: %.4X\n", static_cast<unsigned>(signature));
  else
    WriteLinkProperties(note, "flnk", *ReferenceRecord(record), nullptr);
  return state;
}

// "foenHasImage" and the "foenGraphic" items; an image that is no resource reference is
// passed over.
EntryValues::State WriteImage(CQORDNode* entry, NOTEHANDLE note, EntryValues& values) {
  WriteTextItem(note, "foenHasImage", CKRVString("0"));
  std::span<const uint8_t> record;
  uint16_t signature = 0;
  const EntryValues::State state = values.NextLink(OUTLINE_ENTRY_IMAGE_LENGTH, &record, &signature);
  if (state == EntryValues::ABSENT) {
    for (const char* item : kImageItems) DeleteItemAll(note, item);
  } else if (!record.empty()) {
    WriteImageResourceReference(entry, note, "foenGraphic", *ReferenceRecord(record), nullptr);
    WriteTextItem(note, "foenHasImage", CKRVString("1"));
  }
  return state;
}

EntryValues::State WriteTarget(NOTEHANDLE note, EntryValues& values, FieldCrossReference* xref) {
  uint16_t type = 0;
  std::span<const uint8_t> data;
  const EntryValues::State state = values.NextTyped(OUTLINE_ENTRY_TARGET_LENGTH, &type, &data);
  if (state == EntryValues::ABSENT) {
    DeleteItemAll(note, "foenTargetFormula");
    DeleteItemAll(note, "foenTarget");
  } else if (state == EntryValues::PRESENT && type == TYPE_FORMULA) {
    WriteFormulaCode(note, "foenTargetFormula", data, xref);
  } else if (state == EntryValues::PRESENT) {
    CreateCodeCompoundText(note, "foenTarget", TextOf(data), 0);
  }
  return state;
}

EntryValues::State WriteHideWhen(NOTEHANDLE note, EntryValues& values, FieldCrossReference* xref) {
  uint16_t type = 0;
  std::span<const uint8_t> data;
  const EntryValues::State state = values.NextTyped(OUTLINE_ENTRY_HIDE_LENGTH, &type, &data);
  if (state == EntryValues::ABSENT) DeleteItemAll(note, "foenHideWhenFormula");
  if (state == EntryValues::PRESENT && type == TYPE_FORMULA) WriteFormulaCode(note, "foenHideWhenFormula", data, xref);
  return state;
}

void WriteAlias(NOTEHANDLE note, EntryValues& values) {
  uint16_t type = 0;
  std::span<const uint8_t> data;
  if (values.NextTyped(OUTLINE_ENTRY_ALIAS_LENGTH, &type, &data) == EntryValues::PRESENT)
    WriteTextItem(note, "foenAlias", TextOf(data));
}

// The entry's own items, in the order of its values; reading ends at the first value that
// runs past the entry.
void WriteEntryItems(CQORDNode* entry, NOTEHANDLE note, int32_t number, std::span<const uint8_t> record,
                     FieldCrossReference* xref) {
  RecordFixedPart part(record, ODS_OUTLINE_ENTRY);
  EntryValues values(part);
  WriteElementIdentity(note, kEntry);
  ItemSetNumber(note, QORD_ITEM_SORT, number);
  WriteName(note, number, WriteLabel(note, part, values, xref));
  ItemSetNumber(note, "foenIndent", part.Word(ENTRY_INDENT));
  WriteOptions(note, part);
  if (WriteSource(note, values) == EntryValues::ENDED) return;
  if (WriteImage(entry, note, values) == EntryValues::ENDED) return;
  if (WriteTarget(note, values, xref) == EntryValues::ENDED) return;
  if (WriteHideWhen(note, values, xref) == EntryValues::ENDED) return;
  WriteAlias(note, values);
}

}  // namespace

KRVSTATUS CQORDOutlineEntry::Analyze(int32_t number, std::span<const uint8_t> entry) {
  NOTEHANDLE note = NULLHANDLE;
  KRVSTATUS status = CreateNodeDocument(this, &note);
  if (status != 0) return status;
  FieldCrossReference xref;
  WriteEntryItems(this, note, number, entry, &xref);
  WriteFieldCrossReference(xref, note);
  WriteHeaderFields(note, false);
  WriteParentRef(note, 0);
  status = SaveNodeDocument(this, note, kSaveFlags, nullptr);
  NoteClose(note);
  return status;
}

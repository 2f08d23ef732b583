// Rewrites and references of the query records.
#include "richtext/records/CDQueryRecords.h"

#include <cstring>
#include <iterator>
#include <string>

#include "core/design/DesignElementKind.h"
#include "richtext/location/LocationPath.h"
#include "richtext/records/FixedPart.h"
#include "richtext/rewrite/DesignServices.h"
#include "rivov/ods.h"
#include "rivov/textlist.h"

namespace {

// Location codes and detail kinds of the query records.
constexpr int32_t kLocationQuery = 87;         // "Query"
constexpr int32_t kLocationInFolder = 88;      // "In Folder"
constexpr int32_t kLocationByFormUsed = 89;    // "By Form Used"
constexpr int32_t kLocationByForm = 90;        // "By Form"
constexpr int32_t kLocationByField = 91;       // "By Field"
constexpr int32_t kLocationByAuthor = 92;      // "By Author"
constexpr int32_t kDetailName = 8;             // "Name"
constexpr int32_t kDetailFormName = 52;        // "Form Name"
constexpr int32_t kDetailFieldName = 53;       // "Field Name"
constexpr int32_t kDetailValue = 54;           // "Value"
// The same number as kLocationByAuthor, but from a separate set: location codes go to EnterQuery,
// detail kinds describe a part under the current entry. The two must not be merged or swapped.
constexpr int32_t kDetailWordsAndPhrases = 92;  // "Words and Phrases"

// Each term's 32-bit length: its low word is the part's length.
constexpr uint16_t TermAt(uint16_t index) { return static_cast<uint16_t>(QUERY_TERM_LENGTHS + 4 * index); }
// The table for terms that are offered. Rows follow the index, four bytes apart, so term 3 has its
// length at QUERY_TERM_LENGTHS + 12. Keep one row per term up to QUERY_TERM_COUNT: a row left out
// would be zero-filled and point at offset 0.
constexpr RawPart kTermParts[QUERY_TERM_COUNT] = {
    {TermAt(0), kDetailWordsAndPhrases, TEXT_PART_TEXT}, {TermAt(1), kDetailWordsAndPhrases, TEXT_PART_TEXT},
    {TermAt(2), kDetailWordsAndPhrases, TEXT_PART_TEXT}, {TermAt(3), kDetailWordsAndPhrases, TEXT_PART_TEXT},
    {TermAt(4), kDetailWordsAndPhrases, TEXT_PART_TEXT}, {TermAt(5), kDetailWordsAndPhrases, TEXT_PART_TEXT},
    {TermAt(6), kDetailWordsAndPhrases, TEXT_PART_TEXT}, {TermAt(7), kDetailWordsAndPhrases, TEXT_PART_TEXT},
    {TermAt(8), kDetailWordsAndPhrases, TEXT_PART_TEXT}, {TermAt(9), kDetailWordsAndPhrases, TEXT_PART_TEXT},
};
// The same ten offsets as bare lengths, for a record whose terms are carried over without being
// offered.
constexpr uint16_t kTermLengths[QUERY_TERM_COUNT] = {TermAt(0), TermAt(1), TermAt(2), TermAt(3), TermAt(4),
                                                     TermAt(5), TermAt(6), TermAt(7), TermAt(8), TermAt(9)};
// The order matters beyond the stored layout: the by-author rewrite passes &kFieldParts[1] to
// offer the value alone, so the value must stay second.
constexpr RawPart kFieldParts[] = {{QUERY_FIELD_NAME_LENGTH, kDetailFieldName, TEXT_PART_TEXT},
                                   {QUERY_FIELD_VALUE_LENGTH, kDetailValue, TEXT_PART_TEXT}};
constexpr uint16_t kFieldNameLength[] = {QUERY_FIELD_NAME_LENGTH};
constexpr uint16_t kFieldBothLengths[] = {QUERY_FIELD_NAME_LENGTH, QUERY_FIELD_VALUE_LENGTH};
constexpr RawPart kFolderParts[] = {{QUERY_FOLDER_NAME_LENGTH, kDetailName, TEXT_PART_TEXT}};

// Every query record replaces the previous one's transient "Query" entry, then enters its
// own place (code 0: none), which it leaves again whatever happened.
void EnterQuery(CKRVLocationPath* path, int32_t code) {
  EnterTransientLocation(path, kLocationQuery);
  if (path && code) path->Push(code);
}
// The rewrite call is written as the `status` argument, so it has finished before this body pops
// the entry. `code` must be the one given to EnterQuery; with 0 nothing was pushed and nothing is
// popped. The "Query" entry itself stays on the path.
KRVSTATUS LeaveQuery(CKRVLocationPath* path, int32_t code, KRVSTATUS status) {
  if (path && code) CKRVLocationPath::Pop(path);
  return status;
}

// The low word of the record's flags, which holds every flag read here.
uint16_t QueryFlags(const CKRVCDRecord& record) {
  return StoredWord(record.GetData(), record.GetLength(), QUERY_FLAGS);
}

// Whether every term length fits in its low word; a longer one cannot fit the record.
bool TermLengthsFitWords(const CKRVCDRecord& record) {
  CKRVRecordReader reader(record.GetData(), record.GetLength());
  uint8_t fixed[RAW_FIXED_PART_MAX];
  if (!reader.ReadOds(ODS_QUERY_TEXT_TERM, fixed, sizeof fixed)) return true;  // damage reported by the rewrite
  // Looks at the high word of each length, two bytes after the low one. A stored length of 65541
  // (0x00010005) has the low word 5, so without this test it would pass for a term of 5 bytes and
  // the parts after it would be read from the wrong place.
  for (uint16_t i = 0; i < QUERY_TERM_COUNT; ++i)
    if (ReadLittleWord(fixed + TermAt(i) + 2) != 0) return false;
  return true;
}

// A field condition's value: its type word, then data that the design library rewrites as
// an item value of that type (copied unchanged without it). *length becomes the bytes
// written, type included.
KRVSTATUS RewriteConditionValue(CKRVRecordReader& reader, const RecordPartWriter& writer, uint16_t* length) {
  if (writer.path) writer.path->SetDetailKind(kDetailValue);
  // Too short to hold a type word, so there is nothing to interpret; the byte, if there is one, is
  // carried over and *length stays right as it is.
  if (*length < 2) return writer.Copy(reader, *length);
  const uint8_t* value = nullptr;
  // Takes the whole value at once, so the reader already stands at the condition's remaining
  // bytes, whatever the nested rewrite does with the value.
  if (!reader.Take(*length, &value)) return STATUS_RECORD_PAST_END;
  // Marked before the type word is written, so that the new length counts it: 2 type bytes and 11
  // bytes of rewritten data give 13.
  const uint16_t start = writer.out->GetUsed();
  KRVSTATUS status = writer.out->AppendBytes(value, 2);
  if (status == 0)
    status = RewriteNestedValue(value, *length, writer.flags, writer.out, writer.path, writer.callback, writer.userData);
  *length = static_cast<uint16_t>(writer.out->GetUsed() - start);
  return status;
}

// One field condition: its field name and value, then its other bytes unchanged; its
// lengths follow what was written.
KRVSTATUS RewriteCondition(CKRVRecordReader& reader, const RecordPartWriter& writer) {
  uint8_t entry[RAW_FIXED_PART_MAX];
  if (!reader.ReadOds(ODS_FIELD_CONDITION, entry, sizeof entry)) return STATUS_RECORD_PAST_END;
  const uint16_t entryLength = ReadLittleWord(entry + CONDITION_LENGTH);
  uint16_t nameLength = ReadLittleWord(entry + CONDITION_NAME_LENGTH);
  uint16_t valueLength = ReadLittleWord(entry + CONDITION_VALUE_LENGTH);
  const uint32_t own = OdsStructureLength(ODS_FIELD_CONDITION);
  // The sum is formed in 32 bits, so two large lengths cannot wrap around and pass. The first test
  // must stay first: it ensures that entryLength is at least `own`, without which the subtraction
  // in the second would wrap.
  if (entryLength < own + nameLength + valueLength || entryLength - own > reader.GetRemaining())
    return STATUS_RECORD_PAST_END;
  // Must be worked out before the name and value are rewritten, since both lengths are then
  // replaced by the written ones. If `own` were 8, an entry of 20 bytes with a name of 5 and a
  // value of 6 would leave 1 byte.
  const uint32_t rest = entryLength - own - nameLength - valueLength;
  const uint16_t start = writer.out->GetUsed();
  // Holds the place of the fixed part, whose lengths are known only once the name and value have
  // been written; WriteOdsAt fills it at the end.
  KRVSTATUS status = writer.out->AppendZeros(own);
  if (status == 0) status = writer.Offer(reader, kDetailFieldName, TEXT_PART_TEXT, &nameLength);
  if (status == 0) status = RewriteConditionValue(reader, writer, &valueLength);
  // Besides keeping these bytes, this moves the reader to the start of the next condition, or to
  // the form name after the last one.
  if (status == 0) status = writer.Copy(reader, rest);
  if (status) return status;
  // Measured from the output, so it covers the fixed part, the new name and value and the
  // remaining bytes. SkipConditions steps from entry to entry by such a length.
  WriteLittleWord(entry + CONDITION_LENGTH, static_cast<uint16_t>(writer.out->GetUsed() - start));
  WriteLittleWord(entry + CONDITION_NAME_LENGTH, nameLength);
  WriteLittleWord(entry + CONDITION_VALUE_LENGTH, valueLength);
  return writer.out->WriteOdsAt(start, ODS_FIELD_CONDITION, entry);
}

// What follows a by-form record's fixed part: the field conditions, then the form name.
KRVSTATUS WriteConditionsAndForm(CKRVRecordReader& reader, uint8_t* fixed, const RecordPartWriter& writer, void*) {
  // The count needs no update, because each condition read is written back as exactly one
  // condition.
  const uint16_t count = ReadLittleWord(fixed + QUERY_FORM_ENTRY_COUNT);
  // Conditions vary in size, so the form name can be found only by going through all of them in
  // order. The first failure ends the record's rewrite.
  for (uint16_t i = 0; i < count; ++i)
    if (KRVSTATUS status = RewriteCondition(reader, writer)) return status;
  uint16_t formLength = ReadLittleWord(fixed + QUERY_FORM_NAME_LENGTH);
  const KRVSTATUS status = writer.Offer(reader, kDetailFormName, TEXT_PART_TEXT, &formLength);
  // The new length is put into `fixed`, not into the output; the fixed part belongs to the caller.
  WriteLittleWord(fixed + QUERY_FORM_NAME_LENGTH, formLength);
  return status;
}

// What follows a uses-form record's fixed part: one text list of form names.
KRVSTATUS WriteFormList(CKRVRecordReader& reader, uint8_t*, const RecordPartWriter& writer, void*) {
  // No length word is consulted: the list is taken to be all that remains of the record. For the
  // same reason the length after the offer is stored nowhere here.
  uint16_t length = static_cast<uint16_t>(reader.GetRemaining());
  return writer.Offer(reader, kDetailFormName, TEXT_PART_TEXT_LIST, &length);
}

// Naming: a name stored with its length ends at an embedded NUL.
std::string StoredName(const uint8_t* bytes, uint16_t length) {
  // The search is bounded by the stored length, so a name without a NUL is taken whole. Six bytes
  // holding "Memo", a NUL and a pad byte give the 4 characters "Memo"; a name that starts with a
  // NUL gives an empty string.
  const char* text = reinterpret_cast<const char*>(bytes);
  const void* nul = std::memchr(text, 0, length);
  return std::string(text, nul ? static_cast<const char*>(nul) - text : length);
}

KRVSTATUS AddReference(DesignReferenceList* references, int32_t kind, const std::string& name,
                       CKRVLocationPath* path) {
  // The narrowing loses nothing for names from StoredName, which are never longer than the 16-bit
  // length they were stored with.
  return AddNamedReference(kind, name.data(), static_cast<uint16_t>(name.size()), path, references);
}

// Steps over the conditions without decoding them, leaving the reader at the form name. False
// means that a condition does not fit and the name cannot be located.
bool SkipConditions(CKRVRecordReader& reader, const uint8_t* fixed) {
  const uint16_t count = ReadLittleWord(fixed + QUERY_FORM_ENTRY_COUNT);
  for (uint16_t i = 0; i < count; ++i) {
    uint16_t entryLength = 0;
    const uint8_t* entry = nullptr;
    // The entry's length includes the length word just read, so an entry of 20 bytes has 18 left
    // to take. A length below 2 must be refused first, as the unsigned subtraction would wrap to a
    // huge count.
    if (!reader.ReadWord(&entryLength) || entryLength < 2 || !reader.Take(entryLength - 2u, &entry)) return false;
  }
  return true;
}

// A query that names one element: the name whose length stands at `lengthOffset` of the
// fixed part of `type`, found after what `skip` steps over, under `code` and `detailKind`.
struct NamingQuery {
  uint16_t type;
  uint16_t lengthOffset;
  // Null when the name directly follows the fixed part. Otherwise it must leave the reader at the
  // first byte of the name.
  bool (*skip)(CKRVRecordReader&, const uint8_t*);
  int32_t code;
  int32_t detailKind;
  // The kind of design element the name is recorded as, separate from the location code and detail
  // kind that say where it was found.
  int32_t referenceKind;
};
// The skip mirrors WriteConditionsAndForm, which also handles the conditions before the form name;
// a change to that order has to be made in both.
constexpr NamingQuery kByForm = {ODS_QUERY_BY_FORM,   QUERY_FORM_NAME_LENGTH, SkipConditions, kLocationByForm,
                                 kDetailFormName,     DESIGN_KIND_FORM};
constexpr NamingQuery kByFolder = {ODS_QUERY_BY_FOLDER, QUERY_FOLDER_NAME_LENGTH, nullptr, kLocationInFolder,
                                   kDetailName,         DESIGN_KIND_FOLDER};

// A name that does not fit the record names nothing. The status of adding the name.
KRVSTATUS CollectNamed(const CKRVCDRecord& record, const NamingQuery& query, CKRVLocationPath* path,
                       DesignReferenceList* references) {
  // Enters the same place as the record's rewrite, so a reference is reported under the same
  // location as the text it comes from.
  EnterQuery(path, query.code);
  if (path) path->SetDetailKind(query.detailKind);
  CKRVRecordReader reader(record.GetData(), record.GetLength());
  uint8_t fixed[RAW_FIXED_PART_MAX];
  const uint8_t* bytes = nullptr;
  KRVSTATUS status = 0;
  // The order is needed: ReadOds fills `fixed` and moves the reader past it, and the skip function
  // relies on both. A record that fails either step leaves the status at 0, so damage does not
  // stop the collecting.
  if (reader.ReadOds(query.type, fixed, sizeof fixed) && (!query.skip || query.skip(reader, fixed))) {
    const uint16_t length = ReadLittleWord(fixed + query.lengthOffset);
    if (reader.Take(length, &bytes))
      status = AddReference(references, query.referenceKind, StoredName(bytes, length), path);
  }
  return LeaveQuery(path, query.code, status);
}

}  // namespace

KRVSTATUS CKRVCDQueryTextTerm::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                       TextRewriteCallback callback, void* userData) {
  EnterQuery(path, 0);
  // Tested before anything of this record is written, so the current end of the output is also the
  // record's start, which CopyDamaged is given.
  if (!TermLengthsFitWords(*this)) return CopyDamaged(out, out->GetUsed(), path, STATUS_RECORD_PAST_END);
  // With this flag the terms go in as bare lengths and the list of offered parts is empty, so the
  // callback is not given them as search words.
  if (QueryFlags(*this) & QUERY_TERM_COPIED)
    return RewriteRawRecord(ODS_QUERY_TEXT_TERM, kTermLengths, std::size(kTermLengths), nullptr, 0, flags, out, path,
                            callback, userData);
  return RewriteRawRecord(ODS_QUERY_TEXT_TERM, nullptr, 0, kTermParts, std::size(kTermParts), flags, out, path,
                          callback, userData);
}

KRVSTATUS CKRVCDQueryByField::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                      TextRewriteCallback callback, void* userData) {
  const uint16_t queryFlags = QueryFlags(*this);
  // Tested before the date flag, so a record carrying both is handled as a by-author query.
  if (queryFlags & QUERY_FIELD_BY_AUTHOR) {
    EnterQuery(path, kLocationByAuthor);
    // The field name is passed as a bare length and only the value as an offered part, under the
    // value's detail kind.
    return LeaveQuery(path, kLocationByAuthor,
                      RewriteRawRecord(ODS_QUERY_BY_FIELD, kFieldNameLength, std::size(kFieldNameLength),
                                       &kFieldParts[1], 1, flags, out, path, callback, userData));
  }
  if (queryFlags & QUERY_FIELD_BY_DATE) {
    EnterQuery(path, 0);
    // Neither name nor value is offered. EnterQuery was called with code 0, so there is no entry
    // to pop and LeaveQuery is not needed.
    return RewriteRawRecord(ODS_QUERY_BY_FIELD, kFieldBothLengths, std::size(kFieldBothLengths), nullptr, 0, flags,
                            out, path, callback, userData);
  }
  // Reached when neither flag is set: here both the field name and the value are offered.
  EnterQuery(path, kLocationByField);
  return LeaveQuery(path, kLocationByField,
                    RewriteRawRecord(ODS_QUERY_BY_FIELD, nullptr, 0, kFieldParts, std::size(kFieldParts), flags, out,
                                     path, callback, userData));
}

KRVSTATUS CKRVCDQueryByForm::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                     TextRewriteCallback callback, void* userData) {
  EnterQuery(path, kLocationByForm);
  // The parts tables stay empty because the number of conditions varies from record to record,
  // which a table of fixed offsets cannot express. The tail does that work instead.
  const RawTail tail{WriteConditionsAndForm, nullptr};
  return LeaveQuery(path, kLocationByForm,
                    RewriteRawRecord(ODS_QUERY_BY_FORM, nullptr, 0, nullptr, 0, flags, out, path, callback, userData,
                                     &tail));
}

KRVSTATUS CKRVCDQueryByFolder::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                       TextRewriteCallback callback, void* userData) {
  EnterQuery(path, kLocationInFolder);
  return LeaveQuery(path, kLocationInFolder,
                    RewriteRawRecord(ODS_QUERY_BY_FOLDER, nullptr, 0, kFolderParts, std::size(kFolderParts), flags,
                                     out, path, callback, userData));
}

KRVSTATUS CKRVCDQueryUsesForm::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                       TextRewriteCallback callback, void* userData) {
  EnterQuery(path, kLocationByFormUsed);
  // A tail is used because the form names are a text list filling the rest of the record, not a
  // part with a length in the fixed part.
  const RawTail tail{WriteFormList, nullptr};
  return LeaveQuery(path, kLocationByFormUsed,
                    RewriteRawRecord(ODS_QUERY_USES_FORM, nullptr, 0, nullptr, 0, flags, out, path, callback,
                                     userData, &tail));
}

KRVSTATUS CKRVCDQueryByForm::CollectReferences(uint32_t flags, CKRVLocationPath* path,
                                               DesignReferenceList* references) {
  return CollectNamed(*this, kByForm, path, references);
}

KRVSTATUS CKRVCDQueryByFolder::CollectReferences(uint32_t flags, CKRVLocationPath* path,
                                                 DesignReferenceList* references) {
  return CollectNamed(*this, kByFolder, path, references);
}

KRVSTATUS CKRVCDQueryUsesForm::CollectReferences(uint32_t flags, CKRVLocationPath* path,
                                                 DesignReferenceList* references) {
  EnterQuery(path, kLocationByFormUsed);
  if (path) path->SetDetailKind(kDetailFormName);
  CKRVRecordReader reader(GetData(), GetLength());
  uint8_t fixed[RAW_FIXED_PART_MAX];
  // The tests build on each other: the fixed part must be read before the cursor stands at the
  // list, two bytes must remain, and ListCheck must accept the list before its count and entries
  // are read.
  if (reader.ReadOds(ODS_QUERY_USES_FORM, fixed, sizeof fixed) && reader.GetRemaining() >= 2 &&
      ListCheck(reader.GetCursor(), 0, reader.GetRemaining()) == NOERROR) {
    const uint16_t count = ListEntryCount(reader.GetCursor(), 0);
    for (uint16_t i = 0; i < count; ++i) {
      const char* text = nullptr;
      uint16_t length = 0;
      // An entry that cannot be read is passed over and the later ones are still collected,
      // whereas a failure to add a reference ends the loop.
      if (ListEntryGet(reader.GetCursor(), 0, i, &text, &length) != NOERROR) continue;
      const std::string name = StoredName(reinterpret_cast<const uint8_t*>(text), length);
      // This early return also goes through LeaveQuery; a plain return would leave the "By Form
      // Used" entry on the path for the records that follow.
      if (KRVSTATUS status = AddReference(references, DESIGN_KIND_FORM, name, path))
        return LeaveQuery(path, kLocationByFormUsed, status);
    }
  }
  // Also reached when the list is missing or fails its check: such a record names nothing and is
  // not an error here.
  return LeaveQuery(path, kLocationByFormUsed, 0);
}

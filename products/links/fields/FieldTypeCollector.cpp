// Field records to field map entries: shared-field references followed, "$" fields left
// out, the field's flags mapped to the item flags they stand for.
#include "fields/FieldTypeCollector.h"

#include "core/handles/INAPHandle.h"
#include "design/itemvalues/ItemComposite.h"
#include "fields/DesignNoteByName.h"
#include "fields/FieldRecordParts.h"
#include "fields/FieldTypeLabel.h"
#include "records/LinkCheckLists.h"
#include "rivov/types.h"

namespace {

// Walks the field records of a design note's body and puts each named field into the collector's
// map, which is shared by the calls for a form and its parts. A reference to a shared field adds
// nothing itself: the shared field's own note is opened and walked by the same function, which may
// recurse further. The list of open shared fields stops that recursion from running in a circle.
constexpr char kBodyItem[] = "$Body";
constexpr char kInternalPrefix = '$';

// Field flags and the field-map flags they stand for.
struct FlagMapping {
  uint16_t field;
  uint16_t mapped;
};
constexpr FlagMapping kFlagMappings[] = {
    {FIELD_FLAG_AUTHORS, FIELD_TYPE_AUTHORS},     {FIELD_FLAG_NAMES, FIELD_TYPE_NAMES},
    {FIELD_FLAG_READERS, FIELD_TYPE_READERS},     {FIELD_FLAG_PROTECTED, FIELD_TYPE_PROTECTED},
    {FIELD_FLAG_KEYWORDS, FIELD_TYPE_KEYWORDS},   {FIELD_FLAG_SECTION, FIELD_TYPE_SECTION},
};

// Translates bit by bit: record flags 0x0204 (names and keywords) become 0x4040 in the map.
FieldTypeInfo FieldType(const FieldRecordParts& field) {
  FieldTypeInfo info;
  info.type = field.dataType;
  for (const FlagMapping& mapping : kFlagMappings)
    if (field.flags & mapping.field) info.flags |= mapping.mapped;
  if (field.IsComputedForDisplay()) info.flags |= FIELD_TYPE_COMPUTED_FOR_DISPLAY;
  if (info.type == FIELD_DATA_TYPE_AUTHORS) {
    info.type = TYPE_TEXT;
    info.flags |= FIELD_TYPE_AUTHORS | FIELD_TYPE_NAMES;
  }
  return info;
}

// The list works as a stack of the walks in progress. If A places B and B places A, the second A
// returns at once; A placed twice side by side is walked twice. A shared field that cannot be
// opened is skipped without a status.
void CollectSharedField(const CKRVString& name, FieldTypeCollector* collector) {
  for (const CKRVString& open : collector->openSharedFields)
    if (SameTextNoCase(open, name)) return;
  CINAPNoteHandle shared;
  if (OpenDesignNoteByName(collector->designs, name, DESIGN_KIND_SHARED_FIELD, &shared.handle)) return;
  // Set only after the open succeeded, so a failed open leaves nothing marked as owned.
  shared.owns = true;
  collector->openSharedFields.push_back(name);
  CollectFieldTypes(shared.handle, collector);
  collector->openSharedFields.pop_back();
}

}  // namespace

KRVSTATUS CollectFieldTypes(NOTEHANDLE designNote, void* userData) {
  auto* collector = static_cast<FieldTypeCollector*>(userData);
  KRVSTATUS status = 0;
  const CKRVItemComposite body(designNote, kBodyItem, &status);
  if (status) return status;
  for (const auto& record : body.GetRecords()) {
    FieldRecordParts field;
    if (record->GetKind() != CD_KIND_FIELD || !ReadFieldRecordParts(record->GetData(), record->GetLength(), &field))
      continue;
    if (field.flags & FIELD_FLAG_SHARED_REFERENCE)
      CollectSharedField(field.name, collector);
    else if (!field.name.IsEmpty() && field.name[0] != kInternalPrefix) {
      // Emplace alone would keep an earlier entry, and assigning to it would keep the old spelling
      // of the key, which the consistency check compares exactly.
      collector->fields->erase(field.name);  // the later definition, under its own name
      collector->fields->emplace(field.name, FieldType(field));
    }
  }
  return 0;
}

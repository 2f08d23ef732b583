// The field consistency check: a document's items against the fields of its form, the
// form's subforms and the shared fields they place.
#include <cstring>
#include <string>

#include "core/messages/MessageText.h"
#include "fields/FieldFilter.h"
#include "fields/FieldTypeCollector.h"
#include "fields/FieldTypeLabel.h"
#include "records/LinkCheckRun.h"
#include "records/NoteCheckContext.h"
#include "records/QuesselMessageIds.h"
#include "rivov/item.h"
#include "rivov/types.h"

namespace {

// Compares the items of a document with the field map of its form and gathers four lists: items
// without a field, fields without an item, differing types or flags, and stored items of
// display-only fields. The field map comes from the run's cache or from a walk over the form and
// its parts. Each item that meets its field removes it from a working copy of the map, so what
// remains at the end are the fields no item matched. The four lists go out together as one result.
constexpr char kFormItem[] = "FORM";

// Design and item types an item may carry for its field: the same, or one value where the
// field allows a list.
bool CompatibleTypes(uint16_t design, uint16_t item) {
  // The rule runs one way: a text item fits a text-list field, but a text-list item in a plain
  // text field is a difference.
  return design == item || (design == TYPE_TEXT_LIST && item == TYPE_TEXT) ||
         (design == TYPE_NUMBER_RANGE && item == TYPE_NUMBER) || (design == TYPE_TIME_RANGE && item == TYPE_TIME);
}

// Whether a field and its item differ: another type, or a text field's security flag
// (anything but keywords) missing on the item.
bool Differs(const FieldTypeInfo& design, const FieldTypeInfo& item) {
  if (!CompatibleTypes(design.type, item.type)) return true;
  if (design.type != TYPE_TEXT && design.type != TYPE_TEXT_LIST) return false;
  // Extra flags on the item are ignored. With design flags 0x4020 (keywords and authors) the
  // wanted bits are 0x0020, so item flags 0x0024 pass and 0x0004 differ.
  const uint16_t wanted = design.flags & ~FIELD_TYPE_KEYWORDS;
  return (wanted & item.flags) != wanted;
}

CKRVString NameAndLength(const CKRVString& name, uint32_t length) {
  const std::string text = std::string(name.GetText()) + " (" + std::to_string(length) + ")";
  return CKRVString(text.c_str());
}

// Compares the exact spelling, which the map lookup does not, since its keys ignore case.
bool SameName(const CKRVString& left, const char* right) { return std::strcmp(left.GetText(), right) == 0; }

CKRVString DifferenceText(const CKRVString& name, const FieldTypeInfo& design, const FieldTypeInfo& item) {
  CKRVString text;
  FormatMessageString(MSG_QUESSEL_FIELD_TYPE_DIFFERENCE, &text, name.GetText(),
                      FieldTypeLabel(design.type, design.flags).GetText(),
                      FieldTypeLabel(item.type, item.flags).GetText());
  return text;
}

bool HasDifferences(const FieldMismatchDetail& detail) {
  return !detail.designFields.empty() || !detail.documentFields.empty() || !detail.differences.empty() ||
         !detail.storedDisplayFields.empty();
}

}  // namespace

void NoteCheckContext::CheckFieldConsistency(LinkCheckResultList& results) {
  if (KRVSTATUS status = ReopenContextNote(*this)) {
    results.emplace_back(0, LINK_RESULT_OTHER, STATUS_KIND_EVALUATION, status);
    return;
  }
  // Leaves without adding a result, even when CHECK_REPORT_ALL is set.
  if (!(noteClass & NOTE_CLASS_DOCUMENT) || formName.IsEmpty()) return;
  FieldTypeMap design;
  if (run && run->formFields.count(formName)) {
    // This must be a copy: matched fields are erased below, and erasing them in the cache would
    // spoil the next document that uses the form.
    design = run->formFields.at(formName);
  } else {
    FieldTypeCollector collector;
    collector.fields = &design;
    collector.designs = designRivov;
    // The walk has already added a result for its failure. Nothing is cached then, so the next
    // document with this form tries again.
    if (ForEachFormPart(results, true, CollectFieldTypes, &collector)) return;
    if (run) run->formFields.emplace(formName, design);
  }
  FieldTypeMap items;
  NoteItemCollector itemCollector{note, 0, {}, &items};
  ItemScan(note, CollectNoteItems, &itemCollector);

  FieldMismatchDetail detail;
  const bool skipEmpty = options & CHECK_NO_EMPTY_FIELDS;
  for (const auto& [name, item] : items) {
    if (FieldFilterContains(fieldFilter, name)) continue;
    const auto found = design.find(name);
    // A name that differs only in case counts as unmatched on both sides: the item is listed here,
    // and the field stays in the map for the last loop.
    if (found == design.end() || !SameName(found->first, name)) {
      detail.documentFields.push_back(NameAndLength(name, item.valueLength));
      continue;
    }
    const FieldTypeInfo& field = found->second;
    // Tested before the types are compared, because a display-only field should have no stored
    // item whatever its type.
    if (field.flags & FIELD_TYPE_COMPUTED_FOR_DISPLAY)
      detail.storedDisplayFields.push_back(NameAndLength(name, item.valueLength));
    else if (Differs(field, item) && !(skipEmpty && item.valueLength == 0))
      detail.differences.push_back(DifferenceText(name, field, item));
    // The erase comes last because it ends the life of `field`. A field that differs is erased
    // too, so it is not also listed as missing.
    design.erase(found);
  }
  for (const auto& [name, field] : design)
    if (!(field.flags & FIELD_TYPE_COMPUTED_FOR_DISPLAY) && !FieldFilterContains(fieldFilter, name) &&
        !SameName(name, kFormItem))
      detail.designFields.push_back(name);

  if (HasDifferences(detail)) {
    detail.filled = 1;
    detail.formName = formName;
    LinkCheckResult result(0, LINK_RESULT_FIELDS_INCONSISTENT, STATUS_KIND_MESSAGE, MSG_QUESSEL_FIELDS_DO_NOT_MATCH);
    result.detailKind = DETAIL_KIND_FIELD;
    result.fields = std::move(detail);
    results.push_back(std::move(result));
  } else if (options & CHECK_REPORT_ALL) {
    results.emplace_back(1, LINK_RESULT_NO_ERROR, STATUS_KIND_LOOKUP, 0);
  }
}

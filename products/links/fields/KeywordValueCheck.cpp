// The keyword value check: the values a document stores in keyword fields against the
// choices its form offers, computed over an in-memory copy of the document.
#include "core/handles/INAPHandle.h"
#include "fields/FormulaOnNote.h"
#include "fields/KeywordChoices.h"
#include "records/LinkCheckLists.h"
#include "records/LinkCheckRun.h"
#include "records/NoteCheckContext.h"
#include "rivov/item.h"
#include "rivov/memory.h"
#include "rivov/note.h"

namespace {

constexpr size_t kTypeWordSize = 2;

// The item names of the copy, each once (names equal but for case count as one).
std::vector<CKRVString> ItemNames(NOTEHANDLE copy) {
  NoteItemCollector collector{copy, 0, {}, nullptr};
  ItemScan(copy, CollectNoteItems, &collector);
  std::vector<CKRVString> names;
  for (const CKRVString& name : collector.names)
    if (names.empty() || !SameTextNoCase(names.back(), name)) names.push_back(name);
  return names;
}

// The stored values of a text or text-list item (none for another type); false for an
// item without value bytes, which is not checked.
bool ReadStoredValues(NOTEHANDLE copy, const CKRVString& name, std::vector<CKRVString>* values) {
  uint16_t type = 0;
  DHANDLE block = NULLHANDLE;
  uint32_t length = 0;
  if (ItemInfo(copy, name.GetText(), static_cast<uint16_t>(name.GetLength()), nullptr, &type, &block, &length) ||
      length <= kTypeWordSize)
    return false;
  const auto* bytes = static_cast<const uint8_t*>(MemLock(block));
  if (!bytes) return false;
  if (type == TYPE_TEXT_LIST)
    *values = TextListEntries(bytes + kTypeWordSize, length - kTypeWordSize);
  else if (type == TYPE_TEXT)
    values->emplace_back(reinterpret_cast<const char*>(bytes + kTypeWordSize), size_t{length - kTypeWordSize});
  MemUnlock(block);
  return true;
}

}  // namespace

void NoteCheckContext::CheckKeywordValues(LinkCheckResultList& results) {
  if (KRVSTATUS status = ReopenContextNote(*this)) {
    results.emplace_back(0, LINK_RESULT_OTHER, STATUS_KIND_EVALUATION, status);
    return;
  }
  if (!(noteClass & NOTE_CLASS_DOCUMENT) || formName.IsEmpty()) return;
  CINAPNoteHandle copy;
  if (KRVSTATUS status = NoteCopy(note, &copy.handle)) {
    results.emplace_back(0, LINK_RESULT_OTHER, STATUS_KIND_EVALUATION, status);
    return;
  }
  copy.owns = true;
  KeywordChoiceMap choices;
  if (run && run->formKeywords.count(formName)) {
    choices = run->formKeywords.at(formName);
  } else {
    KeywordChoiceCollector collector{copy.handle, &choices, designRivov};
    // A missing form is the field check's to report: it runs whenever this check does.
    LinkCheckResultList walked;
    const KRVSTATUS walk = ForEachFormPart(walked, false, CollectKeywordChoices, &collector);
    for (LinkCheckResult& result : walked)
      if (result.code != LINK_RESULT_MISSING_DEPENDENCY) results.push_back(std::move(result));
    if (walk) return;
    if (run) run->formKeywords.emplace(formName, choices);
  }
  for (const CKRVString& name : ItemNames(copy.handle)) {
    const auto field = choices.find(name);
    if (field == choices.end()) continue;
    std::vector<CKRVString> values;
    if (!ReadStoredValues(copy.handle, name, &values)) continue;
    std::vector<CKRVString> wrong;
    for (const CKRVString& value : values)
      if (!IsAllowedKeywordValue(field->second, value)) wrong.push_back(value);
    if (!wrong.empty())
      results.emplace_back(KeywordMismatchDetail{formName, name, field->second, std::move(wrong)});
    else if (options & CHECK_REPORT_ALL)
      results.emplace_back(1, LINK_RESULT_NO_ERROR, STATUS_KIND_LOOKUP, 0);
  }
}

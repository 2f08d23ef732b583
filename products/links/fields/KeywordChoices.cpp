// The walk over a form's records for keyword choices: subform hotspots expanded in place
// (a subform already being expanded is not expanded again), keyword fields read.
#include "fields/KeywordChoices.h"

#include <cstring>

#include "core/handles/INAPHandle.h"
#include "design/notesets/NoteSet.h"
#include "fields/DesignNoteByName.h"
#include "fields/FieldRecordParts.h"
#include "fields/FormulaOnNote.h"
#include "records/LinkCheckLists.h"
#include "richtext/buffer/RecordReader.h"
#include "richtext/records/HotspotLayout.h"
#include "rivov/ods.h"

namespace {

constexpr char kBodyItem[] = "$Body";
// Characters of a subform name that are looked up.
constexpr int32_t kSubformNameChars = 130;
// A text value shorter than this holds no choice; a formula's follows a 2-byte word.
constexpr uint16_t kTextValueMin = 3;
constexpr uint16_t kFormulaOffset = 2;

// A subform's records in the walk: its name, and the record after its last one.
struct ExpandedSubform {
  CKRVString name;
  CompositeRecordList::iterator end;
};
typedef std::vector<ExpandedSubform> ExpansionStack;

bool IsHotspotBegin(int16_t kind) {
  return kind == CD_KIND_HOTSPOT_BEGIN || kind == CD_KIND_HOTSPOT_BEGIN_V5 || kind == CD_KIND_HOTSPOT_BEGIN_BUTTON;
}

bool IsKeywordField(const FieldRecordParts& field) {
  return (field.flags & FIELD_FLAG_KEYWORDS) && !(field.flags & FIELD_FLAG_SHARED_REFERENCE) &&
         (field.flags & FIELD_FLAG_NEW_VALUES) != FIELD_FLAG_NEW_VALUES;
}

bool IsExpanding(const ExpansionStack& stack, const CKRVString& name) {
  for (const ExpandedSubform& open : stack)
    if (SameTextNoCase(open.name, name)) return true;
  return false;
}

// The subform names a subform hotspot gives: its text, or what its formula names.
std::vector<CKRVString> SubformNames(const CKRVCDRecord& hotspot, const KeywordChoiceCollector& collector) {
  CKRVRecordReader reader(hotspot.GetData(), hotspot.GetLength());
  ODS_HOTSPOT_BEGIN_RECORD fixed{};
  const uint8_t* data = nullptr;
  if (!reader.ReadOds(ODS_HOTSPOT_BEGIN, &fixed) || fixed.Type != HOTSPOT_SUBFORM ||
      !reader.Take(fixed.DataLength, &data))
    return {};
  if (!(fixed.Flags & HOTSPOT_FORMULA))
    return {CKRVString(reinterpret_cast<const char*>(data), size_t{fixed.DataLength})};
  const DBHANDLE database = collector.designs ? collector.designs->GetDatabase() : NULLHANDLE;
  std::vector<CKRVString> names =
      FormulaElementNames(data, fixed.DataLength, database, collector.copy, DESIGN_KIND_SUBFORM);
  for (CKRVString& name : names) name = name.Mid(0, kSubformNameChars);
  return names;
}

// Inserts the records of the hotspot's subforms after it, in order; a name missing or not
// opened ends the expansion, one already being expanded is passed over. Each subform's
// region ends where the next one's begins.
void ExpandSubformHotspot(CompositeRecordList& records, CompositeRecordList::iterator hotspot,
                          const KeywordChoiceCollector& collector, ExpansionStack* stack) {
  const CompositeRecordList::iterator end = std::next(hotspot);
  ExpansionStack inserted;
  for (const CKRVString& name : SubformNames(**hotspot, collector)) {
    if (IsExpanding(*stack, name)) continue;
    CINAPNoteHandle subform;
    if (OpenDesignNoteByName(collector.designs, name, DESIGN_KIND_SUBFORM, &subform.handle)) break;
    subform.owns = true;
    KRVSTATUS status = 0;
    CKRVItemComposite body(subform.handle, kBodyItem, &status);
    if (status) continue;
    const CompositeRecordList::iterator first = body.GetRecords().begin();
    records.splice(end, body.GetRecords());
    if (!inserted.empty()) inserted.back().end = first;
    inserted.push_back({name, end});
  }
  stack->insert(stack->end(), inserted.rbegin(), inserted.rend());
}

}  // namespace

void ReadKeywordField(CompositeRecordList& records, const CKRVCDRecord& record, KeywordChoiceCollector* collector) {
  FieldRecordParts field;
  if (!ReadFieldRecordParts(record.GetData(), record.GetLength(), &field) || !IsKeywordField(field) ||
      field.textValueLength < kTextValueMin)
    return;
  const std::vector<CKRVString> listed = TextListEntries(field.textValue, field.textValueLength);
  if (!listed.empty()) {
    std::vector<CKRVString>& choices = (*collector->choices)[field.name];
    choices.insert(choices.end(), listed.begin(), listed.end());
    return;
  }
  const std::vector<uint8_t> formula(field.textValue + kFormulaOffset, field.textValue + field.textValueLength);
  EvaluateKeywordFormula(records, field.name, formula, collector);
}

KRVSTATUS CollectKeywordChoices(NOTEHANDLE designNote, void* userData) {
  auto* collector = static_cast<KeywordChoiceCollector*>(userData);
  KRVSTATUS status = 0;
  CKRVItemComposite body(designNote, kBodyItem, &status);
  if (status) return status;
  CompositeRecordList& records = body.GetRecords();
  ExpansionStack stack;
  for (auto at = records.begin(); at != records.end(); ++at) {
    while (!stack.empty() && stack.back().end == at) stack.pop_back();
    const int16_t kind = (*at)->GetKind();
    if (IsHotspotBegin(kind))
      ExpandSubformHotspot(records, at, *collector, &stack);
    else if (kind == CD_KIND_FIELD)
      ReadKeywordField(records, **at, collector);
  }
  return 0;
}

bool IsAllowedKeywordValue(const std::vector<CKRVString>& choices, const CKRVString& value) {
  for (const CKRVString& choice : choices) {
    const char* text = choice.GetText();
    const char* bar = std::strchr(text, '|');
    CKRVString compared = choice;
    if (bar) {
      const char* alias = bar + std::strspn(bar, " |");
      compared = *alias ? CKRVString(alias) : CKRVString(text, static_cast<size_t>(bar - text));
    }
    if (SameTextNoCase(compared, value)) return true;
  }
  return false;
}

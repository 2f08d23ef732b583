// The embedded-element makers of a form body's walk: an embedded view, outline, group
// schedule, date picker, editor or contact list from the records of its hotspot, and an
// embedded navigator from its hotspot alone, each below "Embedded Elements".
#include <algorithm>
#include <memory>

#include "descriptions/RecordDescription.h"
#include "model/BodyReadAhead.h"
#include "model/QORDNodeClasses.h"
#include "model/QordMessageIds.h"
#include "model/RecordKinds.h"
#include "render/code/FormulaText.h"
#include "richtext/buffer/RecordFixedPart.h"
#include "richtext/records/HotspotLayout.h"
#include "richtext/records/ResourceImageLayout.h"

namespace {

// The hotspot flag of a navigator that is a template.
enum : uint32_t { HOTSPOT_NAVIGATOR_TEMPLATE = 0x80000 };

// The part of an element kind, and how it is named: by the hotspot's data (a formula under
// HOTSPOT_FORMULA), by its text only under HOTSPOT_SCRIPT, or not at all.
enum class Naming { DATA, SCRIPT_TEXT, NONE };
struct ElementKind {
  int16_t kind;
  Naming naming;
  KRVSTATUS (*make)(CQORDNode* group, int32_t sequence, const EmbeddedParts& parts, ORIGINATORID* originator);
};
template <class Node>
KRVSTATUS Make(CQORDNode* group, int32_t sequence, const EmbeddedParts& parts, ORIGINATORID* originator) {
  auto* node = static_cast<Node*>(group->AddChild(std::make_unique<Node>(group->GetContext())));
  return node->WriteDocument(sequence, parts, originator);
}
constexpr ElementKind kElementKinds[] = {
    {CD_KIND_EMBEDDED_VIEW, Naming::DATA, Make<CQORDEmbeddedView>},
    {CD_KIND_EMBEDDED_OUTLINE, Naming::DATA, Make<CQORDEmbeddedOutline>},
    {CD_KIND_EMBEDDED_SCHEDULE, Naming::SCRIPT_TEXT, Make<CQORDEmbeddedSchedule>},
    {CD_KIND_EMBEDDED_DATE_PICKER, Naming::NONE, Make<CQORDEmbeddedCalendar>},
    {CD_KIND_EMBEDDED_EDITOR, Naming::DATA, Make<CQORDEmbeddedEditor>},
    {CD_KIND_EMBEDDED_CONTACT_LIST, Naming::NONE, Make<CQORDEmbeddedContact>},
};
const ElementKind* FindKind(int16_t kind) {
  for (const ElementKind& row : kElementKinds)
    if (row.kind == kind) return &row;
  return nullptr;
}

uint32_t HotspotFlags(const CKRVCDRecord& hotspot) {
  return RecordFixedPart(RecordSpan(hotspot), ODS_HOTSPOT_BEGIN).Dword(HOTSPOT_FLAGS_OFFSET);
}

CKRVString DataText(std::span<const uint8_t> data) {
  return CKRVString(reinterpret_cast<const char*>(data.data()), static_cast<uint32_t>(data.size()));
}

// The name from the hotspot's data: a formula turned into text, or the text itself.
void NameFromData(uint32_t flags, std::span<const uint8_t> data, EmbeddedParts* parts) {
  parts->nameIsFormula = flags & HOTSPOT_FORMULA;
  if (!parts->nameIsFormula) {
    parts->name = DataText(data);
  } else if (!data.empty()) {
    DecompileFormula(data.data(), static_cast<uint16_t>(data.size()), &parts->name);
    parts->nameFormula = data;
  }
}

// A target record's name: the text after its fixed part.
CKRVString TargetName(const CKRVCDRecord& record) {
  RecordFixedPart part(RecordSpan(record), ODS_TARGET);
  const uint32_t length = part.Cursor().GetRemaining();
  const uint8_t* text = nullptr;
  if (!part.IsRead() || length == 0 || !part.Cursor().Take(length, &text)) return CKRVString();
  const uint8_t* end = std::find(text, text + length, 0);
  return CKRVString(reinterpret_cast<const char*>(text), static_cast<uint32_t>(end - text));
}

// The element's records after its hotspot, up to the hotspot's end (or the body's); an
// outline record ends the reading on itself, for its writer reads on. The element kind is
// that of the last element record met.
const ElementKind* ReadElementRecords(const BodyPosition& position, EmbeddedParts* parts) {
  const ElementKind* element = nullptr;
  ReadAhead(position, [&](const CKRVCDRecord& record) {
    const int16_t kind = record.GetKind();
    if (const ElementKind* found = FindKind(kind)) {
      element = found;
      parts->record = RecordSpan(record);
      return kind == CD_KIND_EMBEDDED_OUTLINE ? ReadAheadStep::STOP_HERE : ReadAheadStep::GO_ON;
    }
    switch (kind) {
      case CD_KIND_EMBEDDED_SCHEDULE_EXTENSION: parts->scheduleExtension = &record; break;
      case CD_KIND_EMBEDDED_ELEMENT_CONTROL: parts->control = RecordSpan(record); break;
      case CD_KIND_EMBEDDED_EXTRA_INFO: parts->extraInfo = &record; break;
      case CD_KIND_BORDER:
      case CD_KIND_BORDER_2: parts->border = RecordSpan(record); break;
      case CD_KIND_TARGET: parts->targets.push_back(TargetName(record)); break;
      case CD_KIND_DOUBLE_CLICK_TARGET: parts->doubleClickTargets.push_back(TargetName(record)); break;
      case CD_KIND_HOTSPOT_END_V3:
      case CD_KIND_HOTSPOT_END:
      case CD_KIND_END: return ReadAheadStep::STOP_HERE;
      default: break;
    }
    return ReadAheadStep::GO_ON;
  });
  return element;
}

}  // namespace

KRVSTATUS CQORDNode::AddEmbeddedElement(const CKRVCDRecord& hotspot, std::span<const uint8_t> data,
                                        const BodyPosition& position, int32_t* counter, const CKRVFontList& fonts,
                                        const BodyPartContext& context, ORIGINATORID* originator,
                                        const CKRVCDRecord* resource) {
  EmbeddedParts parts;
  const ElementKind* element = ReadElementRecords(position, &parts);
  if (!element) return 0;
  CQORDNode* group = nullptr;
  if (KRVSTATUS status = GetGroupNode(MessageText(MSG_QORD_EMBEDDED_ELEMENTS), &group)) return status;
  const uint32_t flags = HotspotFlags(hotspot);
  if (element->naming == Naming::DATA) NameFromData(flags, data, &parts);
  if (element->naming == Naming::SCRIPT_TEXT && (flags & HOTSPOT_SCRIPT)) parts.name = DataText(data);
  if (!parts.nameIsFormula) parts.nameLink = resource;
  parts.fonts = &fonts;
  parts.paragraph = context.paragraph;
  parts.hideFormula = context.hideFormula;
  parts.records = &position.Records();
  parts.position = position.at;
  return element->make(group, (*counter)++, parts, originator);
}

KRVSTATUS CQORDNode::AddEmbeddedNavigator(const CKRVCDRecord& hotspot, std::span<const uint8_t> data,
                                          int32_t* counter, const BodyPartContext& context, ORIGINATORID* originator,
                                          const CKRVCDRecord* resource, const CKRVCDRecord* border) {
  CQORDNode* group = nullptr;
  if (KRVSTATUS status = GetGroupNode(MessageText(MSG_QORD_EMBEDDED_ELEMENTS), &group)) return status;
  auto* navigator =
      static_cast<CQORDEmbeddedNavigator*>(group->AddChild(std::make_unique<CQORDEmbeddedNavigator>(GetContext())));
  EmbeddedParts parts;
  const uint32_t flags = HotspotFlags(hotspot);
  NameFromData(flags, data, &parts);
  parts.nameLink = parts.nameIsFormula ? nullptr : resource;
  parts.navigatorTemplate = flags & HOTSPOT_NAVIGATOR_TEMPLATE;
  parts.border = SpanOf(border);
  parts.paragraph = context.paragraph;
  parts.hideFormula = context.hideFormula;
  return navigator->WriteDocument((*counter)++, parts, originator);
}

// The button and pop-up makers of a form body's walk: a button part below "Buttons" from a
// button hotspot, the events after it, its button record and the records up to its end; a
// pop-up part below "Hotspots" from a pop-up hotspot's text.
#include <algorithm>
#include <memory>

#include "core/messages/FrameworkMessageIds.h"
#include "descriptions/RecordDescription.h"
#include "model/BodyReadAhead.h"
#include "model/QORDNodeClasses.h"
#include "model/QordMessageIds.h"
#include "model/RecordKinds.h"
#include "richtext/records/HotspotLayout.h"

namespace {

// A version-3 button hotspot without its button record (the platform's message id).
constexpr KRVSTATUS kNoButtonRecord = MSG_NOTE_ERROR;

// The events after the position (copied into a value of their own) and the button record
// after them, the position on it; null, the position back where it started, without one.
const CKRVCDRecord* ReadButtonRecord(const BodyPosition& position, std::unique_ptr<CKRVItemComposite>* events) {
  const auto start = *position.at;
  const auto next = std::next(start);
  if (next != position.Records().end() &&
      ((*next)->GetKind() == CD_KIND_EVENT || (*next)->GetKind() == CD_KIND_EVENT_V6)) {
    *position.at = next;
    *events = CopyEventRecords(position, nullptr);
  }
  if (const CKRVCDRecord* button = TakeNextOfKind(position, CD_KIND_BUTTON)) return button;
  events->reset();
  *position.at = start;
  return nullptr;
}

// From the button record to the hotspot's end: its data flags, background colour and HTML
// attributes. A version-4 end is the button's; another end stays for the walk.
void ReadButtonTail(const BodyPosition& position, ButtonParts* parts) {
  ReadAhead(position, [&](const CKRVCDRecord& record) {
    switch (record.GetKind()) {
      case CD_KIND_HOTSPOT_END: return ReadAheadStep::STOP_HERE;
      case CD_KIND_HOTSPOT_END_V5:
      case CD_KIND_HOTSPOT_END_V3: return ReadAheadStep::STOP_BEFORE;
      case CD_KIND_DATA_FLAGS: parts->dataFlags = RecordSpan(record); break;
      case CD_KIND_BACKGROUND_COLOUR: parts->colour = RecordSpan(record); break;
      case CD_KIND_ID_NAME: parts->htmlAttributes = &record; break;
      default: break;
    }
    return ReadAheadStep::GO_ON;
  });
}

// The button part from the hotspots found; the position is on the button hotspot's last
// record read so far. 0 without a part when no button record follows.
KRVSTATUS MakeButton(CQORDNode* node, const BodyPosition& position, int32_t* counter, ButtonParts parts,
                     const BodyPartContext& context, ORIGINATORID* originator, CKRVString* name, bool* made) {
  std::unique_ptr<CKRVItemComposite> events;
  parts.button = ReadButtonRecord(position, &events);
  *made = parts.button != nullptr;
  if (!parts.button) return 0;
  parts.events = events.get();
  parts.paragraph = context.paragraph;
  parts.hideFormula = context.hideFormula;
  ReadButtonTail(position, &parts);
  CQORDNode* group = nullptr;
  if (KRVSTATUS status = node->GetGroupNode(MessageText(MSG_QORD_BUTTONS), &group)) return status;
  auto* button = static_cast<CQORDButton*>(group->AddChild(std::make_unique<CQORDButton>(node->GetContext())));
  return button->Analyze((*counter)++, parts, originator, name);
}

ButtonParts LayoutParts(const CKRVCDRecord* layoutButton, const CKRVFontList& fonts) {
  ButtonParts parts;
  parts.layerPosition = SpanOf(layoutButton);
  parts.fonts = &fonts;
  return parts;
}

}  // namespace

KRVSTATUS CQORDNode::AddButton(const BodyPosition& position, int32_t* counter, const CKRVCDRecord* layoutButton,
                               const CKRVCDRecord& hotspot, const BodyPartContext& context, ORIGINATORID* originator,
                               CKRVString* name, const CKRVFontList& fonts) {
  ButtonParts parts = LayoutParts(layoutButton, fonts);
  parts.actionHotspot = &hotspot;
  bool made = false;
  const KRVSTATUS status = MakeButton(this, position, counter, parts, context, originator, name, &made);
  return made ? status : kNoButtonRecord;
}

KRVSTATUS CQORDNode::AddV4Button(const BodyPosition& position, int32_t* counter, const CKRVCDRecord* layoutButton,
                                 const CKRVCDRecord& hotspot, const BodyPartContext& context, ORIGINATORID* originator,
                                 CKRVString* name, const CKRVFontList& fonts) {
  const auto start = *position.at;
  TakeNextOfKind(position, CD_KIND_LSOBJECT);
  const CKRVCDRecord* inner = TakeNextOfKind(position, CD_KIND_HOTSPOT_BEGIN_BUTTON);
  // The inner hotspot carries the action, the version-4 one its formula; alone it is both.
  ButtonParts parts = LayoutParts(layoutButton, fonts);
  parts.actionHotspot = inner ? inner : &hotspot;
  parts.formulaHotspot = inner ? &hotspot : nullptr;
  bool made = false;
  const KRVSTATUS status = MakeButton(this, position, counter, parts, context, originator, name, &made);
  if (!made) *position.at = start;
  return status;
}

KRVSTATUS CQORDNode::AddPopup(int32_t* counter, const CKRVCDRecord& hotspot, std::span<const uint8_t>,
                              const BodyPartContext& context, ORIGINATORID* originator, CKRVString* name) {
  CQORDNode* group = nullptr;
  if (KRVSTATUS status = GetGroupNode(MessageText(MSG_QORD_POPUP_HOTSPOTS), &group)) return status;
  auto* popup = static_cast<CQORDPopup*>(group->AddChild(std::make_unique<CQORDPopup>(GetContext())));
  // The text is all of the record after the hotspot's fixed part, up to a zero byte.
  const std::span<const uint8_t> record = RecordSpan(hotspot);
  const auto text = record.size() > HOTSPOT_FIXED_LENGTH ? record.subspan(HOTSPOT_FIXED_LENGTH)
                                                         : std::span<const uint8_t>();
  const auto end = std::find(text.begin(), text.end(), 0);
  EmbeddedParts parts;
  parts.record = record;
  parts.popupText = CKRVString(reinterpret_cast<const char*>(text.data()), static_cast<uint32_t>(end - text.begin()));
  parts.paragraph = context.paragraph;
  parts.hideFormula = context.hideFormula;
  const KRVSTATUS status = popup->WriteDocument((*counter)++, parts, originator);
  if (name) *name = popup->GetKey();
  return status;
}

// The hotspots of a form body: each version of the hotspot-begin record has its table from
// hotspot type to handler. Hot regions make their code parts here.
#include <algorithm>
#include <utility>

#include "descriptions/RecordDescription.h"
#include "model/BodyWalk.h"
#include "model/QORDNodeClasses.h"
#include "model/QordMessageIds.h"
#include "model/RecordKinds.h"
#include "records/OdsRecordReaders.h"
#include "render/code/FormulaText.h"
#include "richtext/buffer/OdsLengths.h"
#include "richtext/buffer/RecordFixedPart.h"
#include "richtext/records/HotspotLayout.h"

namespace {

// Hotspot types the walk reads beside those HotspotLayout.h names (the platform's values).
enum : uint16_t {
  HOTSPOT_V4_SECTION = 12,
  HOTSPOT_FOLDER_PANE = 20,
  HOTSPOT_FILE_UPLOAD = 24,
  HOTSPOT_DATE_PICKER = 30,
  HOTSPOT_GROUP_SCHEDULE = 31,
  HOTSPOT_RESOURCE_LINK = 32,
  HOTSPOT_EDITOR = 34,
  HOTSPOT_CONTACT_LIST = 36,
};
// Hotspot flags: the action is JavaScript in event records (either bit).
enum : uint32_t { HOTSPOT_JAVASCRIPT = 0x00A00000 };
// An active object holding a Java applet.
enum : uint16_t { ACTIVE_OBJECT_JAVA_APPLET = 1 };
// A hot region's label keeps at most this many characters.
constexpr int32_t kLabelCharacters = 30;

// One hotspot-begin record: its type, flags and the data after the fixed part (as long as
// its stored length, within the record).
struct Hotspot {
  // A reference into the body's records, so a handler may keep this record's address after the
  // Hotspot itself is gone.
  const CKRVCDRecord& record;
  uint16_t type = 0;
  uint32_t flags = 0;
  std::span<const uint8_t> data;

  explicit Hotspot(const CKRVCDRecord& begin) : record(begin) {
    const RecordFixedPart part(RecordSpan(begin), ODS_HOTSPOT_BEGIN);
    // A record whose fixed part cannot be read keeps type 0, no flags and empty data.
    if (!part.IsRead()) return;
    type = part.Word(HOTSPOT_TYPE_OFFSET);
    flags = part.Dword(HOTSPOT_FLAGS_OFFSET);
    // The stored length is only a claim: if it says 40 and 25 bytes follow the fixed part, the
    // data is those 25.
    const uint16_t length = std::min(part.Word(HOTSPOT_DATA_LENGTH_OFFSET), part.GetVariableLength());
    data = {begin.GetData() + part.GetLength(), length};
  }
  CKRVString DataText() const { return CKRVString(reinterpret_cast<const char*>(data.data()), data.size()); }
  CKRVString Formula() const {
    CKRVString text;
    DecompileFormula(data.data(), static_cast<uint16_t>(data.size()), &text);
    return text;
  }
};

BodyText& Text(BodyWalk& walk) { return walk.element->GetBodyText(); }

// A code part "Hotspot" below "Hotspots"; the hotspot preview gets it under its name.
void AddCodePart(BodyWalk& walk, CodePart part, CKRVString* name) {
  part.title = MessageText(MSG_QORD_HOTSPOT);
  // The part holds a pointer to the caller's string, which must therefore live until AddFormula
  // returns; the preview reads the same string afterwards.
  part.name = name;
  ORIGINATORID document{};
  // The number is used up even if AddFormula fails, but only a part that was made reaches the
  // preview.
  if (walk.element->AddFormula(MessageText(MSG_QORD_HOTSPOTS), walk.counters.hotspots++, std::move(part),
                               &document) == 0)
    walk.hotspotPreview.Add(document, *name);
}

// Carries the formula twice, as readable text and as its stored bytes.
CodePart FormulaPart(const Hotspot& hotspot) {
  CodePart part;
  part.kind = CODE_PART_FORMULA;
  part.text = hotspot.Formula();
  part.code = hotspot.data;
  return part;
}

// The node a button or image of a layout region hangs below, and its pending layout record.
CQORDNode* LayoutTarget(BodyWalk& walk, const CKRVCDRecord*& pending, const CKRVCDRecord** record) {
  *record = nullptr;
  // Both a layout region and a pending layout record are needed; with either missing the part
  // hangs below the walk's own element and the pending record stays as it was. When it is used,
  // the exchange clears it, so one layout record serves one button.
  if (!walk.layout || !pending) return walk.element;
  *record = std::exchange(pending, nullptr);
  return walk.layout;
}

// Version 3.
void OnPopup(BodyWalk& walk, const Hotspot& hotspot) {
  CKRVString name;
  // A computed popup becomes a code part with an empty name, while one with fixed text goes to the
  // popup maker, which gets the name to fill. Both draw on the same hotspot counter.
  if (hotspot.flags & HOTSPOT_FORMULA) {
    AddCodePart(walk, FormulaPart(hotspot), &name);
    return;
  }
  ORIGINATORID document{};
  if (walk.element->AddPopup(&walk.counters.hotspots, hotspot.record, hotspot.data, walk.context, &document, &name) ==
      0)
    walk.hotspotPreview.Add(document, name);
}

// The maker is a template argument, so AddButton and AddV4Button, which share a signature, get
// their own handler for the tables without a second body.
template <KRVSTATUS (CQORDNode::*maker)(const BodyPosition&, int32_t*, const CKRVCDRecord*, const CKRVCDRecord&,
                                        const BodyPartContext&, ORIGINATORID*, CKRVString*, const CKRVFontList&)>
void OnButton(BodyWalk& walk, const Hotspot& hotspot) {
  const CKRVCDRecord* layoutButton = nullptr;
  CQORDNode* node = LayoutTarget(walk, walk.pending.layoutButton, &layoutButton);
  ORIGINATORID document{};
  CKRVString name;
  if ((node->*maker)(walk.Position(), &walk.counters.buttons, layoutButton, hotspot.record, walk.context, &document,
                     &name, walk.fonts) == 0)
    walk.buttonPreview.Add(document, name);
}

// Version 5.
void OnResourceLink(BodyWalk& walk, const Hotspot&) {
  Text(walk).paragraphPending = true;
  ORIGINATORID document{};
  CKRVString name;
  if (walk.element->AddLink(walk.Position(), &walk.counters.hotspots, walk.context, &document, &Text(walk), &name,
                            false) == 0)
    walk.hotspotPreview.Add(document, name);
  // HandleHotspotBegin set this flag before calling the handler. The link is finished here, so the
  // records after it do not count as inside a hotspot.
  walk.inHotspot = false;
}

// The name and the computed flag are dropped here; what stays in the walk is hasImage, which the
// maker resets to false for each subform hotspot, and the counter, which moves only for a computed
// one.
void AddComputedSubform(BodyWalk& walk, const Hotspot& hotspot) {
  CKRVString name;
  bool computed = false;
  walk.element->AddComputedSubform(hotspot.record, hotspot.data, &walk.counters.computedSubforms, &name,
                                   &walk.hasImage, &computed, nullptr);
}

// Version 4.
void OnUrlLink(BodyWalk& walk, const Hotspot& hotspot) {
  // A link hotspot without the URL flag makes no part here and takes no number.
  if (!(hotspot.flags & HOTSPOT_URL)) return;
  ORIGINATORID document{};
  CKRVString name;
  if (walk.element->AddUrlLink(&walk.counters.hotspots, hotspot.DataText(), walk.context, &document, &name) == 0)
    walk.hotspotPreview.Add(document, name);
}

// Makes nothing yet: the record is only remembered for a later step of the walk. It is the
// record's address that is kept, because the Hotspot is a local of HandleHotspotBegin.
void OnSection(BodyWalk& walk, const Hotspot& hotspot) { walk.pending.sectionHotspot = &hotspot.record; }

void OnSubform(BodyWalk& walk, const Hotspot& hotspot) {
  AddComputedSubform(walk, hotspot);
  // The pending resource must be used now, since HandleHotspotBegin clears it once the handler
  // returns. The version 5 table calls AddComputedSubform directly and so skips this step.
  if (walk.pending.resource) walk.element->AddResource(&walk.counters.resources, *walk.pending.resource, nullptr);
}

void OnActiveObject(BodyWalk& walk, const Hotspot& hotspot) {
  CQORDNode* heading = nullptr;
  if (walk.element->GetGroupNode(MessageText(MSG_QORD_BODY_EMBEDDED), &heading) != 0 || !heading) return;
  // The hotspot's data starts with a fixed part of its own, read here like a record's. Objects of
  // another type than the applet end here without a node.
  const RecordFixedPart object(hotspot.data, ODS_ACTIVE_OBJECT);
  if (!object.IsRead() || object.Word(ACTIVE_OBJECT_TYPE) != ACTIVE_OBJECT_JAVA_APPLET) return;
  auto* applet = static_cast<CQORDEmbeddedApplet*>(
      heading->AddChild(std::make_unique<CQORDEmbeddedApplet>(walk.element->GetContext())));
  // The data is split at the end of that fixed part. Both calls need it to be there in full, which
  // is why the IsRead test comes first.
  AnalyzeEmbeddedApplet(applet, walk.counters.embedded++, hotspot.data.first(object.GetLength()),
                        hotspot.data.subspan(object.GetLength()), walk.Position(), walk.context, nullptr,
                        walk.pending.resource);
}

void AddEmbeddedElement(BodyWalk& walk, const Hotspot& hotspot, CKRVString name) {
  // The name is listed before the element is made and whatever comes of it: the maker returns
  // without a part when no element record follows the hotspot.
  walk.embeddedObjects.push_back(std::move(name));
  walk.element->AddEmbeddedElement(hotspot.record, hotspot.data, walk.Position(), &walk.counters.embedded, walk.fonts,
                                   walk.context, nullptr, walk.pending.resource);
}

// Under the formula flag the data is compiled code and not a name, so a fixed title is listed
// instead.
void OnEmbeddedView(BodyWalk& walk, const Hotspot& hotspot) {
  AddEmbeddedElement(walk, hotspot,
                     hotspot.flags & HOTSPOT_FORMULA ? MessageText(MSG_QORD_COMPUTED_VIEW) : hotspot.DataText());
}

void OnEmbeddedOutline(BodyWalk& walk, const Hotspot& hotspot) {
  AddEmbeddedElement(walk, hotspot, hotspot.DataText());
}

template <KRVSTATUS message>
void OnNamedEmbedded(BodyWalk& walk, const Hotspot& hotspot) {
  AddEmbeddedElement(walk, hotspot, MessageText(message));
}

// For types that appear in the list of embedded objects but get no document and take no number.
template <KRVSTATUS message>
void OnListedOnly(BodyWalk& walk, const Hotspot&) {
  walk.embeddedObjects.push_back(MessageText(message));
}

void OnEmbeddedNavigator(BodyWalk& walk, const Hotspot& hotspot) {
  walk.embeddedObjects.push_back(
      MessageText(hotspot.flags & HOTSPOT_FORMULA ? MSG_QORD_COMPUTED_NAVIGATOR : MSG_QORD_NAVIGATOR));
  walk.element->AddEmbeddedNavigator(hotspot.record, hotspot.data, &walk.counters.embedded, walk.context, nullptr,
                                     walk.pending.resource, walk.pending.border);
}

// The hot region's label: the text of the first text record after it, before the next
// hotspot end, cut to its first characters; none once a text record without text is met.
CKRVString FindLabel(BodyWalk& walk) {
  // Searches with an iterator of its own, so walk.at does not move and the caller can still read
  // the records right after the hotspot.
  const CompositeRecordList& records = walk.body->GetRecords();
  for (auto at = std::next(walk.at); at != records.end() && (*at)->GetKind() != CD_KIND_HOTSPOT_END_V3; ++at) {
    if ((*at)->GetKind() != CD_KIND_TEXT) continue;
    const std::string_view text = TextRecordText(**at);
    return CKRVString(text.data(), text.size()).Mid(0, kLabelCharacters);
  }
  return CKRVString();
}

// A hot region of a layout region is a graphic button: the records up to the next graphic,
// whose blob parts hold its JavaScript, belong to it.
void AddGraphicButton(BodyWalk& walk, const Hotspot& hotspot) {
  const CKRVCDRecord* layoutGraphic = std::exchange(walk.pending.layoutGraphic, nullptr);
  CKRVString javaScript;
  const CompositeRecordList& records = walk.body->GetRecords();
  for (auto at = std::next(walk.at); at != records.end(); ++at) {
    // The walk moves along with the search. It ends on the next graphic, so AddImage gets the
    // position of that graphic, or on the last record if there is none.
    walk.at = at;
    if ((*at)->GetKind() == CD_KIND_GRAPHIC) break;
    if ((*at)->GetKind() == CD_KIND_BLOB_PART) AppendBlobPartText(**at, &javaScript);
  }
  ORIGINATORID document{};
  CKRVString name;
  if (walk.layout->AddImage(walk.Position(), &walk.counters.images, layoutGraphic, &hotspot.record, walk.context,
                            &document, &name, javaScript) == 0)
    walk.hotspotPreview.Add(document, name);
}

void OnHotRegion(BodyWalk& walk, const Hotspot& hotspot) {
  if (walk.layout && walk.pending.layoutGraphic) {
    AddGraphicButton(walk, hotspot);
    return;
  }
  // The label is looked up before the events are read, because the step below moves walk.at and
  // could land on the very text record that holds the label.
  CKRVString label = FindLabel(walk);
  CodePart part;
  CKRVString javaScript;
  if (hotspot.flags & HOTSPOT_JAVASCRIPT) {
    // The record after the hotspot, and the event records from it on, are read here.
    if (std::next(walk.at) != walk.body->GetRecords().end()) ++walk.at;
    part.events = CopyEventRecords(walk.Position(), &javaScript);
    // CopyEventRecords stops on the last event, so one more step leaves them behind. With the
    // hotspot at 10 and events at 11 to 13, the cursor goes to 11, then 13, then 14.
    if (part.events && std::next(walk.at) != walk.body->GetRecords().end()) ++walk.at;
  }
  // The order of the tests decides when several flags are set. A region flagged both formula and
  // JavaScript becomes a formula part that still carries its events, and the collected script text
  // is dropped.
  if (hotspot.flags & HOTSPOT_FORMULA) {
    part.kind = CODE_PART_FORMULA;
    part.text = hotspot.Formula();
    part.code = hotspot.data;
  } else if (hotspot.flags & HOTSPOT_SCRIPT) {
    part.kind = CODE_PART_SCRIPT;
    part.text = hotspot.DataText();
  } else if (hotspot.flags & HOTSPOT_CANNED_ACTION) {
    part.kind = CODE_PART_SIMPLE_ACTIONS;
    part.text = CKRVString("<Simple Action>");
    part.code = hotspot.data;
  } else if (hotspot.flags & HOTSPOT_JAVASCRIPT) {
    part.kind = CODE_PART_JAVASCRIPT;
    part.text = std::move(javaScript);
  } else {
    // No flag names an action, so there is no code to show and the label is discarded.
    return;
  }
  AddCodePart(walk, std::move(part), &label);
}

typedef void (*HotspotHandler)(BodyWalk& walk, const Hotspot& hotspot);
struct TypeHandler {
  uint16_t type;
  HotspotHandler handle;
};
constexpr TypeHandler kVersion3[] = {
    {HOTSPOT_POPUP, OnPopup},
    {HOTSPOT_MOUSEOVER, OnPopup},
    {HOTSPOT_BUTTON, OnButton<&CQORDNode::AddButton>},
};
// Two section types share one handler, and button has a different maker here than in version 3.
// The same type number may thus be handled differently in each table.
constexpr TypeHandler kVersion4[] = {
    {HOTSPOT_HOT_REGION, OnHotRegion},
    {HOTSPOT_BUTTON, OnButton<&CQORDNode::AddV4Button>},
    {HOTSPOT_LINK, OnUrlLink},
    {HOTSPOT_V4_SECTION, OnSection},
    {HOTSPOT_SECTION, OnSection},
    {HOTSPOT_SUBFORM, OnSubform},
    {HOTSPOT_ACTIVE_OBJECT, OnActiveObject},
    {HOTSPOT_EMBEDDED_VIEW, OnEmbeddedView},
    {HOTSPOT_EMBEDDED_OUTLINE, OnEmbeddedOutline},
    {HOTSPOT_DATE_PICKER, OnNamedEmbedded<MSG_QORD_CALENDAR>},
    {HOTSPOT_GROUP_SCHEDULE, OnNamedEmbedded<MSG_QORD_GROUP_SCHEDULE>},
    {HOTSPOT_EDITOR, OnNamedEmbedded<MSG_QORD_EMBEDDED_EDITOR>},
    {HOTSPOT_CONTACT_LIST, OnNamedEmbedded<MSG_QORD_IM_CONTACT_LIST>},
    {HOTSPOT_FOLDER_PANE, OnListedOnly<MSG_QORD_FOLDER_PANE>},
    {HOTSPOT_FILE_UPLOAD, OnListedOnly<MSG_QORD_FILE_UPLOAD>},
    {HOTSPOT_EMBEDDED_NAVIGATOR, OnEmbeddedNavigator},
};
constexpr TypeHandler kVersion5[] = {
    {HOTSPOT_RESOURCE_LINK, OnResourceLink},
    {HOTSPOT_SUBFORM, AddComputedSubform},
};

// The first matching row wins, and a type without a row is passed over silently.
template <size_t count>
void Dispatch(const TypeHandler (&table)[count], BodyWalk& walk, const Hotspot& hotspot) {
  for (const TypeHandler& row : table)
    if (row.type == hotspot.type) return row.handle(walk, hotspot);
}

}  // namespace

void HandleHotspotBegin(BodyWalk& walk, const CKRVCDRecord& record) {
  const Hotspot hotspot(record);
  // Set before the dispatch so that a handler can take it back, as OnResourceLink does.
  walk.inHotspot = true;
  switch (record.GetKind()) {
    case CD_KIND_HOTSPOT_BEGIN_BUTTON:
      Dispatch(kVersion3, walk, hotspot);
      break;
    case CD_KIND_HOTSPOT_BEGIN_V5:
      Dispatch(kVersion5, walk, hotspot);
      break;
    // Any other record kind that reaches this function is read by the version 4 table.
    default:
      Dispatch(kVersion4, walk, hotspot);
      // A pending resource belongs to one version 4 hotspot. It is cleared after the handler has
      // read it, even if no row matched, so that the next hotspot does not inherit it; the other
      // two versions leave it pending.
      walk.pending.resource = nullptr;
      break;
  }
}

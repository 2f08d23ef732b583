// Events, click targets and link colours of an element's rich text.
#include "writers/EventProperties.h"

#include <cstdio>
#include <string>
#include <vector>

#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "model/RecordKinds.h"
#include "records/OdsRecordReaders.h"
#include "render/code/CodeRichText.h"
#include "render/code/FormulaText.h"
#include "richtext/buffer/RecordFixedPart.h"
#include "richtext/records/CDEventRecords.h"
#include "richtext/records/CDHRef.h"
#include "xref/FieldCrossReference.h"

namespace {

// Event names by event type; types from 256 are client events wherever they are stored.
struct EventName {
  uint16_t type;
  const char* name;
};
constexpr uint16_t kFirstClientType = 256;
// Several types share one name: 256, 264 and 276 all give "QueryOpen", so their code goes to the
// same item name. Each type stands here once, which lets a lookup stop at its first match.
constexpr EventName kEventNames[] = {
    {1, "onClick"},          {2, "onDblClick"},        {3, "onMouseDown"},       {4, "onMouseUp"},
    {5, "onMouseOver"},      {6, "onMouseMove"},       {7, "onMouseOut"},        {8, "onKeyPress"},
    {9, "onKeyDown"},        {10, "onKeyUp"},          {11, "onFocus"},          {12, "onBlur"},
    {13, "onLoad"},          {14, "onUnload"},         {15, "Header"},           {16, "onSubmit"},
    {17, "onReset"},         {18, "onChange"},         {19, "onError"},          {20, "onHelp"},
    {21, "onSelect"},        {22, "Library"},          {256, "QueryOpen"},       {264, "QueryOpen"},
    {276, "QueryOpen"},      {257, "QueryMode"},       {258, "PostMode"},        {259, "PostRecalc"},
    {260, "PostSave"},       {261, "PostSend"},        {262, "QueryRecalc"},     {268, "QueryRecalc"},
    {263, "QuerySend"},      {265, "PostOpen"},        {277, "PostOpen"},        {266, "RegionDblClk"},
    {267, "QueryOpenDoc"},   {269, "QueryAddToFolder"}, {270, "QueryPaste"},     {271, "PostPaste"},
    {272, "QueryDragDrop"},  {282, "QueryDragDrop"},   {273, "PostDragDrop"},    {283, "PostDragDrop"},
    {274, "QueryClose"},     {279, "QueryClose"},      {275, "onObjectExecute"}, {278, "PostDocDelete"},
    {280, "QueryDocDelete"}, {281, "QueryDocUndelete"}, {284, "QueryEntryResize"}, {285, "PostEntryResize"},
    {286, "InViewEdit"},     {287, "onIntervalChange"}, {288, "QueryDropToArchive"}, {289, "PostDropToArchive"},
    {290, "onSuggestionsAvailable"}, {291, "onSelect"},
};

// The event items are these prefixes followed by an event name.
constexpr const char* kJavaScriptEventPrefix = "fevjEvent_";
constexpr const char* kClientEventPrefix = "fevjcEvent_";
// Used when the caller passes no prefix; the click targets then become "fevfTarget" and
// "fevfTargetDblClk".
constexpr const char* kDefaultPrefix = "fevf";
constexpr const char* kLibraryLine = "\r\nReferences Script Library: ";

// The link colours: item, offset of red, green and blue, and the colour shown as "Default".
struct LinkColour {
  const char* item;
  size_t at;
  uint8_t red, green, blue;
};
// Each entry reads three bytes from its offset, so the last one ends at 22 + 3 = 25, which is
// LINK_COLOURS_BYTES. An entry with a higher offset needs that constant raised too, since it is
// the only length check.
constexpr LinkColour kLinkColours[] = {{"fwebLinkUnvisited", 10, 0, 0, 255},
                                       {"fwebLinkActive", 16, 255, 0, 0},
                                       {"fwebLinkVisited", 22, 128, 0, 128}};

// Null for a type the table lacks; WriteEvent then drops the event.
const char* EventNameOf(uint16_t type) {
  for (const EventName& event : kEventNames)
    if (event.type == type) return event.name;
  return nullptr;
}

// The record after the position, or end().
CompositeRecordList::iterator Next(CompositeRecordList& records, CompositeRecordList::iterator at) {
  // end() doubles as "before the first record", so stepping from it starts at the front. In an
  // empty list begin() equals end(), and the loops built on this stop at once.
  return at == records.end() ? records.begin() : std::next(at);
}

// A blob part's data; nothing when its length runs past the record.
void AppendBlobData(const CKRVCDRecord& record, CKRVString* code) {
  RecordFixedPart part(RecordSpan(record), ODS_BLOB_PART);
  const uint8_t* data = nullptr;
  const uint16_t length = part.Word(BLOB_PART_LENGTH);
  // Take has to succeed before the data is used, and a part of length zero adds nothing.
  if (part.IsRead() && part.Cursor().Take(length, &data) && length > 0)
    code->Append(CKRVString(reinterpret_cast<const char*>(data), length));
}

// The library a script-library reference names; nothing for a record that does not fit.
void AppendLibraryReference(const CKRVCDRecord& record, CKRVString* code) {
  ResourceParts parts;
  if (ReadResourceParts(record.GetData(), record.GetLength(), &parts) != 0) return;
  // The line is added even when the reference has an empty name; only a record that cannot be read
  // leaves the code unchanged.
  code->Append(CKRVString(kLibraryLine));
  if (parts.mainLength > 0) code->Append(CKRVString(reinterpret_cast<const char*>(parts.main), parts.mainLength));
}

// The code of the event at *position from the records after it.
CKRVString CollectEventCode(CompositeRecordList& records, CompositeRecordList::iterator* position) {
  CKRVString code;
  // The loop looks one record ahead and moves *position only after accepting that record. The
  // record that stops it is therefore still the next one for WriteEventProperties to examine.
  for (auto next = Next(records, *position); next != records.end(); next = Next(records, *position)) {
    const CKRVCDRecord& record = **next;
    const int16_t kind = record.GetKind();
    if (kind == CD_KIND_BLOB_PART || kind == CD_KIND_BLOB_PART_V6) {
      AppendBlobData(record, &code);
    } else if (kind == CD_KIND_RESOURCE) {
      AppendLibraryReference(record, &code);
    } else if (kind != CD_KIND_END) {
      break;
    }
    *position = next;
  }
  return code;
}

// What one pass over the records gathers for the list items.
struct EventLists {
  std::vector<CKRVString> javaScript, client, targets;
  std::vector<uint8_t> linkColours;
};

// Expects *position on an event record and leaves it on the last record of that event's code. With
// an unknown type it returns before moving, and the caller's loop steps over the CD_KIND_BLOB_PART
// records that follow.
void WriteEvent(NOTEHANDLE note, CompositeRecordList& records, CompositeRecordList::iterator* position,
                EventLists* lists) {
  // The three stars go from the pointer to the iterator, to the list's element, to the record. The
  // type and kind are taken from it before CollectEventCode moves *position.
  const CKRVCDRecord& record = ***position;
  RecordFixedPart part(RecordSpan(record), ODS_EVENT);
  const uint16_t type = part.Word(EVENT_TYPE);
  const char* name = part.IsRead() ? EventNameOf(type) : nullptr;
  if (!name) return;
  // Type 1 in a CD_KIND_EVENT record gives "fevjEvent_onClick", but in a CD_KIND_EVENT_V6 record
  // "fevjcEvent_onClick". Type 257 gives "fevjcEvent_QueryMode" from either kind.
  const bool client = record.GetKind() == CD_KIND_EVENT_V6 || type >= kFirstClientType;
  (client ? lists->client : lists->javaScript).emplace_back(name);
  const CKRVString code = CollectEventCode(records, position);
  CreateCodeCompoundText(note, (std::string(client ? kClientEventPrefix : kJavaScriptEventPrefix) + name).c_str(),
                         code, CODE_JAVA);
}

// The list receives the bare suffix, while the item name carries the prefix as well.
void WriteTarget(NOTEHANDLE note, const CKRVCDRecord& record, FieldCrossReference* xref, const std::string& prefix,
                 const char* suffix, EventLists* lists) {
  WriteFormulaProperty(record, xref, note, (prefix + suffix).c_str());
  lists->targets.emplace_back(suffix);
}

}  // namespace

KRVSTATUS DeleteEventItems(NOTEHANDLE note) {
  for (const char* item : {"fevfTarget", "fevjEvents", "fevjcEvents", "fwebLinkUnvisited", "fwebLinkVisited",
                           "fwebLinkActive"})
    DeleteItemAll(note, item);
  // Every name is cleared under both prefixes, because a type below 256 can have been written
  // under either one, depending on the kind of its record.
  for (const EventName& event : kEventNames)
    for (const char* prefix : {kJavaScriptEventPrefix, kClientEventPrefix})
      DeleteItemAll(note, (std::string(prefix) + event.name).c_str());
  return 0;
}

KRVSTATUS WriteEventProperties(NOTEHANDLE note, CompositeRecordList& records, CompositeRecordList::iterator* position,
                               FieldCrossReference* xref, const char* prefix) {
  const std::string itemPrefix(prefix ? prefix : kDefaultPrefix);
  // Clearing comes before the scan, so an event or colour that the records no longer hold does not
  // keep its item from an earlier run.
  DeleteEventItems(note);
  DeleteItemAll(note, (itemPrefix + "TargetHide").c_str());
  DeleteItemAll(note, (itemPrefix + "Target").c_str());
  EventLists lists;
  for (auto next = Next(records, *position); next != records.end(); next = Next(records, *position)) {
    const CKRVCDRecord& record = **next;
    const int16_t kind = record.GetKind();
    if (kind == CD_KIND_LINK_COLOURS) {
      // The bytes are copied and written only after the loop; if several such records occur, the
      // last one wins.
      lists.linkColours.assign(record.GetData(), record.GetData() + record.GetLength());
    } else if (kind == CD_KIND_TARGET) {
      WriteTarget(note, record, xref, itemPrefix, "Target", &lists);
    } else if (kind == CD_KIND_DOUBLE_CLICK_TARGET) {
      WriteTarget(note, record, xref, itemPrefix, "TargetDblClk", &lists);
    } else if (kind != CD_KIND_BLOB_PART && kind != CD_KIND_BEGIN && kind != CD_KIND_EVENT &&
               kind != CD_KIND_EVENT_V6) {
      // The first record of any other kind ends the element's run and is not taken.
      break;
    }
    *position = next;
    // *position must already stand on the event here, since WriteEvent reads the record through it
    // and may move it on over the code. The loop's step starts from *position, not from `next`, so
    // those code records are not visited twice.
    if (kind == CD_KIND_EVENT || kind == CD_KIND_EVENT_V6) WriteEvent(note, records, position, &lists);
  }
  // Turns "on the last record" into end(), so the caller can test for exhaustion. Passing that
  // end() in again would start over at the first record.
  if (Next(records, *position) == records.end()) *position = records.end();
  if (!lists.javaScript.empty()) WriteTextListFromList(note, "fevjEvents", lists.javaScript);
  if (!lists.client.empty()) WriteTextListFromList(note, "fevjcEvents", lists.client);
  if (!lists.targets.empty()) WriteTextListFromList(note, (itemPrefix + "TargetHide").c_str(), lists.targets);
  if (!lists.linkColours.empty()) WriteLinkColourProperties(lists.linkColours, note);
  return 0;
}

KRVSTATUS WriteLinkColourProperties(std::span<const uint8_t> record, NOTEHANDLE note) {
  if (record.size() < LINK_COLOURS_BYTES) return 0;
  for (const LinkColour& colour : kLinkColours) {
    const uint8_t* rgb = record.data() + colour.at;
    char text[32] = "Default";
    // All three bytes must match for "Default": an unvisited colour of 0, 0, 255 keeps it, while
    // 0, 0, 254 gives "RGB: (0,0,254)". The longest text, "RGB: (255,255,255)", has 18 characters
    // and fits the buffer.
    if (rgb[0] != colour.red || rgb[1] != colour.green || rgb[2] != colour.blue)
      std::snprintf(text, sizeof text, "RGB: (%d,%d,%d)", rgb[0], rgb[1], rgb[2]);
    WriteTextListItem(note, colour.item, CKRVString(text));
  }
  return 0;
}

KRVSTATUS WriteFormulaProperty(const CKRVCDRecord& target, FieldCrossReference* xref, NOTEHANDLE note,
                               const char* itemName) {
  RecordFixedPart part(RecordSpan(target), ODS_TARGET);
  const uint16_t length = part.Word(TARGET_LENGTH);
  const uint8_t* value = nullptr;
  if (!part.IsRead() || !part.Cursor().Take(length, &value)) return 0;
  CKRVString text;
  if (part.Word(TARGET_FLAGS) & TARGET_IS_FORMULA) {
    if (xref) xref->ScanFormula(value, length);
    DecompileFormula(value, length, &text);
  } else if (length > 0) {
    text = CKRVString(reinterpret_cast<const char*>(value), length);
  }
  // Reached for an empty plain text too, so a readable target of length zero still has this call
  // made with empty text.
  CreateCodeCompoundText(note, itemName, text, CODE_FORMULA);
  return 0;
}

// Hotspot records: choosing what the data is, offering it, and the active object's parts.
#include "richtext/records/CDHotspotBegin.h"

#include <cstdio>
#include <iterator>

#include "richtext/location/LocationPath.h"
#include "richtext/records/FixedPart.h"
#include "richtext/rewrite/DesignServices.h"
#include "richtext/rewrite/ReferenceCollector.h"

namespace {

// A row for any hotspot type.
constexpr uint16_t kAnyType = 0xFFFF;

enum class HotspotData { FormulaOrText, Formula, Text, Script, Actions, ActiveObject };

// What the data of a hotspot is, by its type and a flag it must have (0: none), the first
// row that matches applying: the entry it pushes and what a formula tells the reference
// pass (a formula follows; its result names elements of `expectedKind`).
struct HotspotRow {
  uint16_t type;
  uint32_t requiredFlag;
  HotspotData data;
  int32_t locationCode;
  uint8_t formulaFollows;
  uint8_t resultNamesElements;
  int32_t expectedKind;
};
constexpr HotspotRow kHotspotRows[] = {
    {HOTSPOT_POPUP, 0, HotspotData::FormulaOrText, 8, 0, 0, 0},                 // "Popup"
    {HOTSPOT_SUBFORM, 0, HotspotData::FormulaOrText, 10, 1, 1, 2},              // "Subform"
    {kAnyType, HOTSPOT_CANNED_ACTION, HotspotData::Actions, 0, 0, 0, 0},
    {HOTSPOT_BUTTON, HOTSPOT_SCRIPT, HotspotData::Script, 2, 0, 0, 0},          // "Button"
    {HOTSPOT_BUTTON, 0, HotspotData::Formula, 2, 1, 0, 0},                      // "Button"
    {HOTSPOT_HOT_REGION, HOTSPOT_FORMULA, HotspotData::Formula, 5, 1, 0, 0},    // "Hotspot"
    {HOTSPOT_HOT_REGION, HOTSPOT_SCRIPT, HotspotData::Script, 5, 0, 0, 0},      // "Hotspot"
    {HOTSPOT_LINK, HOTSPOT_URL, HotspotData::Text, 12, 0, 0, 0},                // "URL link"
    {HOTSPOT_MOUSEOVER, 0, HotspotData::FormulaOrText, 55, 1, 0, 0},            // "onMouseOver()"
    {HOTSPOT_EMBEDDED_OUTLINE, 0, HotspotData::FormulaOrText, 30, 1, 0, 0},     // "Embedded Outline"
    {HOTSPOT_EMBEDDED_VIEW, 0, HotspotData::FormulaOrText, 29, 1, 1, 3},        // "Embedded View"
    {HOTSPOT_EMBEDDED_NAVIGATOR, 0, HotspotData::FormulaOrText, 32, 1, 1, 4},   // "Embedded Navigator"
    {HOTSPOT_ACTIVE_OBJECT, 0, HotspotData::ActiveObject, 0, 0, 0, 0},
};

const HotspotRow* FindHotspotRow(const ODS_HOTSPOT_BEGIN_RECORD& hotspot) {
  for (const HotspotRow& row : kHotspotRows) {
    if (row.type != kAnyType && row.type != hotspot.Type) continue;
    if (row.requiredFlag && !(hotspot.Flags & row.requiredFlag)) continue;
    return &row;
  }
  return nullptr;
}

// Detail kinds (the system's location words).
constexpr int32_t kDetailFormula = 4, kDetailName = 8, kDetailScript = 9, kDetailText = 12;
constexpr uint16_t kTypeWordLength = 2;

// Reads the fixed part and checks that the data lies within the record: 0 or the damage.
uint16_t ReadHotspotFixed(CKRVRecordReader& reader, ODS_HOTSPOT_BEGIN_RECORD* hotspot, uint16_t recordLength) {
  if (uint16_t damage = ReadFixedPart(reader, ODS_HOTSPOT_BEGIN, hotspot, recordLength)) return damage;
  if (hotspot->DataLength > reader.GetRemaining()) return STATUS_RECORD_PAST_END;
  return 0;
}

// The header of the rewritten record: its length, its data length, no signature flag.
KRVSTATUS WriteHotspotFixed(CKRVGrowBuffer* out, uint16_t start, ODS_HOTSPOT_BEGIN_RECORD* hotspot) {
  hotspot->Flags &= ~HOTSPOT_SIGNED;
  hotspot->DataLength = static_cast<uint16_t>(out->GetUsed() - start - OdsStructureLength(ODS_HOTSPOT_BEGIN));
  return WriteFixedPart(out, start, ODS_HOTSPOT_BEGIN, hotspot);
}

// Offers the data as the row says.
KRVSTATUS RewriteHotspotData(HotspotData data, const uint8_t* bytes, uint16_t length, const RecordPartWriter& w) {
  switch (data) {
    case HotspotData::Formula:
      return RewriteTextPart(TEXT_PART_FORMULA, bytes, &length, w.flags, w.out, w.path, w.callback, w.userData);
    case HotspotData::Text:
      // A text stored with its NUL and a pad byte is offered with the NUL.
      if (length >= 2 && bytes[length - 2] == 0) --length;
      return RewriteTextPart(TEXT_PART_TEXT, bytes, &length, w.flags, w.out, w.path, w.callback, w.userData);
    case HotspotData::Script:
      return RewriteScriptData(reinterpret_cast<const char*>(bytes), length, w.flags, w.out, w.path, w.callback,
                               w.userData);
    case HotspotData::Actions:
      if (length < kTypeWordLength) return 0;
      if (KRVSTATUS status = w.out->AppendBytes(bytes, kTypeWordLength)) return status;
      return RewriteNestedValue(bytes, length, w.flags, w.out, w.path, w.callback, w.userData);
    default:
      return 0;
  }
}

}  // namespace

KRVSTATUS CKRVCDHotspotBegin::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                      TextRewriteCallback callback, void* userData) {
  const uint16_t start = out->GetUsed();
  CKRVRecordReader reader(GetData(), GetLength());
  ODS_HOTSPOT_BEGIN_RECORD hotspot;
  if (uint16_t damage = ReadHotspotFixed(reader, &hotspot, GetLength())) return CopyDamaged(out, start, path, damage);
  const HotspotRow* row = FindHotspotRow(hotspot);
  if (!row) return AppendTo(out);
  if (row->data == HotspotData::ActiveObject) return RewriteHotspot(flags, out, path, callback, userData);
  HotspotData data = row->data;
  if (data == HotspotData::FormulaOrText)
    data = (hotspot.Flags & HOTSPOT_FORMULA) ? HotspotData::Formula : HotspotData::Text;
  if (ReferenceCollector* collector = CollectorOf(callback, userData); collector && data == HotspotData::Formula) {
    collector->formulaFollows = row->formulaFollows;
    collector->resultNamesElements = row->resultNamesElements;
    collector->expectedKind = row->expectedKind;
  }
  if (path && row->locationCode) {
    path->Unwind();
    if (KRVSTATUS status = path->Push(row->locationCode)) return status;
    path->MarkTopTransient();
    path->SetDetailKind(data == HotspotData::Formula ? kDetailFormula
                        : data == HotspotData::Text  ? kDetailText
                                                     : kDetailScript);
  }
  if (KRVSTATUS status = out->AppendZeros(reader.GetOffset())) return status;
  const RecordPartWriter writer{flags, out, path, callback, userData};
  if (KRVSTATUS status = RewriteHotspotData(data, reader.GetCursor(), hotspot.DataLength, writer)) return status;
  return WriteHotspotFixed(out, start, &hotspot);
}

namespace {

// The active object's four texts and the detail kinds they are offered under.
struct ObjectText {
  uint16_t lengthOffset;
  int32_t detailKind;
};
constexpr ObjectText kObjectTexts[] = {
    {ACTIVE_OBJECT_TEXT_LENGTHS, 37},      // "Doc-link URL"
    {ACTIVE_OBJECT_TEXT_LENGTHS + 2, 38},  // "Codebase"
    {ACTIVE_OBJECT_TEXT_LENGTHS + 4, 39},  // "Code name"
    {ACTIVE_OBJECT_TEXT_LENGTHS + 6, 43},  // "Object name"
};
// The entry each object type pushes: Java applet, plug-in, object.
constexpr int32_t kObjectLocations[] = {43, 44, 42};
constexpr int32_t kLocationParameter = 45, kLocationStorageLink = 46;

// Pops what it pushed when it goes out of scope.
class PushedEntry {
 public:
  explicit PushedEntry(CKRVLocationPath* path) : m_path(path) {}
  ~PushedEntry() {
    if (m_pushed) CKRVLocationPath::Pop(m_path);
  }
  KRVSTATUS Push(int32_t code, const char* name = "") {
    if (!m_path) return 0;
    if (KRVSTATUS status = m_path->Push(code, name)) return status;
    m_pushed = true;
    return 0;
  }
  PushedEntry(const PushedEntry&) = delete;
  PushedEntry& operator=(const PushedEntry&) = delete;

 private:
  CKRVLocationPath* m_path;
  bool m_pushed = false;
};

// One raw entry of `type` whose first word is the length of a text that follows it (a
// parameter's name, a storage link's text): reserved, the text offered, written back.
KRVSTATUS RewriteEntryText(CKRVRecordReader& reader, uint16_t type, uint8_t* entry, const RecordPartWriter& w,
                           uint16_t* entryStart) {
  if (!reader.ReadOds(type, entry, OdsStructureLength(type))) return STATUS_RECORD_PAST_END;
  *entryStart = w.out->GetUsed();
  if (KRVSTATUS status = w.out->AppendZeros(OdsStructureLength(type))) return status;
  uint16_t length = ReadLittleWord(entry);
  const uint8_t* text = reader.GetCursor();
  KRVSTATUS status = w.Offer(reader, kDetailName, TEXT_PART_TEXT, &length);
  // A parameter name that ended in "=" keeps it.
  if (status == 0 && type == ODS_ACTIVE_PARAMETER && ReadLittleWord(entry) && text[ReadLittleWord(entry) - 1] == '=' &&
      (length == 0 || w.out->GetData()[w.out->GetUsed() - 1] != '=')) {
    status = w.out->AppendBytes("=", 1);
    ++length;
  }
  WriteLittleWord(entry, length);
  return status;
}

KRVSTATUS RewriteParameters(CKRVRecordReader& reader, uint16_t count, const RecordPartWriter& w) {
  for (uint16_t i = 0; i < count; ++i) {
    PushedEntry parameter(w.path);
    char name[8];
    std::snprintf(name, sizeof name, "%u", static_cast<unsigned>(i % 1000));
    if (KRVSTATUS status = parameter.Push(kLocationParameter, name)) return status;
    uint8_t entry[ACTIVE_PARAMETER_LENGTH];
    uint16_t entryStart = 0;
    if (KRVSTATUS status = RewriteEntryText(reader, ODS_ACTIVE_PARAMETER, entry, w, &entryStart)) return status;
    uint16_t valueLength = ReadLittleWord(entry + ACTIVE_PARAMETER_FORMULA_LENGTH);
    if (KRVSTATUS status = w.Offer(reader, kDetailFormula, TEXT_PART_FORMULA, &valueLength)) return status;
    WriteLittleWord(entry + ACTIVE_PARAMETER_FORMULA_LENGTH, valueLength);
    if (KRVSTATUS status = w.out->WriteOdsAt(entryStart, ODS_ACTIVE_PARAMETER, entry)) return status;
  }
  return 0;
}

KRVSTATUS RewriteStorageLinks(CKRVRecordReader& reader, uint16_t count, const RecordPartWriter& w) {
  if (count == 0) return 0;
  PushedEntry links(w.path);
  if (KRVSTATUS status = links.Push(kLocationStorageLink)) return status;
  for (uint16_t i = 0; i < count; ++i) {
    uint8_t entry[ACTIVE_STORAGE_LINK_LENGTH];
    uint16_t entryStart = 0;
    if (KRVSTATUS status = RewriteEntryText(reader, ODS_ACTIVE_STORAGE_LINK, entry, w, &entryStart)) return status;
    if (KRVSTATUS status = w.out->WriteOdsAt(entryStart, ODS_ACTIVE_STORAGE_LINK, entry)) return status;
  }
  return 0;
}

}  // namespace

KRVSTATUS CKRVCDHotspotBegin::RewriteHotspot(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                             TextRewriteCallback callback, void* userData) {
  const uint16_t start = out->GetUsed();
  CKRVRecordReader record(GetData(), GetLength());
  ODS_HOTSPOT_BEGIN_RECORD hotspot;
  if (uint16_t damage = ReadHotspotFixed(record, &hotspot, GetLength())) return CopyDamaged(out, start, path, damage);
  // The object's parts are read within the data.
  CKRVRecordReader reader(record.GetCursor(), hotspot.DataLength);
  uint8_t object[ACTIVE_OBJECT_LENGTH];
  if (!reader.ReadOds(ODS_ACTIVE_OBJECT, object, sizeof object))
    return CopyDamaged(out, start, path, STATUS_RECORD_PAST_END);
  KRVSTATUS status = 0;
  {
    PushedEntry entry(path);
    const uint16_t objectType = ReadLittleWord(object + ACTIVE_OBJECT_TYPE);
    if (objectType >= 1 && objectType <= std::size(kObjectLocations))
      status = entry.Push(kObjectLocations[objectType - 1]);
    if (status == 0) status = out->AppendZeros(OdsStructureLength(ODS_HOTSPOT_BEGIN) + ACTIVE_OBJECT_LENGTH);
    const RecordPartWriter writer{flags, out, path, callback, userData};
    for (const ObjectText& text : kObjectTexts) {
      if (status) break;
      uint16_t length = ReadLittleWord(object + text.lengthOffset);
      status = writer.Offer(reader, text.detailKind, TEXT_PART_TEXT, &length);
      WriteLittleWord(object + text.lengthOffset, length);
    }
    if (status == 0)
      status = RewriteParameters(reader, ReadLittleWord(object + ACTIVE_OBJECT_PARAMETER_COUNT), writer);
    if (status == 0)
      status = RewriteStorageLinks(reader, ReadLittleWord(object + ACTIVE_OBJECT_STORAGE_LINK_COUNT), writer);
  }
  if (status == STATUS_RECORD_PAST_END) return CopyDamaged(out, start, path, status);
  if (status) return status;
  if (KRVSTATUS written = WriteHotspotFixed(out, start, &hotspot)) return written;
  return out->WriteOdsAt(start + OdsStructureLength(ODS_HOTSPOT_BEGIN), ODS_ACTIVE_OBJECT, object);
}

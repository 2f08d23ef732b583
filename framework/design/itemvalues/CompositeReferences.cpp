// The design references a rich-text value names: subforms, embedded views, navigators and
// outlines by their hotspots, shared fields, shared actions, and the elements its links
// and its records' own parts name.
#include "design/itemvalues/CompositeRecordFields.h"
#include "design/itemvalues/ItemComposite.h"
#include "design/references/DesignReference.h"
#include "richtext/location/LocationPath.h"
#include "richtext/records/CDField.h"
#include "richtext/records/CDHRef.h"

namespace {

typedef CompositeRecordList::iterator RecordAt;

// Link record kinds, the signature of a hotspot begin as a begin record brackets it, and
// the hotspot flags read here (the platform's values, stored in rich text).
constexpr int16_t kLinkKinds[] = {-10, -136, -143, -165, -166};
constexpr int16_t kLinkKindsAfterBegin[] = {-10, -143};
constexpr uint16_t kHotspotBeginSignature = 0xFFAD;
constexpr uint32_t kHotspotNoReference = 0x10;
constexpr uint32_t kHotspotDataIsRichText = 0x80;
// Location codes and detail kinds of the location path (the system's location words).
constexpr int32_t kDetailText = 12;
constexpr int32_t kDetailTitle = 13;

// Hotspots that name a design element by their data.
struct NamedHotspot {
  uint16_t hotspotType;
  int32_t locationCode;
  int32_t referenceKind;
};
constexpr NamedHotspot kNamedHotspots[] = {
    {14, 10, DESIGN_KIND_SUBFORM},    // "Subform"
    {19, 29, DESIGN_KIND_VIEW},       // "Embedded View"
    {21, 32, DESIGN_KIND_NAVIGATOR},  // "Embedded Navigator"
    {27, 30, DESIGN_KIND_OUTLINE},    // "Embedded Outline"
};

template <size_t N>
bool IsOneOf(int16_t kind, const int16_t (&kinds)[N]) {
  for (int16_t listed : kinds)
    if (kind == listed) return true;
  return false;
}

void AddReference(int32_t kind, const char* name, CKRVLocationPath* path, DesignReferenceList* list) {
  std::unique_ptr<DesignReference> reference;
  CreateDesignReference(kind, name, path, &reference);
  if (reference) AddDesignReference(list, std::move(reference));
}

void ExtractLink(CKRVCDRecord& record, CKRVLocationPath* path, DBHANDLE database, DesignReferenceList* list) {
  if (auto* link = dynamic_cast<CKRVCDHRef*>(&record)) link->ExtractLinkReference(path, database, list);
}

// The hotspot's data: the data length's bytes after the fixed part, cut to the record.
std::string HotspotData(const CKRVCDRecord& record, uint16_t dataLength) {
  const uint16_t held = static_cast<uint16_t>(record.GetLength() - HOTSPOT_FIXED_LENGTH);
  return std::string(reinterpret_cast<const char*>(record.GetData()) + HOTSPOT_FIXED_LENGTH,
                     dataLength < held ? dataLength : held);
}

void CollectHotspot(const CKRVCDRecord& record, uint32_t mode, CKRVLocationPath* path, DesignReferenceList* list) {
  uint16_t type = 0, dataLength = 0;
  uint32_t flags = 0;
  if (!HotspotType(record, &type) || !ReadRecordLong(record, HOTSPOT_FLAGS_OFFSET, &flags) ||
      !ReadRecordWord(record, HOTSPOT_DATA_LENGTH_OFFSET, &dataLength))
    return;
  const std::string data = HotspotData(record, dataLength);
  if (!(flags & kHotspotNoReference)) {
    for (const NamedHotspot& named : kNamedHotspots) {
      if (named.hotspotType != type) continue;
      if (path) {
        path->Unwind();
        path->Push(named.locationCode, "");
        path->MarkTopTransient();
        path->SetDetailKind(kDetailText);
      }
      AddReference(named.referenceKind, CKRVString(data.data(), data.size()), path, list);
      if (path) path->Unwind();
      return;
    }
  }
  if (!(flags & kHotspotDataIsRichText) || data.size() < 2) return;
  KRVSTATUS status = 0;
  CKRVItemComposite inner(data.data(), static_cast<uint32_t>(data.size()), &status);
  for (const auto& innerRecord : inner.GetRecords()) innerRecord->CollectReferences(mode, path, list);
}

void CollectField(const CKRVCDRecord& record, CKRVLocationPath* path, DesignReferenceList* list) {
  if (path) path->SetDetailKind(kDetailTitle);
  uint16_t flags = 0;
  std::string name;
  if (ReadRecordWord(record, 4, &flags) && (flags & FIELD_NAME_ONLY) && FieldName(record, &name))
    AddReference(DESIGN_KIND_SHARED_FIELD, CKRVString(name.data(), name.size()), path, list);
}

// A begin record bracketing a hotspot whose link follows: the link is read and the records
// up to the hotspot's end are passed over. Answers the record the walk goes on from.
RecordAt CollectBracketedLink(RecordAt begin, RecordAt end, CKRVLocationPath* path, DBHANDLE database,
                              DesignReferenceList* list) {
  uint16_t bracketed = 0;
  const RecordAt link = std::next(begin);
  if (!ReadRecordWord(**begin, BEGIN_SIGNATURE_OFFSET, &bracketed) || bracketed != kHotspotBeginSignature ||
      link == end || !IsOneOf((*link)->GetKind(), kLinkKindsAfterBegin))
    return begin;
  ExtractLink(**link, path, database, list);
  RecordAt at = std::next(link);
  while (at != end && (*at)->GetKind() != CD_KIND_HOTSPOT_END && (*at)->GetKind() != CD_KIND_END) ++at;
  return at == end ? std::prev(end) : at;
}

}  // namespace

KRVSTATUS CKRVItemComposite::CollectReferences(uint32_t mode, CKRVLocationPath* path, DBHANDLE database,
                                               DesignReferenceList* list) {
  for (RecordAt at = m_records.begin(); at != m_records.end(); ++at) {
    CKRVCDRecord& record = **at;
    const int16_t kind = record.GetKind();
    if (kind == CD_KIND_BEGIN)
      at = CollectBracketedLink(at, m_records.end(), path, database, list);
    else if (kind == CD_KIND_HOTSPOT_BEGIN || kind == CD_KIND_HOTSPOT_BEGIN_V5)
      CollectHotspot(record, mode, path, list);
    else if (kind == CD_KIND_FIELD)
      CollectField(record, path, list);
    else if (IsOneOf(kind, kLinkKinds))
      ExtractLink(record, path, database, list);
    else if (kind == CD_KIND_ACTION)
      AddReference(DESIGN_KIND_SHARED_ACTIONS, "$Actions", path, list);
    else
      record.CollectReferences(mode, path, list);
  }
  return 0;
}

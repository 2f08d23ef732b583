// Links that span several records: a hotspot from its begin record to its end, and an
// image-map area element up to the End record that closes it.
#include <iterator>

#include "richtext/RichTextLinkReaders.h"
#include "richtext/records/CDTextBearingRecords.h"
#include "richtext/records/FixedPart.h"
#include "richtext/records/HotspotLayout.h"
#include "rivov/ods.h"

namespace {

// The hotspot type a newer hotspot begin carries for a link.
constexpr uint16_t kHotspotV5Link = 32;
// An End record names the signature of the block it closes in the word at 4.
constexpr uint16_t kEndClosesAt = 4;
constexpr uint16_t kAreaElementSignature = 0xFFF5;

// Three record kinds can end a hotspot. Accepting each of them regardless of the begin record's
// kind lets one search serve old and newer hotspots.
bool IsHotspotEnd(int16_t kind) {
  return kind == LINK_CD_HOTSPOT_END_OLD || kind == CD_KIND_HOTSPOT_END || kind == LINK_CD_HOTSPOT_END_V5;
}

RecordAt FindHotspotEnd(RecordAt begin, RecordAt end) {
  while (begin != end && !IsHotspotEnd((*begin)->GetKind())) ++begin;
  // Equals `end` when the hotspot is never closed; callers must test for that before they
  // dereference it.
  return begin;
}

// The length is checked before the word is read: it takes up bytes 4 and 5, so a record needs at
// least 6. End records that close other blocks are passed over.
bool ClosesAreaElement(const CKRVCDRecord& record) {
  return record.GetKind() == CD_KIND_END && record.GetLength() >= kEndClosesAt + 2 &&
         ReadLittleWord(record.GetData() + kEndClosesAt) == kAreaElementSignature;
}

// A newer hotspot: a link when a Resource record follows its begin record.
bool ReadV5Hotspot(LinkRecord& link, const CompositeRecordList& records, RecordAt begin, RecordAt end,
                   const LinkReadContext& context) {
  // The link data is expected directly after the begin record. The end of the list is tested
  // first, since `next` may not point at a record.
  const RecordAt next = std::next(begin);
  if (next == records.end() || (*next)->GetKind() != LINK_CD_RESOURCE) {
    link.kind = LINK_KIND_EMPTY;
    link.GatherDisplayText(records, end, next);
    return false;
  }
  const ResourceRead read = ReadResource(link, **next, context);
  if (read == ResourceRead::kDamaged) return false;
  // A resource that is no link still returns true, so ReadHotspot moves past the hotspot, but no
  // display text is gathered for it.
  if (read == ResourceRead::kLink) link.GatherDisplayText(records, end, next);
  return true;
}

// An older URL hotspot: its data is the URL text.
bool ReadV4Hotspot(LinkRecord& link, const CompositeRecordList& records, RecordAt begin, RecordAt end,
                   CKRVRecordReader& reader, uint16_t dataLength) {
  // Fewer than two bytes are not taken as a URL, and the hotspot is reported as an empty link. It
  // still gets its display text, so the reader can find it.
  if (dataLength < 2) {
    link.kind = LINK_KIND_EMPTY;
  } else {
    const uint8_t* data = nullptr;
    // Fails when the record holds fewer bytes than its header announces. The reader already stands
    // behind the fixed part, so the data starts here.
    if (!reader.Take(dataLength, &data)) return false;
    link.AddUrlText(CKRVString(reinterpret_cast<const char*>(data), dataLength));
    link.anchorText = CKRVString();
  }
  link.GatherDisplayText(records, end, begin);
  return true;
}

}  // namespace

// Decides by record kind and hotspot type together; other combinations answer false. `position`
// changes only on success.
bool ReadHotspot(LinkRecord& link, const CompositeRecordList& records, RecordAt& position,
                 const LinkReadContext& context) {
  const RecordAt end = FindHotspotEnd(position, records.end());
  const CKRVCDRecord& record = **position;
  CKRVRecordReader reader(record.GetData(), record.GetLength());
  ODS_HOTSPOT_BEGIN_RECORD begin;
  if (!reader.ReadOds(ODS_HOTSPOT_BEGIN, &begin)) return false;
  bool read = false;
  if (record.GetKind() == CD_KIND_HOTSPOT_BEGIN_V5 && begin.Type == kHotspotV5Link)
    read = ReadV5Hotspot(link, records, position, end, context);
  else if (record.GetKind() == CD_KIND_HOTSPOT_BEGIN && begin.Type == HOTSPOT_LINK && (begin.Flags & HOTSPOT_URL))
    read = ReadV4Hotspot(link, records, position, end, reader, begin.DataLength);
  // `position` ends on the closing record, or on the last record when there is none. It is never
  // the list's end, so the caller can still step forward from it.
  if (read) position = end == records.end() ? std::prev(end) : end;
  return read;
}

// Looks at all records between the element and its End record, because the name and the resource
// may come in either order.
bool ReadAreaElement(LinkRecord& link, const CompositeRecordList& records, RecordAt& position,
                     const LinkReadContext& context) {
  RecordAt close = std::next(position);
  while (close != records.end() && !ClosesAreaElement(**close)) ++close;
  ResourceRead resource = ResourceRead::kNotLink;
  bool resourceSeen = false;
  for (RecordAt at = std::next(position); at != close; ++at) {
    const CKRVCDRecord& record = **at;
    // The name serves as the link's nearby text. An empty name is skipped and does not wipe out an
    // earlier one.
    if (record.GetKind() == LINK_CD_ID_NAME) {
      CKRVRecordReader reader(record.GetData(), record.GetLength());
      alignas(8) uint8_t fixed[LINK_FIXED_PART_MAX];
      const uint8_t* name = nullptr;
      if (!reader.ReadOds(ODS_ID_NAME, fixed, sizeof fixed)) return false;
      const uint16_t nameLength = ReadLittleWord(fixed + ID_NAME_LENGTHS);
      if (nameLength && !reader.Take(nameLength, &name)) return false;
      if (nameLength) link.nearbyText = CKRVString(reinterpret_cast<const char*>(name), nameLength);
    } else if (record.GetKind() == LINK_CD_RESOURCE && !resourceSeen) {
      resourceSeen = true;
      resource = ReadResource(link, record, context);
      if (resource == ResourceRead::kDamaged) return false;
    }
  }
  // Covers both an element without a resource and one whose resource is no link. It is still
  // reported as read, as an empty link.
  if (resource != ResourceRead::kLink) link.kind = LINK_KIND_EMPTY;
  position = close == records.end() ? std::prev(close) : close;
  return true;
}

// The composite-object factory: which class takes a group signature, and what group
// signature and hotspot kind the record at a cursor starts.
#include "compare/composite/CompositeObjectFactory.h"

#include <iterator>

#include "compare/composite/CompositeObjectClasses.h"
#include "compare/records/CDRecordNodeFactory.h"
#include "core/messages/FrameworkMessageIds.h"
#include "richtext/buffer/RecordReader.h"
#include "richtext/records/CDHotspotBegin.h"
#include "rivov/types.h"

namespace {

// A Begin Record announces the signature of what it wraps in the word after its header.
constexpr uint32_t ANNOUNCED_SIGNATURE_OFFSET = 4;

uint16_t SignatureAt(RecordCursor cursor) { return static_cast<uint16_t>((*cursor)->GetKind()); }

uint16_t AnnouncedSignature(const CKRVCDRecord& begin) {
  if (begin.GetLength() < ANNOUNCED_SIGNATURE_OFFSET + sizeof(uint16_t)) return SIG_CD_BEGIN;
  return ReadLittleWord(begin.GetData() + ANNOUNCED_SIGNATURE_OFFSET);
}

// The hotspot type of a hotspot-begin structure; 0 when the record is too short for one.
uint16_t HotspotType(const CKRVCDRecord& record) {
  CKRVRecordReader reader(record.GetData(), record.GetLength());
  ODS_HOTSPOT_BEGIN_RECORD fixed{};
  return reader.ReadOds(ODS_HOTSPOT_BEGIN, &fixed) ? fixed.Type : 0;
}

// The kind of the hotspot the record at `cursor` starts. A hotspot wrapped in a Begin
// Record is read from the record after it (past a resource link); a Begin Record closed at
// once is read itself; one that ends the item gives kind 0 (a plain "Hotspot").
uint16_t HotspotKindAt(const CompositeRecordList& records, RecordCursor cursor) {
  if (SignatureAt(cursor) != SIG_CD_BEGIN) return HotspotType(**cursor);
  RecordCursor next = std::next(cursor);
  if (next == records.end()) return 0;
  if (SignatureAt(next) == SIG_CD_END) return HotspotType(**cursor);
  if (SignatureAt(next) == SIG_CD_RESOURCE2 && std::next(next) != records.end()) ++next;
  return HotspotType(**next);
}

// The table that a Pre Table Begin announces: the first table begin after it, looking on
// from the item's first record after the last, once round at most; 0 when there is none.
uint16_t TableAfterPreTableBegin(const CompositeRecordList& records, RecordCursor cursor) {
  for (RecordCursor at = std::next(cursor); at != cursor; ++at) {
    if (at == records.end()) {
      at = records.begin();
      if (at == cursor) break;
    }
    const uint16_t signature = SignatureAt(at);
    if (signature == SIG_CD_TABLE_BEGIN || signature == SIG_CD_NESTED_TABLE_BEGIN) return signature;
  }
  return 0;
}

}  // namespace

std::unique_ptr<CDIFFCompositeObject> CreateCompositeObject(uint16_t groupSignature, uint16_t hotspotKind) {
  switch (groupSignature) {
    case SIG_CD_GRAPHIC:
      return std::make_unique<CDIFFCOImage>();
    case SIG_CD_TABLE_BEGIN:
    case SIG_CD_NESTED_TABLE_BEGIN:
      return std::make_unique<CDIFFCOTable>(groupSignature);
    case SIG_CD_TABLE_CELL:
    case SIG_CD_NESTED_TABLE_CELL:
      return std::make_unique<CDIFFCOTableCell>(groupSignature);
    case SIG_CD_LAYOUT:
      return std::make_unique<CDIFFCOLayoutRegion>();
    case SIG_CD_V5_HOTSPOT_BEGIN:
    case SIG_CD_HOTSPOT_BEGIN:
    case SIG_CD_V4_HOTSPOT_BEGIN:
      return std::make_unique<CDIFFCOGenericHotspot>(hotspotKind);
    case SIG_CD_FIELD:
    case SIG_CD_EXT_FIELD:
    case SIG_CD_EXT2_FIELD:
      return std::make_unique<CDIFFCOField>();
    case SIG_CD_ACTION:
      return std::make_unique<CDIFFCOAction>();
    case SIG_CD_MAP_ELEMENT:
      return std::make_unique<CDIFFCOImageMap>();
    case SIG_CD_AREA_ELEMENT:
      return std::make_unique<CDIFFCOImageMapRegion>();
    case SIG_CD_EMBEDDED_CONTROL:
      return std::make_unique<CDIFFCOEmbeddedCtrl>();
    default:
      return nullptr;
  }
}

std::unique_ptr<CDIFFNodeData> CreateCompositeOrRecordNodeData(uint16_t dataType, CompositeRecordList& records,
                                                               RecordCursor cursor, NOTEHANDLE note,
                                                               std::shared_ptr<const void> owner) {
  const uint16_t first = SignatureAt(cursor);
  uint16_t group = first;
  uint16_t hotspotKind = 0;
  std::unique_ptr<CDIFFCompositeObject> composite;
  if (dataType == TYPE_COMPOSITE) {
    if (first == SIG_CD_BEGIN) group = AnnouncedSignature(**cursor);
    if (IsHotspotBegin(group)) hotspotKind = HotspotKindAt(records, cursor);
    // A Pre Table Begin with no table after it stays a plain record.
    if (group == SIG_CD_PRE_TABLE_BEGIN) group = TableAfterPreTableBegin(records, cursor);
    composite = CreateCompositeObject(group, hotspotKind);
  }
  if (!composite && first == SIG_CD_BEGIN) composite = std::make_unique<CDIFFCOGenericObject>(group);
  if (!composite) return CreateCDRecordNodeData(dataType, **cursor, note, std::move(owner));
  composite->m_dataType = dataType;
  composite->m_recordFilter = true;
  composite->m_signature = group;
  composite->SetRun(first, hotspotKind, std::move(owner));
  composite->SetNoteHandle(note);
  return composite;
}

std::unique_ptr<CDIFFNodeData> CreateGroupedNodeData(uint16_t dataType, CompositeRecordList& records,
                                                     RecordCursor& cursor, NOTEHANDLE note,
                                                     const std::shared_ptr<const void>& owner) {
  std::unique_ptr<CDIFFNodeData> node = CreateCompositeOrRecordNodeData(dataType, records, cursor, note, owner);
  if (node && node->GroupRecords(&records, &cursor) == MSG_UNEXPECTED_DATATYPE)
    node = CreateCDRecordNodeData(dataType, **cursor, note, owner);
  return node;
}

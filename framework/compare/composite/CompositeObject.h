// CDIFFCompositeObject: the node data of one design object that spans a run of rich-text
// records (a table, a hotspot, a field with its extension, a run wrapped in Begin and End
// records). Its records and nested runs become its children; two composites compare equal
// when their children do. The subclasses say where a run goes on, ends and may nest.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "compare/nodes/DIFFNodeData.h"
#include "design/itemvalues/ItemComposite.h"

// Record signatures the grouping reads (the platform's rich-text record signatures).
enum : uint16_t {
  SIG_CD_IMAGE_SEGMENT = 0x007C,
  SIG_CD_IMAGE_HEADER = 0x007D,
  SIG_CD_V5_HOTSPOT_END = 0x007F,
  SIG_CD_BITMAP_HEADER = 0x0095,
  SIG_CD_MAC_META_HEADER = 0x00A0,
  SIG_CD_GRAPHIC = 0x0099,
  SIG_CD_TABLE_BEGIN = 0x00A3,
  SIG_CD_TABLE_CELL = 0x00A4,
  SIG_CD_TABLE_END = 0x00A5,
  SIG_CD_HOTSPOT_END = 0x00AA,
  SIG_CD_V4_HOTSPOT_END = 0x00AE,
  SIG_CD_LAYOUT = 0x00B7,
  SIG_CD_LAYOUT_END = 0x00B9,
  SIG_CD_TRANSPARENT_TABLE = 0x00C5,
  SIG_CD_NESTED_TABLE_BEGIN = 0x00CF,
  SIG_CD_NESTED_TABLE_CELL = 0x00D0,
  SIG_CD_NESTED_TABLE_END = 0x00D1,
  SIG_CD_BEGIN = 0x00DD,
  SIG_CD_END = 0x00DE,
  SIG_CD_RESOURCE2 = 0xFF71,
  SIG_CD_V6_HOTSPOT_BEGIN_CONT = 0xFF74,
  SIG_CD_V5_HOTSPOT_BEGIN = 0xFF7E,
  SIG_CD_TEXT = 0xFF85,
  SIG_CD_FIELD = 0xFF8A,
  SIG_CD_HOTSPOT_BEGIN = 0xFFA9,
  SIG_CD_BUTTON = 0xFFAB,
  SIG_CD_V4_HOTSPOT_BEGIN = 0xFFAD,
  SIG_CD_EXT_FIELD = 0xFFB0,
  SIG_CD_ACTION = 0xFFBE,
  SIG_CD_MAP_ELEMENT = 0xFFF4,
  SIG_CD_AREA_ELEMENT = 0xFFF5,
  SIG_CD_EMBEDDED_CONTROL = 0xFFF7,
  SIG_CD_PRE_TABLE_BEGIN = 0xFFFB,
  SIG_CD_EXT2_FIELD = 0xFFFE,
};

// Where a grouping stands: at the record `at` of a parsed item's record list.
using RecordCursor = CompositeRecordList::const_iterator;

bool IsHotspotBegin(uint16_t signature);

class CDIFFCompositeObject : public CDIFFNodeData {
 public:
  // `keyId` 0 leaves the key empty.
  CDIFFCompositeObject(uint16_t beginType, KRVSTATUS keyId);
  ~CDIFFCompositeObject() override;

  // ---- Node-data operations ----
  void Compare(CDIFFNodeData* other, int32_t* exact, int32_t* significant, uint32_t flags) override;
  int32_t GetKind() const override { return NODE_KIND_RECORD_GROUP; }
  // New node data for the children: copies of nested composites (sharing their children)
  // and new record node data.
  void BuildChildren(NodeDataList& children, int32_t mode) override;
  // Pairs the children by position; a child filtered out on both sides counts only exactly.
  void CompareContents(CDIFFNodeData* other, int32_t* exact, int32_t* significant, uint32_t flags) override;
  void GetTypePath(CKRVString& path) const override { path.SetCString("CDGROUP"); }
  // `records` is the item's `CompositeRecordList*`, `cursor` a `RecordCursor*` at the
  // run's first record, left at its last. 0; MSG_ENTRY_NOT_FOUND when the item ended inside
  // the run (the run stays, the cursor is at the list's end); MSG_UNEXPECTED_DATATYPE when
  // begins stayed open (the cursor is back at the first record, the run is not grouped).
  KRVSTATUS GroupRecords(void* records, void* cursor) override;
  bool IsInsideComposite() const override;

  // ---- What the factory sets ----
  void SetRun(uint16_t firstKind, uint16_t hotspotKind, std::shared_ptr<const void> recordOwner);
  uint16_t GetBeginType() const { return m_beginType; }
  uint16_t GetHotspotKind() const { return m_hotspotKind; }
  size_t GetChildCount() const { return m_children.size(); }

 protected:
  // ---- Run rules; a class keeps the base's unless its run differs ----
  virtual bool ContinuesWith(uint16_t signature) const { return signature != EndKind(); }
  virtual uint16_t EndKind() const;
  virtual bool MayNest(uint16_t signature) const;
  virtual bool IncludesEnd() const { return m_firstKind == SIG_CD_BEGIN; }
  virtual void PushBegin(uint16_t signature);
  virtual void PopEnd(uint16_t signature);

  // The group signature: the signature filter key the factory stored.
  uint16_t GroupSignature() const { return m_signature; }
  bool AnyBeginOpen() const { return !m_openBegins.empty(); }

  uint16_t m_firstKind = 0;
  uint16_t m_hotspotKind = 0;
  uint16_t m_beginType;
  KRVSTATUS m_captionId = 0;
  std::vector<uint16_t> m_openBegins;  // filled only while a run is grouped

 private:
  // Children are shared with the copies BuildChildren hands out, so either may go first.
  std::vector<std::shared_ptr<CDIFFNodeData>> m_children;
  std::shared_ptr<const void> m_recordOwner;  // what holds the records, when known

  KRVSTATUS CollectChildren(CompositeRecordList& records, RecordCursor& cursor);
  KRVSTATUS Advance(CompositeRecordList& records, RecordCursor& cursor);
  void AddChild(CompositeRecordList& records, RecordCursor& cursor);
  // Every field a copy takes over from the object it copies.
  void CopyRunFrom(const CDIFFCompositeObject& source);
};

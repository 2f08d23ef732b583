// CKRVROCDRecord: a render object that keeps one record of the item inside the tree, so
// that records the tree does not draw still take part in rewrites and go back into the
// note in their place. Hidden records (subform contents) are kept but never drawn or
// rewritten.
#pragma once
#include <memory>

#include "render/tree/RenderObject.h"
#include "richtext/records/CDRecord.h"

// Kinds of the records the wrapper treats itself (signed 16-bit signatures of rich text).
enum : int16_t {
  RO_RECORD_IMAGE_HEADER = 125,
  RO_RECORD_IMAGE_SEGMENT = 124,
  RO_RECORD_RESOURCE = -10,
  RO_RECORD_HOTSPOT_END_OLD = 127,
};

class CKRVROCDRecord : public CKRVRO {
 public:
  int GetKind() const override { return RO_KIND_RECORD; }
  KRVSTATUS Build(CKRVItemComposite* item, KRVRecordCursor* cursor) override;
  KRVSTATUS Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback,
                    void* userData) override;
  KRVSTATUS WriteRecords(NOTEHANDLE note, const char* itemName, CKRVGrowBuffer* buffer) override;

  // Write-back fix-ups, each given the list position of the wrapper's next sibling.
  virtual KRVSTATUS ResolveImageSize(RenderChildList::const_iterator next);
  virtual KRVSTATUS FixEventLength(RenderChildList::const_iterator next);
  virtual KRVSTATUS SyncEmbeddedView(RenderChildList::const_iterator next);

  // The wrapped record (null when it could not be made), its kind (0 without one) and
  // whether it is hidden.
  CKRVCDRecord* GetRecord() const { return m_record.get(); }
  int16_t GetRecordKind() const { return m_record ? m_record->GetKind() : 0; }
  bool IsHidden() const { return m_record && m_record->GetMark() != 0; }

 protected:
  // The wrapped record becomes a new record of the same kind made from `bytes`, keeping
  // the hidden mark; the old one stays when the new one cannot be made.
  KRVSTATUS ReplaceRecord(const uint8_t* bytes, uint16_t length);
  // The item type of the document's records (rich text without a document).
  uint16_t GetDocumentItemType();

 private:
  std::unique_ptr<CKRVCDRecord> m_record;

  void TakeDefinition(const CKRVCDRecord& record);
  void TakeStyleReference(const CKRVCDRecord& record);
  void UnwindBeforeEnd(CKRVLocationPath* path) const;
};

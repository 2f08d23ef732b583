// CDIFFCDRecordNodeData: the node data of one rich-text (CD) record on one side of a
// comparison, and the base of every record class the record factory makes. On its own it
// stands for a record whose format is not described: a hex dump, compared byte for byte.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "compare/nodes/DIFFNodeData.h"
#include "richtext/records/CDRecord.h"

// Messages of the base: the key of an undescribed record, its caption and its lines.
enum : KRVSTATUS {
  MSG_CD_RECORD_UNKNOWN_KEY = 69544,  // "Unknown CD Record: Type=%hu"
  MSG_CD_RECORD_CAPTION = 69636,      // "CD Record"
  MSG_CD_RECORD_UNDESCRIBED = 69784,  // "The format of this CD record is unknown/undocumented"
  MSG_CD_RECORD_DATA = 69785,         // "Data"
};

// What every record class is made from: the record (owned by the item value that parsed it,
// which outlives the node data), the message of its key text and the note that holds it.
struct CDRecordNodeSource {
  const CKRVCDRecord* record;
  KRVSTATUS keyId;
  NOTEHANDLE note;
};

class CDIFFCDRecordNodeData : public CDIFFNodeData {
 public:
  // The key text is the message `keyId`; the undescribed record's message is filled with
  // the signature.
  explicit CDIFFCDRecordNodeData(const CDRecordNodeSource& source);
  ~CDIFFCDRecordNodeData() override;

  // Operations of a record node.
  bool HasChildren() const override { return false; }
  int32_t GetKind() const override { return NODE_KIND_RECORD; }
  // Byte for byte, header included: 3 when equal, else 4 on both states.
  void CompareContents(CDIFFNodeData* other, int32_t* exact, int32_t* significant, uint32_t flags) override;
  void GetPropertyLines(std::vector<const char*>& lines) override;
  void GetTypePath(CKRVString& path) const override;
  void GetCaption(CKRVString& caption) const override;
  virtual const CKRVCDRecord* GetRecord() const { return m_record; }

  // The record's signature as an unsigned value, and its bytes as the comparison sees them
  // (with a cleared padding byte, when the class cleared one).
  uint16_t GetRecordSignature() const { return static_cast<uint16_t>(m_record->GetKind()); }
  std::span<const uint8_t> GetRecordBytes() const;
  // Shares the ownership of what holds the record (the parsed item), so that the record
  // lives as long as this node data even when its item node data drops the value.
  void KeepRecordOwner(std::shared_ptr<const void> owner) { m_recordOwner = std::move(owner); }
  const std::shared_ptr<const void>& GetRecordOwner() const { return m_recordOwner; }

 protected:
  // The lines of an undescribed record: a label line and the hex dump of the whole record.
  void AddUndescribedLines();
  // The hand-over every GetPropertyLines ends with: the list's texts, owned by the list.
  void HandOutLines(std::vector<const char*>& lines) const { lines = m_lines.HandOut(); }
  // The `length` bytes at `offset`, cut at the record's end (empty past it).
  std::span<const uint8_t> GetRecordPart(uint32_t offset, uint32_t length) const;
  // The key: the message `keyId`, one blank and `text` up to a NUL, in whole characters.
  void SetLabelledKey(KRVSTATUS keyId, std::span<const uint8_t> text);
  // Makes the byte at `offset` read as 0 to the comparison and the dump (a padding byte
  // whose value carries nothing); the record itself is left as its item holds it.
  void ClearRecordByte(uint32_t offset);

 private:
  const CKRVCDRecord* m_record;
  std::shared_ptr<const void> m_recordOwner;  // null when the caller keeps the record alive
  std::vector<uint8_t> m_clearedCopy;         // the record's bytes with a padding byte cleared
};

// Script object code: shown as the undescribed record's dump.
class CDIFFCDLSObjectNodeData : public CDIFFCDRecordNodeData {
 public:
  using CDIFFCDRecordNodeData::CDIFFCDRecordNodeData;
  ~CDIFFCDLSObjectNodeData() override;
};

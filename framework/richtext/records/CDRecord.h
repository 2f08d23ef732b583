// CKRVCDRecord: one rich-text (CD) record of a rich-text, query, action, view-map or outline
// item, owning a private copy of its bytes (header, fixed part, variable data). The base
// copies itself unchanged; record classes override the operations their records need.
#pragma once
#include <cstddef>
#include <cstdint>

#include "richtext/rewrite/TextRewrite.h"

class CKRVCDField;
class DesignReferenceList;
struct RawPart;
struct RawTail;

// Entries of a style-id table: one for every 16-bit id.
enum : uint32_t { STYLE_ID_TABLE_SIZE = 0x10000 };

// What a record's Accept hands itself to; only field records call it.
class IKRVCDRecordVisitor {
 public:
  virtual ~IKRVCDRecordVisitor() = default;
  virtual int VisitField(CKRVCDField* field) = 0;
};

class CKRVCDRecord {
 public:
  // Copies `length` bytes; when the copy cannot be allocated the record has no bytes and
  // length 0.
  CKRVCDRecord(int16_t kind, const void* bytes, uint16_t length);
  virtual ~CKRVCDRecord();
  CKRVCDRecord(const CKRVCDRecord&) = delete;
  CKRVCDRecord& operator=(const CKRVCDRecord&) = delete;

  // Rewriting: appends the record, rebuilt with its text parts offered to `callback`, at
  // the out buffer's used size; the base appends it unchanged. The record never changes.
  virtual KRVSTATUS Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback,
                            void* userData);
  virtual int Accept(IKRVCDRecordVisitor* visitor);
  // Appends the bytes unchanged; MSG_OUT_OF_MEMORY, with nothing appended, when the buffer
  // cannot grow.
  virtual KRVSTATUS AppendTo(CKRVGrowBuffer* out);

  // Reading.
  virtual int16_t GetKind() const { return m_kind; }
  virtual uint16_t GetLength() const { return m_length; }
  virtual const uint8_t* GetData() const { return m_bytes; }

  // Id remapping: `newIds` (STYLE_ID_TABLE_SIZE entries, so that no stored id reads past
  // it) maps an old paragraph-style id to its new one, and style definitions fill it from
  // `nextId`, the next free id; `faceMap` 256 new face ids indexed by the old. The base has
  // no ids.
  virtual void RemapStyleIds(uint16_t* newIds, uint16_t* nextId);
  virtual void RemapFontIds(const uint8_t* faceMap);
  // Adds the design references the record names; the base names none.
  virtual KRVSTATUS CollectReferences(uint32_t flags, CKRVLocationPath* path, DesignReferenceList* references);

  // The mark of records inside a subform region, which previews do not draw.
  uint8_t GetMark() const { return m_mark; }
  void SetMark(uint8_t mark) { m_mark = mark; }

 protected:
  // For classes that build their bytes themselves: no bytes yet.
  explicit CKRVCDRecord(int16_t kind) : m_kind(kind) {}
  void AdoptBytes(uint8_t* bytes, uint16_t length);
  void CopyBytes(const void* bytes, uint16_t length);
  // The record's own bytes, for the id remappings that change them in place.
  uint8_t* GetOwnBytes() { return m_bytes; }
  // A record whose stored lengths do not fit its bytes: the output from `start` on is
  // replaced by the record unchanged, and a warning names the place and the damage (the
  // platform's 4320 for a length past the record, 4321 for a record short of its fixed part).
  KRVSTATUS CopyDamaged(CKRVGrowBuffer* out, uint16_t start, CKRVLocationPath* path, uint16_t damage);
  // The rewrite of a record whose raw fixed part of `type` holds its part lengths
  // (RewriteRawParts), with what follows the parts written by `tail`; a record whose
  // lengths do not fit goes through CopyDamaged.
  KRVSTATUS RewriteRawRecord(uint16_t type, const uint16_t* copiedLengths, size_t copiedCount, const RawPart* parts,
                             size_t partCount, uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                             TextRewriteCallback callback, void* userData, const RawTail* tail = nullptr);

 private:
  int16_t m_kind;
  uint8_t* m_bytes = nullptr;
  uint16_t m_length = 0;
  uint8_t m_mark = 0;
};

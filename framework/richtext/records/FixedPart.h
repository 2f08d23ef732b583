// Steps that record rewriters share: reading a fixed part whose header length is checked
// against the record, writing it back with the length of what was rewritten, and the
// in-place id remappings of a record's own bytes.
#pragma once
#include <cstdint>
#include <cstring>
#include <span>

#include "richtext/buffer/GrowBuffer.h"
#include "richtext/buffer/OdsLengths.h"
#include "richtext/buffer/RecordReader.h"
#include "richtext/rewrite/TextRewrite.h"
#include "rivov/records.h"

// Reads the fixed part of `type` (memory form T, a word header first): 0, or the damage
// status that CopyDamaged reports (short of the fixed part, or a header length past it).
template <class T>
uint16_t ReadFixedPart(CKRVRecordReader& reader, uint16_t type, T* fixed, uint16_t recordLength) {
  if (!reader.ReadOds(type, fixed)) return STATUS_RECORD_TOO_SHORT;
  if (fixed->Header.Length > recordLength) return STATUS_RECORD_PAST_END;
  return 0;
}

// Fields of a fixed part read into a byte buffer (the memory form: host-order values at
// their stored offsets), for records whose several layouts one table describes.
inline uint16_t GetFieldWord(const uint8_t* fixed, uint16_t offset) {
  uint16_t value;
  std::memcpy(&value, fixed + offset, sizeof value);
  return value;
}
inline void SetFieldWord(uint8_t* fixed, uint16_t offset, uint16_t value) {
  std::memcpy(fixed + offset, &value, sizeof value);
}
inline uint32_t GetFieldLong(const uint8_t* fixed, uint16_t offset) {
  uint32_t value;
  std::memcpy(&value, fixed + offset, sizeof value);
  return value;
}

// The length of a stored name up to an embedded NUL.
inline uint16_t NameLengthBeforeNul(const uint8_t* name, uint16_t length) {
  const void* nul = std::memchr(name, 0, length);
  return nul ? static_cast<uint16_t>(static_cast<const uint8_t*>(nul) - name) : length;
}

// Sets the header length to what was written since `start` and writes the fixed part there.
template <class T>
KRVSTATUS WriteFixedPart(CKRVGrowBuffer* out, uint16_t start, uint16_t type, T* fixed) {
  fixed->Header.Length = static_cast<uint16_t>(out->GetUsed() - start);
  return out->WriteOdsAt(start, type, fixed);
}

// Reserves the fixed part the reader has passed, offers the part of *length bytes after it
// and copies the bytes after that part unchanged; *length becomes the part's new length.
// The caller has checked that the part lies within the record.
KRVSTATUS RewriteSinglePart(CKRVRecordReader& reader, int32_t kind, uint16_t* length, uint32_t flags,
                            CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback,
                            void* userData);

// The arguments of one record's rewrite, with the steps that offer or copy its parts in
// order. Offer sets the detail kind (when there is a path and `detailKind` is not 0) and
// offers the part of *length bytes at the reader's cursor; *length becomes the bytes
// written. STATUS_RECORD_PAST_END when the part runs past the record.
struct RecordPartWriter {
  uint32_t flags;
  CKRVGrowBuffer* out;
  CKRVLocationPath* path;
  TextRewriteCallback callback;
  void* userData;

  KRVSTATUS Offer(CKRVRecordReader& reader, int32_t detailKind, int32_t kind, uint16_t* length) const;
  KRVSTATUS Copy(CKRVRecordReader& reader, uint32_t length) const;
  // A part that carries its own 16-bit length before it: the length word is written
  // again with the part's new length.
  KRVSTATUS OfferCounted(CKRVRecordReader& reader, int32_t detailKind, int32_t kind) const;
};

// Records whose fixed part (a type above 471, copied raw) holds the 16-bit lengths of their
// variable parts. Data whose lengths stand at `copiedLengths` comes first and is copied;
// then each part is offered under its detail kind and its new length stored at its offset.
// A record whose lengths do not fit it writes nothing and sets *damage for CopyDamaged.
struct RawPart {
  uint16_t lengthOffset;
  int32_t detailKind;
  int32_t kind;
};
enum : uint16_t { RAW_FIXED_PART_MAX = 256 };
// A copied length of one byte: its offset with this bit (a raw fixed part is shorter).
enum : uint16_t { RAW_BYTE_LENGTH = 0x8000 };
// What some records hold after their parts: `write` reads on from the reader, appends what
// it writes and may store new lengths in `fixed`; STATUS_RECORD_PAST_END when what it reads
// does not fit the record. Bytes it leaves are copied unchanged after it.
struct RawTail {
  KRVSTATUS (*write)(CKRVRecordReader& reader, uint8_t* fixed, const RecordPartWriter& writer, void* context);
  void* context;
};
KRVSTATUS RewriteRawParts(uint16_t type, std::span<const uint16_t> copiedLengths, std::span<const RawPart> parts,
                          const uint8_t* bytes, uint16_t length, const RecordPartWriter& writer, uint16_t* damage,
                          const RawTail* tail = nullptr);

// Steps before the parts. A record's own transient entry, which the next unwinding record
// removes (no path: nothing). The stored word at `offset` of a record's bytes, 0 when the
// record is too short (its rewrite then reports the damage).
void EnterTransientLocation(CKRVLocationPath* path, int32_t code);
uint16_t StoredWord(const uint8_t* bytes, uint16_t length, uint16_t offset);

// Id remapping in place. `offset` is the field's offset in the record; a record shorter
// than the fixed part of `type` is left unchanged. A font id keeps all but its face byte.
inline bool HoldsFixedPart(uint16_t length, uint16_t type) {
  const uint16_t fixedLength = OdsStructureLength(type);
  return fixedLength != 0 && length >= fixedLength;
}
inline void RemapFaceByte(uint8_t* bytes, uint16_t length, uint16_t type, uint16_t offset, const uint8_t* faceMap) {
  if (bytes && HoldsFixedPart(length, type)) bytes[offset] = faceMap[bytes[offset]];
}
inline void RemapStyleWord(uint8_t* bytes, uint16_t length, uint16_t type, uint16_t offset, const uint16_t* newIds) {
  if (bytes && HoldsFixedPart(length, type)) WriteLittleWord(bytes + offset, newIds[ReadLittleWord(bytes + offset)]);
}

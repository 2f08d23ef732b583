// The part steps shared by record rewriters.
#include "richtext/records/FixedPart.h"

#include "richtext/location/LocationPath.h"
#include "richtext/records/CDRecord.h"

// Takes the part before touching the path, so a part that runs past the record changes neither
// path nor output. The caller must store the returned length itself, as OfferCounted and
// RewriteRawParts do.
KRVSTATUS RecordPartWriter::Offer(CKRVRecordReader& reader, int32_t detailKind, int32_t kind, uint16_t* length) const {
  const uint8_t* part = nullptr;
  if (!reader.Take(*length, &part)) return STATUS_RECORD_PAST_END;
  if (path && detailKind) path->SetDetailKind(detailKind);
  return RewriteTextPart(kind, part, length, flags, out, path, callback, userData);
}

KRVSTATUS RecordPartWriter::Copy(CKRVRecordReader& reader, uint32_t length) const {
  const uint8_t* part = nullptr;
  if (!reader.Take(length, &part)) return STATUS_RECORD_PAST_END;
  return out->AppendBytes(part, length);
}

KRVSTATUS RecordPartWriter::OfferCounted(CKRVRecordReader& reader, int32_t detailKind, int32_t kind) const {
  uint16_t length = 0;
  if (!reader.ReadWord(&length)) return STATUS_RECORD_PAST_END;
  // An offset is kept rather than a pointer, because the appends that follow may move the buffer.
  // A 5-byte part rewritten to 9 bytes leaves 9 in this word and 11 bytes in the output.
  const uint16_t at = out->GetUsed();
  KRVSTATUS status = out->AppendZeros(2);
  if (status == 0) status = Offer(reader, detailKind, kind, &length);
  if (status == 0) WriteLittleWord(out->GetData() + at, length);
  return status;
}

void EnterTransientLocation(CKRVLocationPath* path, int32_t code) {
  if (!path) return;
  // Unwinding comes first, so that the new entry replaces the previous record's transient one
  // instead of nesting under it.
  path->Unwind();
  path->Push(code);
  path->MarkTopTransient();
}

uint16_t StoredWord(const uint8_t* bytes, uint16_t length, uint16_t offset) {
  CKRVRecordReader reader(bytes, length);
  const uint8_t* skipped = nullptr;
  uint16_t word = 0;
  // A result of 0 can also be a stored 0; the caller cannot tell it from a short record.
  return reader.Take(offset, &skipped) && reader.ReadWord(&word) ? word : 0;
}

KRVSTATUS RewriteSinglePart(CKRVRecordReader& reader, int32_t kind, uint16_t* length, uint32_t flags,
                            CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback,
                            void* userData) {
  // Read before Take moves the cursor, while the offset still equals the fixed part's size. The
  // zeros appended below hold its place until the caller writes it.
  const uint32_t fixedLength = reader.GetOffset();
  const uint8_t* part = nullptr;
  if (!reader.Take(*length, &part)) return STATUS_RECORD_PAST_END;
  KRVSTATUS status = out->AppendZeros(fixedLength);
  if (status == 0) status = RewriteTextPart(kind, part, length, flags, out, path, callback, userData);
  if (status == 0) status = out->AppendBytes(reader.GetCursor(), reader.GetRemaining());
  return status;
}

KRVSTATUS RewriteRawParts(uint16_t type, std::span<const uint16_t> copiedLengths, std::span<const RawPart> parts,
                          const uint8_t* bytes, uint16_t length, const RecordPartWriter& writer, uint16_t* damage,
                          const RawTail* tail) {
  *damage = 0;
  CKRVRecordReader reader(bytes, length);
  uint8_t fixed[RAW_FIXED_PART_MAX];
  if (!reader.ReadOds(type, fixed, sizeof fixed)) {
    *damage = STATUS_RECORD_TOO_SHORT;
    return 0;
  }
  uint32_t copied = 0;
  // An offset of 0x8006 reads the single byte at 6; a plain 6 reads the word at 6 and 7.
  for (uint16_t offset : copiedLengths)
    copied += (offset & RAW_BYTE_LENGTH) ? fixed[offset & ~RAW_BYTE_LENGTH] : ReadLittleWord(fixed + offset);
  uint32_t offered = 0;
  for (const RawPart& part : parts) offered += ReadLittleWord(fixed + part.lengthOffset);
  // The sums are 32-bit so that they cannot wrap: lengths of 40000 and 30000 give 70000, not 4464.
  // Checking everything here keeps the output untouched when the lengths do not fit.
  if (ReadLittleWord(fixed + 2) > length || copied + offered > reader.GetRemaining()) {
    *damage = STATUS_RECORD_PAST_END;
    return 0;
  }
  const uint16_t start = writer.out->GetUsed();
  KRVSTATUS status = writer.out->AppendZeros(reader.GetOffset());
  if (status == 0) status = writer.Copy(reader, copied);
  for (const RawPart& part : parts) {
    if (status) return status;
    uint16_t partLength = ReadLittleWord(fixed + part.lengthOffset);
    status = writer.Offer(reader, part.detailKind, part.kind, &partLength);
    WriteLittleWord(fixed + part.lengthOffset, partLength);
  }
  // The tail starts right after the last part, and the fixed bytes it sees already hold the parts'
  // new lengths, not the stored ones.
  if (status == 0 && tail) {
    status = tail->write(reader, fixed, writer, tail->context);
    // Output has already been appended at this point, unlike in the earlier damage cases.
    if (status == STATUS_RECORD_PAST_END) {
      *damage = STATUS_RECORD_PAST_END;
      return 0;
    }
  }
  if (status == 0) status = writer.Copy(reader, reader.GetRemaining());
  if (status) return status;
  // Computed last, so that it counts the tail and the copied rest: 80 fixed, 10 copied and 9
  // rewritten bytes give 99.
  WriteLittleWord(fixed + 2, static_cast<uint16_t>(writer.out->GetUsed() - start));
  return writer.out->WriteOdsAt(start, type, fixed);
}

KRVSTATUS CKRVCDRecord::RewriteRawRecord(uint16_t type, const uint16_t* copiedLengths, size_t copiedCount,
                                         const RawPart* parts, size_t partCount, uint32_t flags, CKRVGrowBuffer* out,
                                         CKRVLocationPath* path, TextRewriteCallback callback, void* userData,
                                         const RawTail* tail) {
  const uint16_t start = out->GetUsed();
  uint16_t damage = 0;
  const KRVSTATUS status = RewriteRawParts(type, {copiedLengths, copiedCount}, {parts, partCount}, GetData(),
                                           GetLength(), {flags, out, path, callback, userData}, &damage, tail);
  // Damage is tested first because the status is 0 whenever damage is set.
  return damage ? CopyDamaged(out, start, path, damage) : status;
}

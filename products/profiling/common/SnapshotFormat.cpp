/*
 * Turns integers and texts into little-endian bytes and back again. The encoder appends each piece
 * to one growing byte string. The cursor sends its reads through Take, which checks the bytes left
 * and moves the offset; the first failure stays in m_status and makes later reads fail, with
 * numbers set to 0. Both sides share one text limit, so a text the encoder has cut is short enough
 * for the cursor.
 */
#include "common/SnapshotFormat.h"

namespace {

// Starts at the highest byte, so the bytes 34 12 become 0x12 and then 0x1234; with more than 8
// bytes the highest would be shifted out.
uint64_t ReadLittle(const uint8_t* at, size_t bytes) {
  uint64_t value = 0;
  for (size_t i = bytes; i > 0; --i) value = value << 8 | at[i - 1];
  return value;
}

// The text cut at a whole character to the bytes a reader takes.
CKRVString Readable(const CKRVString& text) {
  // A text of 1024 bytes or more keeps at most 1023, which leaves room for the NUL.
  const size_t length = text.GetLength() < SNAPSHOT_TEXT_LIMIT ? text.GetLength() : SNAPSHOT_TEXT_LIMIT - 1;
  return CKRVString(text.GetText(), length);
}

}  // namespace

void CSnapshotEncoder::PutInt32(int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) PutByte(static_cast<uint8_t>(bits >> shift));
}

void CSnapshotEncoder::PutInt64(int64_t value) {
  const auto bits = static_cast<uint64_t>(value);
  for (int shift = 0; shift < 64; shift += 8) PutByte(static_cast<uint8_t>(bits >> shift));
}

void CSnapshotEncoder::PutCountedString(const CKRVString& text) {
  const CKRVString kept = Readable(text);
  // The count takes in the NUL: "abc" is written 04 00 61 62 63 00 and an empty text 01 00 00.
  // PutBytes copies that NUL from the end of the string's own buffer.
  const auto counted = static_cast<uint16_t>(kept.GetLength() + 1);
  PutByte(static_cast<uint8_t>(counted));
  PutByte(static_cast<uint8_t>(counted >> 8));
  PutBytes(kept.GetText(), counted);
}

void CSnapshotEncoder::PutLongString(const CKRVString& text) {
  const CKRVString kept = Readable(text);
  PutInt32(static_cast<int32_t>(kept.GetLength()));
  PutBytes(kept.GetText(), kept.GetLength());
}

bool CSnapshotCursor::Fail(SnapshotStatus status) {
  if (m_status == SnapshotStatus::Ok) m_status = status;
  return false;
}

bool CSnapshotCursor::Take(size_t length, const uint8_t** part) {
  *part = nullptr;
  if (m_status != SnapshotStatus::Ok) return false;
  // Compared with the bytes left, not added to the offset, so a huge length cannot wrap round.
  if (length > Remaining()) return Fail(SnapshotStatus::Truncated);
  *part = m_bytes + m_offset;
  m_offset += length;
  return true;
}

bool CSnapshotCursor::Skip(size_t length) {
  const uint8_t* part = nullptr;
  return Take(length, &part);
}

bool CSnapshotCursor::GetByte(uint8_t* value) {
  const uint8_t* part = nullptr;
  *value = Take(1, &part) ? part[0] : 0;
  return part != nullptr;
}

bool CSnapshotCursor::GetInt32(int32_t* value) {
  const uint8_t* part = nullptr;
  *value = Take(4, &part) ? static_cast<int32_t>(static_cast<uint32_t>(ReadLittle(part, 4))) : 0;
  return part != nullptr;
}

bool CSnapshotCursor::GetInt64(int64_t* value) {
  const uint8_t* part = nullptr;
  *value = Take(8, &part) ? static_cast<int64_t>(ReadLittle(part, 8)) : 0;
  return part != nullptr;
}

bool CSnapshotCursor::GetCount(size_t minimumBytes, int32_t* count) {
  if (!GetInt32(count)) return false;
  // Dividing avoids an overflowing product: 100 bytes left and records of 16 allow a count of 6.
  // `minimumBytes` must not be 0.
  if (*count >= 0 && static_cast<size_t>(*count) <= Remaining() / minimumBytes) return true;
  *count = 0;
  return Fail(SnapshotStatus::CountTooLarge);
}

bool CSnapshotCursor::CountedBytes(const uint8_t** text, uint16_t* length) {
  const uint8_t* counted = nullptr;
  *length = 0;
  if (!Take(2, &counted)) return false;
  *length = static_cast<uint16_t>(ReadLittle(counted, 2));
  if (*length == 0) return Fail(SnapshotStatus::BadText);
  if (*length > SNAPSHOT_TEXT_LIMIT) return Fail(SnapshotStatus::TextTooLong);
  return Take(*length, text);
}

bool CSnapshotCursor::GetCountedString(CKRVString* text) {
  const uint8_t* bytes = nullptr;
  uint16_t length = 0;
  if (!CountedBytes(&bytes, &length)) return false;
  text->Assign(reinterpret_cast<const char*>(bytes), length);
  return true;
}

bool CSnapshotCursor::SkipCountedString() {
  const uint8_t* bytes = nullptr;
  uint16_t length = 0;
  return CountedBytes(&bytes, &length);
}

bool CSnapshotCursor::GetLongString(CKRVString* text) {
  int32_t length = 0;
  const uint8_t* bytes = nullptr;
  if (!GetInt32(&length)) return false;
  // The sign is tested before the cast, which would turn -1 into a huge size.
  if (length < 0 || static_cast<size_t>(length) > Remaining()) return Fail(SnapshotStatus::CountTooLarge);
  if (static_cast<uint32_t>(length) >= SNAPSHOT_TEXT_LIMIT) return Fail(SnapshotStatus::TextTooLong);
  if (!Take(static_cast<size_t>(length), &bytes)) return false;
  text->Assign(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
  return true;
}

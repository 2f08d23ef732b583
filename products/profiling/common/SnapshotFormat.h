// The profile snapshot file (".qvf"): its header, limits and the little-endian pieces it is
// made of, with the one encoder the hook writes through and the one checked cursor the
// viewer reads through. Record layouts are in SnapshotRecords.h.
#pragma once
#include <cstdint>
#include <string>

#include "core/string/KRVString.h"

// The header: the magic text with its NUL, and the only version written and read.
constexpr char SNAPSHOT_MAGIC[] = "QVFReport;)";
constexpr uint32_t SNAPSHOT_MAGIC_BYTES = sizeof SNAPSHOT_MAGIC;  // 12
constexpr int32_t SNAPSHOT_VERSION = 2;

// What a reader accepts: texts shorter than the viewer's 1024-byte buffers (NUL included),
// and call trees nested at most this deep.
constexpr uint32_t SNAPSHOT_TEXT_LIMIT = 1024;
constexpr uint32_t SNAPSHOT_MAX_NESTING = 100000;

// What went wrong with a snapshot; everything but the first three is damage.
enum class SnapshotStatus {
  Ok,
  CannotOpen,      // the file could not be opened or read
  NotASnapshot,    // the first 12 bytes are not the magic
  OtherVersion,    // a version other than 2
  Truncated,       // a field runs past the end of the file
  CountTooLarge,   // a count is negative or more than the bytes left could hold
  BadText,         // a counted string without its NUL byte
  TextTooLong,     // a text of 1024 bytes or more
  TooDeep,         // calls nested deeper than the limit
  BadFrequency,    // a counter frequency of 0 or less
  NegativeTime,    // an elapsed time, or a line's count or ticks, below 0
  CalleesTooLong,  // the calls made from a call that returned last longer than it did
  TimesTooLarge,   // times or counts whose sum over the file passes what 64 bits hold
  TrailingBytes,   // bytes after the message list
};

// Appends the file's pieces to a byte string.
class CSnapshotEncoder {
 public:
  void PutByte(uint8_t value) { m_bytes.push_back(static_cast<char>(value)); }
  void PutBytes(const void* bytes, size_t length) { m_bytes.append(static_cast<const char*>(bytes), length); }
  void PutInt32(int32_t value);
  void PutInt64(int64_t value);
  // uint16 length with the NUL, the text, the NUL; a text cut to fit the reader's limit.
  void PutCountedString(const CKRVString& text);
  // int32 length, the text without NUL.
  void PutLongString(const CKRVString& text);

  const std::string& Bytes() const { return m_bytes; }

 private:
  std::string m_bytes;
};

// Reads the file's pieces, each checked against the bytes left. The first failure is kept
// and every later read fails too, so a caller may check once after a group of reads.
class CSnapshotCursor {
 public:
  CSnapshotCursor(const uint8_t* bytes, size_t length) : m_bytes(bytes), m_length(length) {}

  bool Take(size_t length, const uint8_t** part);
  bool Skip(size_t length);
  bool GetByte(uint8_t* value);
  bool GetInt32(int32_t* value);
  bool GetInt64(int64_t* value);
  // A count of records of at least `minimumBytes` each, bound by the bytes left.
  bool GetCount(size_t minimumBytes, int32_t* count);
  bool GetCountedString(CKRVString* text);
  bool SkipCountedString();
  bool GetLongString(CKRVString* text);

  // Marks the cursor failed with `status` (the first one stays); answers false.
  bool Fail(SnapshotStatus status);
  SnapshotStatus Status() const { return m_status; }
  size_t Remaining() const { return m_length - m_offset; }

 private:
  bool CountedBytes(const uint8_t** text, uint16_t* length);

  const uint8_t* m_bytes;
  size_t m_length;
  size_t m_offset = 0;
  SnapshotStatus m_status = SnapshotStatus::Ok;
};

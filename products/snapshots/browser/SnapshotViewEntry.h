// One entry of the snapshot view by path as the tree reads it: the note id of the
// snapshot document and the column values of its summary, every length checked against
// the entry and the buffer.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/string/KRVString.h"
#include "rivov/types.h"

struct SnapshotViewReadContext;

struct SnapshotViewEntry {
  NOTEID snapshotId = 0;
  CKRVString unid;
  uint16_t noteClass = 0;
  CKRVString flags;
  CKRVString title;  // a text list's entries joined with " | "
  TIMEDATE time{};
  CKRVString updatedBy;
  CKRVString documentTitle;
  CKRVString flagsExt;
};

// Decodes the entry at `bytes` (`available` bytes left in the buffer). Its size in bytes,
// 0 when even its header does not fit; `complete` is false when a column does not fit.
size_t DecodeSnapshotViewEntry(const uint8_t* bytes, size_t available, SnapshotViewEntry* entry, bool* complete);

// Adds the entry at `bytes` to the tree of `context`; its size (0: the buffer ends).
size_t AddSnapshotViewEntry(const uint8_t* bytes, size_t available, SnapshotViewReadContext& context);

// The replication history of a database as the lines of its analysis document: one display
// line and one encoded line per entry, and the time of a published copy.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/string/KRVString.h"
#include "rivov/types.h"

// One entry of the history block; the names it points at follow the entries.
enum : size_t { REPL_HISTORY_ENTRY_BYTES = 30 };

struct ReplicationHistoryLines {
  bool published = false;  // the first entry marks a published copy; it is not listed
  TIMEDATE publishedTime{};
  std::vector<CKRVString> display;
  std::vector<CKRVString> encoded;
};

// The lines of `count` entries of `block`. Entries beyond the block, and entries whose
// server name or NUL-ended file name do not lie inside it, are left out.
ReplicationHistoryLines ReadReplicationHistory(std::span<const uint8_t> block, uint32_t count);

// Appending records to a growing record stream: the fixed part through OdsWrite, the
// variable bytes after it, the length word set to the whole record and a pad byte after
// a record of odd length.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace rivov {

// Appends one record of structure `type` whose memory form is `fixed` (its header's
// signature already set), followed by `tail`. Answers the record's offset in `stream`.
// The caller keeps records within RECORD_MAX_LENGTH.
size_t AppendRecord(std::vector<uint8_t>& stream, uint16_t type, const void* fixed, std::string_view tail = {});

}  // namespace rivov

// The header table of a database file: its keys, the checksum every row carries in the
// platform's own files, and the checks of the header as a whole (keys every such file
// holds, start times no later than the file's clock). The storage layer and the store
// check read the header through here.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "store/sqlite_connection.h"

namespace rivov {

// Keys of the header table. Stored files depend on these names.
namespace header_key {
inline constexpr const char* kFormat = "format";
inline constexpr const char* kDbId = "db_id";
inline constexpr const char* kReplicaInfo = "replica_info";
inline constexpr const char* kInfo = "info";
inline constexpr const char* kClass = "class";
inline constexpr const char* kOptions = "options";
inline constexpr const char* kOptionsExt = "options_ext";
inline constexpr const char* kCreated = "created";
inline constexpr const char* kClock = "clock";  // time key of the last change
inline constexpr const char* kDataModified = "data_modified";
inline constexpr const char* kDesignModified = "design_modified";
inline constexpr const char* kNextNoteId = "next_note_id";
inline constexpr const char* kSumsFrom = "sums_from";        // time key when a file got row sums
inline constexpr const char* kDigestsFrom = "digests_from";  // ... and item digests
inline constexpr const char* kNoteCount = "note_count";      // note rows, stubs included
inline constexpr const char* kNoteDigest = "note_digest";    // their sums combined (NoteDigestPart)
}  // namespace header_key

// A header row as read; `value` and `key` last until the next Step.
struct HeaderRowRead {
  std::string_view key;
  int type = 0;  // SQLite's type of the value
  int64_t integer = 0;
  std::span<const uint8_t> bytes;
  bool has_sum = false;
  int64_t sum = 0;
};

// Reads the columns `key, value, sum` from `first`; false when the key is no text.
bool ReadHeaderRow(const Query& query, int first, HeaderRowRead* row);
// What is wrong with a header row of a file whose rows carry sums, or nullptr.
const char* HeaderRowFault(const HeaderRowRead& row);
// The checksum of a row as read, and of a value about to be written.
int64_t HeaderRowSum(const HeaderRowRead& row);
int64_t HeaderRowSum(std::string_view key, int64_t value);
int64_t HeaderRowSum(std::string_view key, std::span<const uint8_t> value);

// Calls `problem` with each thing wrong with the header of a file whose rows carry sums:
// rows that fail their checks, keys such a file always holds that are missing, start times
// of checks later than the file's clock. A read that fails is a problem too.
void ForEachHeaderProblem(Connection& connection, const std::function<void(const std::string&)>& problem);

}  // namespace rivov

/*
 * Reads header rows into a HeaderRowRead, judges each by its sum and then judges the table as a
 * whole. The sum of a row as read and the sum of a value about to be written come from the same
 * two functions, so both sides agree. The walk over the table goes on past a bad row.
 */
#include "store/header_rows.h"

#include <algorithm>
#include <map>

#include "store/row_sum.h"

namespace rivov {
namespace {

// Keys every file with checked rows holds from its creation or its first write on.
constexpr const char* kRequiredKeys[] = {
    header_key::kFormat,  header_key::kDbId,     header_key::kReplicaInfo, header_key::kInfo,
    header_key::kClass,   header_key::kOptions,  header_key::kCreated,     header_key::kClock,
    header_key::kNextNoteId, header_key::kNoteCount, header_key::kNoteDigest,
};
// Start times of checks: a file got them at its clock's time, so none is later.
constexpr const char* kStartKeys[] = {header_key::kSumsFrom, header_key::kDigestsFrom};

}  // namespace

bool ReadHeaderRow(const Query& query, int first, HeaderRowRead* row) {
  if (query.Type(first) != SQLITE_TEXT) return false;
  const std::span<const uint8_t> key = query.BlobView(first);
  row->key = std::string_view(reinterpret_cast<const char*>(key.data()), key.size());
  row->type = query.Type(first + 1);
  row->integer = row->type == SQLITE_INTEGER ? query.Int(first + 1) : 0;
  row->bytes = row->type == SQLITE_INTEGER ? std::span<const uint8_t>() : query.BlobView(first + 1);
  row->has_sum = query.Type(first + 2) == SQLITE_INTEGER;
  row->sum = row->has_sum ? query.Int(first + 2) : 0;
  return true;
}

const char* HeaderRowFault(const HeaderRowRead& row) {
  if (!row.has_sum) return "it has no checksum";
  return row.sum == HeaderRowSum(row) ? nullptr : "its checksum does not match its bytes";
}

int64_t HeaderRowSum(const HeaderRowRead& row) {
  return row.type == SQLITE_INTEGER ? HeaderIntSum(row.key, row.integer) : HeaderBytesSum(row.key, row.type, row.bytes);
}

int64_t HeaderRowSum(std::string_view key, int64_t value) { return HeaderIntSum(key, value); }

int64_t HeaderRowSum(std::string_view key, std::span<const uint8_t> value) {
  // Bytes are summed under the type SQLITE_BLOB, so they must also be stored as a blob: a row read
  // back is summed under the type it has then.
  return HeaderBytesSum(key, SQLITE_BLOB, value);
}

void ForEachHeaderProblem(Connection& connection, const std::function<void(const std::string&)>& problem) {
  Query query = connection.Prepare("SELECT key, value, sum FROM header");
  if (!query.ok()) return problem("header: cannot be read");
  std::map<std::string, int64_t, std::less<>> integers;
  int rc;
  while ((rc = query.Step()) == SQLITE_ROW) {
    HeaderRowRead row;
    if (!ReadHeaderRow(query, 0, &row)) {
      problem("header: a key is no text");
      continue;
    }
    if (const char* fault = HeaderRowFault(row)) problem("header: " + std::string(row.key) + ": " + fault);
    // A row with a bad sum is noted too, so its key is not also reported missing. A value that is
    // no integer counts as INT64_MIN, which as a start time is never later than the clock.
    integers.emplace(row.key, row.type == SQLITE_INTEGER ? row.integer : INT64_MIN);
  }
  // After a read that broke off, keys not yet reached would look missing, so the checks below are
  // skipped.
  if (rc != SQLITE_DONE) return problem("header: cannot be read");
  for (const char* key : kRequiredKeys)
    if (!integers.contains(key)) problem(std::string("header: ") + key + ": it is missing");
  const auto clock = integers.find(header_key::kClock);
  for (const char* key : kStartKeys) {
    const auto start = integers.find(key);
    // A file may lack a start time. Equal times pass: with the clock at 500, a start of 501 is a
    // problem.
    if (start != integers.end() && clock != integers.end() && start->second > clock->second)
      problem(std::string("header: ") + key + ": it is later than the file's clock");
  }
}

}  // namespace rivov

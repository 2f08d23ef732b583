// Options, modification times, versions, access and the stored analysis values that
// fixtures set (space usage, activity, replication history and the like).
#include <algorithm>
#include <cstring>
#include <string>

#include "acl/acl_list.h"
#include "db/database.h"
#include "memory/memory_blocks.h"
#include "rivov/db.h"
#include "rivov/idtable.h"
#include "rivov/memory.h"
#include "rivov/runtime.h"
#include "rivov/status.h"
#include "rivov/test_controls.h"
#include "rivov/time.h"
#include "runtime/text_out.h"
#include "store/time_key.h"

namespace {

using namespace rivov;

// Stored analysis values live in the header under this prefix plus the key's name.
constexpr const char* kStoredPrefix = "stored:";
// The ODS version of every database made here.
constexpr uint16_t kOdsMajor = 1;
constexpr uint16_t kOdsMinor = 0;

// A stored value of exactly `size` bytes into `out`; false when none was set.
STATUS StoredValue(DatabaseFile& file, const char* key, void* out, size_t size, bool* found) {
  std::vector<uint8_t> bytes;
  std::string name = std::string(kStoredPrefix) + key;
  if (STATUS status = file.GetBlob(name.c_str(), &bytes, found)) return status;
  // Too few bytes would make the copy read past the end, so they count as damage. Longer values
  // pass and are cut: for a `size` of 8, 6 stored bytes fail and 12 give the first 8.
  if (*found && bytes.size() < size) return STATUS_DB_DAMAGED;
  // `out` stays untouched when nothing was stored. Callers rely on this: they fill it with their
  // default first and then need not look at `found`.
  if (*found) std::memcpy(out, bytes.data(), size);
  return NOERROR;
}

// For values of varying length: it does no size check, so the caller must validate the bytes
// before reading from them.
STATUS StoredBlob(DatabaseFile& file, const char* key, std::vector<uint8_t>* bytes, bool* found) {
  std::string name = std::string(kStoredPrefix) + key;
  return file.GetBlob(name.c_str(), bytes, found);
}

// A stored time key as a time; 0 is no time.
TIMEDATE HeaderTime(int64_t value) {
  TIMEDATE time;
  // Zero is handled apart because TimeFromKey would turn it into a time instead of the "none"
  // constant.
  if (value == 0)
    TimeConstantSet(TIME_CONSTANT_NONE, &time);
  else
    time = TimeFromKey(value);
  return time;
}

}  // namespace

RIVOV_API STATUS DbOptionsGet(DBHANDLE db, uint32_t* options) {
  int64_t value = 0;
  if (STATUS status = DatabaseHeaderInt(db, header_key::kOptions, &value)) return status;
  if (options) *options = static_cast<uint32_t>(value);
  return NOERROR;
}

RIVOV_API STATUS DbOptionsSet(DBHANDLE db, uint32_t options, uint32_t mask) {
  std::shared_ptr<DatabaseFile> file;
  if (STATUS status = DatabaseFileOf(db, &file)) return status;
  int64_t value = 0;
  if (STATUS status = file->GetInt(header_key::kOptions, 0, &value)) return status;
  // Bits outside `mask` keep their stored value and bits inside it come from `options`. Stored
  // 1100 with options 0011 and mask 0110 keeps 1000, takes 0010 and gives 1010.
  uint32_t merged = (static_cast<uint32_t>(value) & ~mask) | (options & mask);
  return file->SetInt(header_key::kOptions, merged);
}

RIVOV_API STATUS NSFDbGetOptionsExt(DBHANDLE db, uint32_t options[4]) {
  std::shared_ptr<DatabaseFile> file;
  if (STATUS status = DatabaseFileOf(db, &file)) return status;
  std::vector<uint8_t> bytes;
  if (STATUS status = file->GetBlob(header_key::kOptionsExt, &bytes)) return status;
  // Brings the value to exactly four words: bytes that were never stored read as 0, and the copy
  // below cannot run past the vector.
  bytes.resize(4 * sizeof(uint32_t));
  if (options) std::memcpy(options, bytes.data(), bytes.size());
  return NOERROR;
}

RIVOV_API STATUS NSFDbSetOptionsExt(DBHANDLE db, const uint32_t options[4], const uint32_t mask[4]) {
  if (!options || !mask) return STATUS_ARGUMENT_INVALID;
  uint32_t current[4];
  if (STATUS status = NSFDbGetOptionsExt(db, current)) return status;
  // The same merge as in DbOptionsSet, done for each word. All four words are then written back,
  // including those whose mask is 0.
  for (int i = 0; i < 4; ++i) current[i] = (current[i] & ~mask[i]) | (options[i] & mask[i]);
  std::shared_ptr<DatabaseFile> file;
  if (STATUS status = DatabaseFileOf(db, &file)) return status;
  return file->SetBlob(header_key::kOptionsExt, std::span(reinterpret_cast<const uint8_t*>(current), sizeof current));
}

RIVOV_API STATUS DbModifiedTimes(DBHANDLE db, TIMEDATE* data, TIMEDATE* design) {
  std::shared_ptr<DatabaseFile> file;
  if (STATUS status = DatabaseFileOf(db, &file)) return status;
  // Only the times asked for are read, together.
  const char* keys[2] = {};
  size_t count = 0;
  if (data) keys[count++] = header_key::kDataModified;
  if (design) keys[count++] = header_key::kDesignModified;
  int64_t values[2] = {};
  // Values come back in the order of `keys`; a time that was not requested takes no slot.
  if (STATUS status = file->GetInts(std::span(keys, count), 0, values)) return status;
  if (data) *data = HeaderTime(values[0]);
  // The design key is added last, so its value is in the last used slot: slot 1 when both times
  // are requested, slot 0 when only this one is. `count` is at least 1 here.
  if (design) *design = HeaderTime(values[count - 1]);
  return NOERROR;
}

// Builds an id table of the notes changed since a given time and moves `since` forward for the
// next call. On success the caller owns the table.
RIVOV_API STATUS DbModifiedRivovGet(DBHANDLE db, TIMEDATE* since, uint16_t class_mask, DHANDLE* id_table) {
  if (!since || !id_table) return STATUS_ARGUMENT_INVALID;
  *id_table = NULLHANDLE;
  std::shared_ptr<DatabaseFile> file;
  if (STATUS status = DatabaseFileOf(db, &file)) return status;
  int64_t until = 0;
  // The clock is read before the scan. Read afterwards, it could yield a time later than a change
  // the scan had not seen, and the next call would then miss that change.
  if (STATUS status = file->GetInt(header_key::kClock, 0, &until)) return status;
  // One absent half is enough to ask for everything, whereas IsNoTime in DbOpenExtended requires
  // both.
  bool all = since->Innards[0] == TIME_PART_ABSENT || since->Innards[1] == TIME_PART_ABSENT;
  DHANDLE table = NULLHANDLE;
  if (STATUS status = IdTableCreate(0, &table)) return status;
  // The `true` brings deleted notes into the scan, which CopyNotes leaves out by passing false. A
  // caller can then learn of deletions as well as changes.
  STATUS status = file->ForEachNote(class_mask, true, all ? kBeforeAllTimes : TimeKey(*since),
                                    [&](const StoredNoteHeader& header) {
                                      // A deleted note is entered with the flag added to its id,
                                      // so readers of the table must mask the flag off before they
                                      // use the id.
                                      NOTEID id = header.id | (header.deleted ? NOTEID_DELETED_FLAG : 0);
                                      return IdTableInsert(table, id, nullptr);
                                    });
  // The table is not yet the caller's, so it is destroyed here. `id_table` stays NULLHANDLE and
  // `since` keeps its old value, which lets the caller repeat the call for the same span.
  if (status) {
    IdTableDestroy(table);
    return status;
  }
  *id_table = table;
  *since = TimeFromKey(until);
  return NOERROR;
}

RIVOV_API STATUS DbNoteCount(DBHANDLE db, uint16_t class_mask, uint32_t* count) {
  if (!count) return STATUS_ARGUMENT_INVALID;
  *count = 0;
  std::shared_ptr<DatabaseFile> file;
  if (STATUS status = DatabaseFileOf(db, &file)) return status;
  const STATUS status = file->CountNotes(class_mask, count);
  // Clears whatever a failed count may have left, so `count` is 0 whenever an error is returned.
  if (status) *count = 0;
  return status;
}

RIVOV_API STATUS DbOdsVersionGet(DBHANDLE db, uint16_t* major, uint16_t* minor) {
  std::shared_ptr<DatabaseFile> file;
  if (STATUS status = DatabaseFileOf(db, &file)) return status;
  // The constants are the default; a stored "OdsVersion" replaces both numbers and must hold the
  // major one first.
  uint16_t version[2] = {kOdsMajor, kOdsMinor};
  bool found = false;
  if (STATUS status = StoredValue(*file, "OdsVersion", version, sizeof version, &found)) return status;
  if (major) *major = version[0];
  if (minor) *minor = version[1];
  return NOERROR;
}

RIVOV_API STATUS NSFDbGetMajMinVersion(DBHANDLE db, uint16_t* major, uint16_t* minor, uint16_t* third) {
  // The handle is only checked for validity. The numbers are constants of this build and say
  // nothing about the database; its format version comes from DbOdsVersionGet.
  if (!FindDatabase(db)) return STATUS_INVALID_HANDLE;
  if (major) *major = RIVOV_RELEASE_MAJOR;
  if (minor) *minor = RIVOV_RELEASE_MINOR;
  if (third) *third = RIVOV_RELEASE_THIRD;
  return NOERROR;
}

RIVOV_API STATUS DbBuildVersionGet(DBHANDLE db, uint16_t* build) {
  if (!FindDatabase(db)) return STATUS_INVALID_HANDLE;
  if (build) *build = RIVOV_BUILD_VERSION;
  return NOERROR;
}

RIVOV_API STATUS DbSpaceUsage(DBHANDLE db, uint32_t* allocated, uint32_t* free_units, uint32_t* unit_size) {
  std::shared_ptr<DatabaseFile> file;
  if (STATUS status = DatabaseFileOf(db, &file)) return status;
  // Order of the stored value: allocated, free, unit size. A stored "SpaceUsage" replaces all
  // three together, and only without one is the file itself measured.
  uint32_t usage[3] = {};
  bool found = false;
  if (STATUS status = StoredValue(*file, "SpaceUsage", usage, sizeof usage, &found)) return status;
  if (!found) {
    if (STATUS status = file->PageUsage(&usage[0], &usage[1], &usage[2])) return status;
  }
  if (allocated) *allocated = usage[0];
  if (free_units) *free_units = usage[1];
  if (unit_size) *unit_size = usage[2];
  return NOERROR;
}

RIVOV_API STATUS NSFDbGetUserActivity(DBHANDLE db, uint32_t flags, DBACTIVITY* summary, DHANDLE* entries,
                                      uint16_t* count) {
  std::shared_ptr<DatabaseFile> file;
  if (STATUS status = DatabaseFileOf(db, &file)) return status;
  DBACTIVITY activity{};
  // Both times start as "none", because a zeroed TIMEDATE is not the same as no time. A stored
  // "UserActivity" then overwrites the whole structure.
  TimeConstantSet(TIME_CONSTANT_NONE, &activity.First);
  activity.Last = activity.First;
  bool found = false;
  if (STATUS status = StoredValue(*file, "UserActivity", &activity, sizeof activity, &found)) return status;
  if (summary) *summary = activity;
  if (count) *count = 0;
  // The caller receives a block to free even though `count` is 0; a null `entries` avoids the
  // allocation.
  if (entries) return MemAlloc(MEM_HANDED_TO_CALLER, sizeof(DBACTIVITY), entries);
  return NOERROR;
}

RIVOV_API STATUS NSFDbGetUNKTableSize(DBHANDLE db, uint32_t* size) {
  std::shared_ptr<DatabaseFile> file;
  if (STATUS status = DatabaseFileOf(db, &file)) return status;
  uint32_t value = 0;
  bool found = false;
  if (STATUS status = StoredValue(*file, "UNKTableSize", &value, sizeof value, &found)) return status;
  if (size) *size = value;
  return NOERROR;
}

// The stored form is a 32-bit entry count followed by the REPLHIST_SUMMARY records. The count goes
// to `count`, and the records alone go into a memory block the caller owns.
RIVOV_API STATUS NSFDbGetReplHistorySummary(DBHANDLE db, uint32_t flags, DHANDLE* history, uint32_t* count) {
  if (!history) return STATUS_ARGUMENT_INVALID;
  *history = NULLHANDLE;
  std::shared_ptr<DatabaseFile> file;
  if (STATUS status = DatabaseFileOf(db, &file)) return status;
  std::vector<uint8_t> stored;
  bool found = false;
  if (STATUS status = StoredBlob(*file, "ReplHistory", &stored, &found)) return status;
  uint32_t entries = 0;
  // With fewer than four bytes stored, as when no history was set, the count stays 0 instead of
  // being read from a partial value.
  if (stored.size() >= sizeof entries) std::memcpy(&entries, stored.data(), sizeof entries);
  // Takes everything after the count. With four bytes or fewer both iterators are the end, giving
  // an empty block.
  std::vector<uint8_t> block(stored.size() > sizeof entries ? stored.begin() + sizeof entries : stored.end(),
                             stored.end());
  // The count must be backed by records: a count of 3 with room for only 2 is damage. The product
  // is formed in 64 bits so that a huge count cannot wrap to a small size. Surplus bytes are let
  // through.
  if (block.size() < static_cast<uint64_t>(entries) * sizeof(REPLHIST_SUMMARY)) return STATUS_DB_DAMAGED;
  // An empty history still yields a real handle, so the block gets one byte; `count` tells the
  // caller that it holds no records.
  if (block.empty()) block.resize(1);
  *history = AdoptBlock(std::move(block));
  if (!*history) return STATUS_OUT_OF_MEMORY;
  if (count) *count = entries;
  return NOERROR;
}

RIVOV_API STATUS NSFGetMaxPasswordAccess(DBHANDLE db, uint16_t* level) {
  std::shared_ptr<DatabaseFile> file;
  if (STATUS status = DatabaseFileOf(db, &file)) return status;
  // Without a stored "MaxPasswordAccess" the answer is manager access.
  uint16_t value = ACCESS_MANAGER;
  bool found = false;
  if (STATUS status = StoredValue(*file, "MaxPasswordAccess", &value, sizeof value, &found)) return status;
  if (level) *level = value;
  return NOERROR;
}

RIVOV_API STATUS DbAccessGet(DBHANDLE db, uint16_t* level, uint16_t* flags) {
  std::shared_ptr<DatabaseFile> file;
  if (STATUS status = DatabaseFileOf(db, &file)) return status;
  uint16_t access[2] = {ACCESS_MANAGER, 0};
  bool found = false;
  if (STATUS status = StoredValue(*file, "Access", access, sizeof access, &found)) return status;
  // A stored "Access" pair, level then flags, overrides the access control list. The list is
  // evaluated only when no pair was set.
  if (!found) {
    if (STATUS status = AccessFromAcl(db, &access[0], &access[1])) return status;
  }
  if (level) *level = access[0];
  if (flags) *flags = access[1];
  return NOERROR;
}

RIVOV_API STATUS DbUserNameGet(DBHANDLE db, char* name, uint16_t size) {
  // The name is the one UserNameGet supplies and does not depend on the database; the handle
  // merely has to be valid.
  if (!FindDatabase(db)) return STATUS_INVALID_HANDLE;
  char user[256] = {};
  UserNameGet(user, sizeof user);
  CopyTextOut(user, name, size);
  return NOERROR;
}

// Sets the values that the getters above read back, under the same prefix and key. The bytes must
// match the layout the getter expects, such as three 32-bit numbers for "SpaceUsage". Length is
// not checked against the key here, so a value that is too short shows up only when read, as
// STATUS_DB_DAMAGED.
RIVOV_API STATUS RivovTestDbStoredValueSet(DBHANDLE db, const char* key, const void* value, uint32_t length) {
  if (!key || (length && !value)) return STATUS_ARGUMENT_INVALID;
  std::shared_ptr<DatabaseFile> file;
  if (STATUS status = DatabaseFileOf(db, &file)) return status;
  std::string name = std::string(kStoredPrefix) + key;
  return file->SetBlob(name.c_str(), std::span(static_cast<const uint8_t*>(value), length));
}

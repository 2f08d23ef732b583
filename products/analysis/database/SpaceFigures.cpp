// Modification times and space figures: allocated and free space in bytes (64-bit, so a
// database above 4 GB is not wrapped), the share in use, and the field-name table's size
// against what the table can hold.
#include "core/items/ItemInstances.h"
#include "database/DatabaseDocument.h"
#include "database/OptionalDbCalls.h"
#include "rivov/item.h"

namespace {

// What a field-name table holds: the larger size with "7" (MoreFields) in the icon flags.
constexpr double UNK_TABLE_CAPACITY = 65551;
constexpr double UNK_TABLE_CAPACITY_MORE_FIELDS = 332387;
constexpr char MORE_FIELDS_FLAG = '7';

constexpr const char* kTimeItems[] = {"fdbpDataModified", "fdbpNonDataModified"};
constexpr const char* kSpaceItems[] = {"fdbpSpaceAllocated", "fdbpSpaceFree", "ddbpSpacePC"};
constexpr const char* kUnkItems[] = {"fdbpUNKSize", "ddbpUNKPC"};

template <size_t N>
void DeleteAll(NOTEHANDLE note, const char* const (&items)[N]) {
  for (const char* item : items) DeleteItemAll(note, item);
}

void WriteSpace(NOTEHANDLE note, DBHANDLE db) {
  uint32_t allocated = 0, free = 0, unitSize = 0;
  if (DbSpaceUsage(db, &allocated, &free, &unitSize) != NOERROR) return DeleteAll(note, kSpaceItems);
  const uint64_t units = static_cast<uint64_t>(allocated) + free;
  ItemSetNumber(note, "fdbpSpaceAllocated", static_cast<double>(static_cast<uint64_t>(allocated) * unitSize));
  ItemSetNumber(note, "fdbpSpaceFree", static_cast<double>(static_cast<uint64_t>(free) * unitSize));
  ItemSetNumber(note, "ddbpSpacePC", units ? static_cast<double>(allocated) / static_cast<double>(units) : 0);
}

}  // namespace

void CDatabaseDocument::WriteTimesAndSpace() {
  TIMEDATE data{}, design{};
  if (DbModifiedTimes(m_db, &data, &design) == NOERROR) {
    ItemSetTime(m_note, kTimeItems[0], &data);
    ItemSetTime(m_note, kTimeItems[1], &design);
  } else {
    DeleteAll(m_note, kTimeItems);
  }
  WriteSpace(m_note, m_db);
  uint32_t unkSize = 0;
  if (DbGetUnkTableSizeCompat(m_db, &unkSize) != 0) return DeleteAll(m_note, kUnkItems);
  ItemSetNumber(m_note, "fdbpUNKSize", unkSize);
  const double capacity = IconFlag(MORE_FIELDS_FLAG) ? UNK_TABLE_CAPACITY_MORE_FIELDS : UNK_TABLE_CAPACITY;
  ItemSetNumber(m_note, "ddbpUNKPC", unkSize / capacity);
}

// Note-id tables: ordered sets behind id-table handles. A scan resumes after the last id
// it returned, so inserts and deletes during a walk never invalidate it.
#include "rivov/idtable.h"

#include <mutex>
#include <set>

#include "handles/handle_table.h"
#include "rivov/status.h"

namespace {

struct IdTable {
  std::mutex lock;
  std::set<NOTEID> ids;
  NOTEID last_scanned = 0;
};

rivov::HandleTable<IdTable>& Tables() {
  static rivov::HandleTable<IdTable> tables(rivov::HandleKind::kIdTable);
  return tables;
}

// Runs `action` on the locked table of `handle`; 4240 for a handle that is not a table.
template <class Action>
STATUS WithTable(DHANDLE handle, Action action) {
  auto table = Tables().Lock(handle);
  if (!table) return STATUS_INVALID_HANDLE;
  action(*table);
  return NOERROR;
}

void SetFlag(int* flag, bool value) {
  if (flag) *flag = value ? 1 : 0;
}

}  // namespace

RIVOV_API STATUS IdTableCreate(uint16_t alignment, DHANDLE* out) {
  if (!out) return STATUS_ARGUMENT_INVALID;
  *out = Tables().Add(std::make_shared<IdTable>());
  return *out ? NOERROR : STATUS_OUT_OF_MEMORY;
}

RIVOV_API STATUS IdTableDestroy(DHANDLE table) {
  return Tables().Remove(table) ? NOERROR : STATUS_INVALID_HANDLE;
}

RIVOV_API STATUS IdTableInsert(DHANDLE handle, NOTEID id, int* changed) {
  SetFlag(changed, false);
  return WithTable(handle, [&](IdTable& t) { SetFlag(changed, t.ids.insert(id).second); });
}

RIVOV_API STATUS IdTableDelete(DHANDLE handle, NOTEID id, int* changed) {
  SetFlag(changed, false);
  return WithTable(handle, [&](IdTable& t) { SetFlag(changed, t.ids.erase(id) > 0); });
}

RIVOV_API int IdTableContains(DHANDLE handle, NOTEID id) {
  bool found = false;
  WithTable(handle, [&](IdTable& t) { found = t.ids.count(id) > 0; });
  return found ? 1 : 0;
}

RIVOV_API uint32_t IdTableCount(DHANDLE handle) {
  size_t count = 0;
  WithTable(handle, [&](IdTable& t) { count = t.ids.size(); });
  return static_cast<uint32_t>(count);
}

RIVOV_API STATUS IdTableClear(DHANDLE handle) {
  return WithTable(handle, [](IdTable& t) { t.ids.clear(); });
}

RIVOV_API int IdTableScan(DHANDLE handle, int first, NOTEID* id) {
  bool more = false;
  WithTable(handle, [&](IdTable& t) {
    auto next = first ? t.ids.begin() : t.ids.upper_bound(t.last_scanned);
    more = next != t.ids.end();
    if (more) t.last_scanned = *next;
    if (more && id) *id = *next;
  });
  return more ? 1 : 0;
}

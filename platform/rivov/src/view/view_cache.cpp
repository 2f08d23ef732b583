// The process-wide cache of view indexes, keyed by the databases' paths and the view.
#include "view/view_cache.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "rivov/db.h"
#include "rivov/time.h"
#include "view/recent_map.h"

namespace rivov::view {

namespace {

struct Stamp {
  TIMEDATE times[3]{};
  bool operator==(const Stamp& other) const { return std::memcmp(times, other.times, sizeof times) == 0; }
};

// Only the data changed: the design of both databases is as it was.
bool OnlyDataChanged(const Stamp& before, const Stamp& now) {
  return std::memcmp(&before.times[1], &now.times[1], 2 * sizeof(TIMEDATE)) == 0;
}

struct Cached {
  Stamp stamp;
  std::shared_ptr<ViewIndex> index;
  TIMEDATE until{};  // the data database's time its notes were read at
  uint64_t last_use = 0;
};

// Indexes kept for reuse; the least recently used goes first. Open collections keep
// their own index alive regardless.
constexpr size_t kCacheLimit = 16;
uint64_t g_uses = 0;

std::mutex g_lock;
std::map<std::string, Cached>& Cache() {
  static std::map<std::string, Cached> cache;
  return cache;
}

STATUS KeyAndStamp(DBHANDLE view_db, DBHANDLE data_db, NOTEID view_id, std::string* key, Stamp* stamp) {
  char view_path[DB_PATH_SIZE] = "", data_path[DB_PATH_SIZE] = "";
  STATUS status = DbPathGet(view_db, nullptr, view_path);
  if (status == NOERROR) status = DbPathGet(data_db, nullptr, data_path);
  if (status == NOERROR) status = DbModifiedTimes(data_db, &stamp->times[0], &stamp->times[1]);
  // A view over its own database (the usual case) reads the times once.
  if (view_db == data_db)
    stamp->times[2] = stamp->times[1];
  else if (status == NOERROR)
    status = DbModifiedTimes(view_db, nullptr, &stamp->times[2]);
  *key = std::string(view_path) + '\n' + data_path + '\n' + std::to_string(view_id);
  return status;
}

// A note saved in the hundredth the search ended in may not have been seen: the next
// update starts one hundredth before.
TIMEDATE SearchAgainFrom(TIMEDATE until) {
  if (until.Innards[0] > 0) {
    --until.Innards[0];
  } else if (until.Innards[1] > 0) {
    until.Innards[0] = TIME_HUNDREDTHS_PER_DAY - 1;
    --until.Innards[1];
  }
  return until;
}

// Keeps an index for reuse, dropping the least recently used beyond the limit.
void Keep(const std::string& key, Cached cached) {
  std::lock_guard guard(g_lock);
  KeepRecent(Cache(), key, std::move(cached), kCacheLimit, &g_uses);
}

// The cached index when it is current; else, when only the data changed, the entry taken
// out of the cache to be brought up to date (its index is then the only `taken` holds).
bool FindCurrent(const std::string& key, const Stamp& stamp, std::shared_ptr<const ViewIndex>* index, Cached* taken) {
  std::lock_guard guard(g_lock);
  auto it = Cache().find(key);
  if (it == Cache().end()) return false;
  if (it->second.stamp == stamp) {
    it->second.last_use = ++g_uses;
    *index = it->second.index;
    return true;
  }
  if (OnlyDataChanged(it->second.stamp, stamp)) *taken = std::move(it->second);
  Cache().erase(it);
  return false;
}

// Takes the notes changed since into an index taken out of the cache: in place when
// nobody else holds it, else in a copy. Runs without the lock, as the formulas of a view
// may look up other views.
bool Update(DBHANDLE data_db, Cached* taken) {
  if (taken->index.use_count() > 1) taken->index = std::make_shared<ViewIndex>(*taken->index);
  bool updated = false;
  TIMEDATE until{};
  const STATUS status = UpdateViewIndex(data_db, SearchAgainFrom(taken->until), taken->index.get(), &updated, &until);
  taken->until = until;
  return status == NOERROR && updated;
}

}  // namespace

STATUS AcquireIndex(DBHANDLE view_db, DBHANDLE data_db, NOTEID view_id, bool rebuild,
                    std::shared_ptr<const ViewIndex>* index) {
  std::string key;
  Stamp stamp;
  STATUS status = KeyAndStamp(view_db, data_db, view_id, &key, &stamp);
  if (status != NOERROR) return status;
  Cached taken;
  if (!rebuild && FindCurrent(key, stamp, index, &taken)) return NOERROR;
  if (taken.index && Update(data_db, &taken)) {
    taken.stamp = stamp;
    *index = taken.index;
    Keep(key, std::move(taken));
    return NOERROR;
  }
  // Built outside the lock: a view over many notes takes a while.
  std::shared_ptr<ViewIndex> built;
  TIMEDATE until{};
  status = BuildViewIndex(view_db, data_db, view_id, &built, &until);
  if (status != NOERROR) return status;
  *index = built;
  Keep(key, Cached{stamp, built, until, 0});
  return NOERROR;
}

}  // namespace rivov::view

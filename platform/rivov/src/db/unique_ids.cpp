#include "db/unique_ids.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <random>

#include "db/database.h"
#include "store/time_key.h"

namespace rivov {

namespace {

uint32_t RandomWord() {
  static std::mutex lock;
  static std::mt19937 generator{std::random_device{}()};
  std::lock_guard guard(lock);
  return static_cast<uint32_t>(generator());
}

// The current time, moved on by one hundredth when it would repeat.
TIMEDATE UniqueNow() {
  static std::atomic<int64_t> last{0};
  int64_t now = NowKey();
  int64_t previous = last.load();
  int64_t next;
  do {
    next = std::max(now, previous + 1);
  } while (!last.compare_exchange_weak(previous, next));
  return TimeFromKey(next);
}

}  // namespace

DBID NewDbId() {
  DBID id = UniqueNow();
  id.Innards[0] ^= RandomWord();
  return id;
}

ORIGINATORID NewOid(const DBID& db_id) {
  ORIGINATORID oid{};
  oid.File.Innards[0] = RandomWord();
  oid.File.Innards[1] = db_id.Innards[1];
  oid.Note = UniqueNow();
  return oid;
}

}  // namespace rivov

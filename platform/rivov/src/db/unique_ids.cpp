/*
 * Makes ids by combining the current time with a random word, drawn under a lock because all
 * threads share one generator; a note's id also carries one word of its database's id.
 */
#include "db/unique_ids.h"

#include <mutex>
#include <random>

#include "time/time_now.h"

namespace rivov {

namespace {

uint32_t RandomWord() {
  static std::mutex lock;
  static std::mt19937 generator{std::random_device{}()};
  std::lock_guard guard(lock);
  return static_cast<uint32_t>(generator());
}

}  // namespace

DBID NewDbId() {
  DBID id = Now();
  id.Innards[0] ^= RandomWord();
  return id;
}

ORIGINATORID NewOid(const DBID& db_id) {
  ORIGINATORID oid{};
  oid.File.Innards[0] = RandomWord();
  oid.File.Innards[1] = db_id.Innards[1];
  oid.Note = Now();
  return oid;
}

}  // namespace rivov

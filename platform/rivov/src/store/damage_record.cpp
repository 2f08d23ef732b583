/*
 * Holds one damage place per thread: a new record overwrites the last, and a query hands it out
 * once, so asking again answers 0 until more damage is recorded.
 */
#include "store/damage_record.h"

#include "rivov/db.h"
#include "runtime/text_out.h"
#include "text/path_text.h"

namespace rivov {
namespace {

struct DamagePlace {
  bool found = false;
  std::string path;
  NOTEID note = 0;
  std::string part;
};

thread_local DamagePlace last_damage;

}  // namespace

void RecordDamage(const std::string& path, NOTEID note, const std::string& part) {
  last_damage = {true, path, note, part};
}

}  // namespace rivov

RIVOV_API int DbDamageWhereExt(char* path, uint16_t path_size, NOTEID* note, char* part, uint16_t part_size) {
  using namespace rivov;
  DamagePlace place = std::move(last_damage);
  // Moving copies the found flag without clearing it, so this reset is what makes the next query
  // answer 0.
  last_damage = {};
  if (!place.found) return 0;
  CopyTextOut(PlatformPath(place.path), path, path_size);
  if (note) *note = place.note;
  CopyTextOut(place.part, part, part_size);
  return 1;
}

RIVOV_API int DbDamageWhere(char* path, uint16_t size, NOTEID* note) {
  return DbDamageWhereExt(path, size, note, nullptr, 0);
}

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
};

thread_local DamagePlace last_damage;

}  // namespace

void RecordDamage(const std::string& path, NOTEID note) { last_damage = {true, path, note}; }

}  // namespace rivov

RIVOV_API int DbDamageWhere(char* path, uint16_t size, NOTEID* note) {
  using namespace rivov;
  DamagePlace place = std::move(last_damage);
  last_damage = {};
  if (!place.found) return 0;
  CopyTextOut(PlatformPath(place.path), path, size);
  if (note) *note = place.note;
  return 1;
}

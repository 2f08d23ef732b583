/*
 * Keeps one process-wide map, guarded by a mutex, from file path and note id to weak pointers to
 * changed notes. KeepHookedVersion adds to it; FindHookedVersion looks for a live version with the
 * stored note's originator id. Since the map owns no version, an entry expires when the last
 * outside owner lets go.
 */
#include "note/hooked_versions.h"

#include <cstring>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace rivov {
namespace {

using Key = std::pair<std::string, NOTEID>;

struct Versions {
  std::mutex lock;
  std::map<Key, std::vector<std::weak_ptr<const StoredNote>>> held;
};

Versions& TheVersions() {
  static auto* versions = new Versions;
  return *versions;
}

bool SameOid(const ORIGINATORID& a, const ORIGINATORID& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

std::shared_ptr<const StoredNote> FindHookedVersion(const std::string& path, NOTEID id,
                                                    const StoredNoteHeader& stored) {
  Versions& versions = TheVersions();
  std::lock_guard guard(versions.lock);
  auto it = versions.held.find({path, id});
  if (it == versions.held.end()) return nullptr;
  std::shared_ptr<const StoredNote> found;
  // One pass drops expired entries and picks the first match; `found` is a strong pointer, so the
  // version outlives the lock.
  std::erase_if(it->second, [&](const std::weak_ptr<const StoredNote>& held) {
    auto version = held.lock();
    if (!version) return true;
    if (!found && SameOid(version->header.oid, stored.oid)) found = version;
    return false;
  });
  if (it->second.empty()) versions.held.erase(it);
  return found;
}

// The caller must keep its own strong pointer, as OpenNoteForCaller does in `hooked_version`.
void KeepHookedVersion(const std::string& path, NOTEID id, std::shared_ptr<const StoredNote> version) {
  Versions& versions = TheVersions();
  std::lock_guard guard(versions.lock);
  versions.held[{path, id}].push_back(version);
}

// Items are compared by position, so reordering alone counts as a change; the modified time is not
// compared.
bool SameVersion(const StoredNote& a, const StoredNote& b) {
  if (!SameOid(a.header.oid, b.header.oid) || a.header.note_class != b.header.note_class ||
      a.header.flags != b.header.flags || a.items.size() != b.items.size())
    return false;
  for (size_t i = 0; i < a.items.size(); ++i) {
    const StoredItem& x = a.items[i];
    const StoredItem& y = b.items[i];
    if (x.name != y.name || x.flags != y.flags || x.value != y.value) return false;
  }
  return true;
}

}  // namespace rivov

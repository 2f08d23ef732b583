// The process's caches keyed by database path keep a bounded number of entries: the one
// used least recently goes first. An entry type carries its own `last_use` stamp.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace rivov::view {

// Keeps `entry` under `key`, stamped with the next use, and drops the least recently used
// entry beyond `limit`. The caller holds the cache's lock.
template <class Entry>
void KeepRecent(std::map<std::string, Entry>& cache, const std::string& key, Entry entry, size_t limit,
                uint64_t* uses) {
  entry.last_use = ++*uses;
  cache[key] = std::move(entry);
  if (cache.size() <= limit) return;
  auto oldest = cache.begin();
  for (auto it = cache.begin(); it != cache.end(); ++it)
    if (it->second.last_use < oldest->second.last_use) oldest = it;
  cache.erase(oldest);
}

}  // namespace rivov::view

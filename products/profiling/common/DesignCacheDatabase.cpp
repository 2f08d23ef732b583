#include "common/DesignCacheDatabase.h"

#include <cstring>

namespace {

// Names the platform gives its design caches.
constexpr const char* DESIGN_CACHE_DATABASES[] = {"cache.dsk", "cache.ndk"};

}  // namespace

bool IsDesignCacheDatabase(const char* path) {
  for (const char* cache : DESIGN_CACHE_DATABASES)
    if (std::strcmp(path, cache) == 0) return true;
  return false;
}

// The link-target cache: a map ordered by the platform's case-insensitive comparison.
#include "core/cache/KRVCache.h"

#include <cstring>
#include <new>

#include "core/string/LmbcsText.h"

CKRVCache& CKRVCache::Shared() {
  static CKRVCache cache;
  return cache;
}

bool CKRVCache::Find(const char* key, void* record) const {
  const auto entry = m_entries.find(CKRVString(key));
  if (entry == m_entries.end()) return false;
  std::memcpy(record, entry->second.data(), LINK_TARGET_RECORD_SIZE);
  return true;
}

void CKRVCache::Put(const char* key, const void* record) {
  try {
    Record& stored = m_entries[CKRVString(key)];
    std::memcpy(stored.data(), record, LINK_TARGET_RECORD_SIZE);
  } catch (const std::bad_alloc&) {
    // The key stays uncached: the next link into its database reads the record again.
  }
}

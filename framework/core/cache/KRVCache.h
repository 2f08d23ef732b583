// CKRVCache: per database, what a doclink needs about its target (replica id, title, default
// view), kept for the life of the module so that many links into one database read it once.
// The cache holds each record as opaque bytes; it has no lock (one thread at a time).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>

#include "core/string/KRVString.h"
#include "core/string/NoCaseLess.h"

// Bytes of one cached record; the rich-text writer's link-target record has this size.
constexpr size_t LINK_TARGET_RECORD_SIZE = 152;

class CKRVCache {
 public:
  // The module's one cache, made on first use and kept until the module is unloaded.
  static CKRVCache& Shared();

  CKRVCache() = default;
  virtual ~CKRVCache() = default;
  CKRVCache(const CKRVCache&) = delete;
  CKRVCache& operator=(const CKRVCache&) = delete;

  // Keys compare without regard to case. Find copies the record stored under the key into
  // `record` and answers true, or answers false. Put stores a copy of the record, replacing
  // the entry of an equal key; when memory runs out the key stays uncached.
  bool Find(const char* key, void* record) const;
  void Put(const char* key, const void* record);
  size_t GetCount() const { return m_entries.size(); }

 private:
  using Record = std::array<uint8_t, LINK_TARGET_RECORD_SIZE>;
  std::map<CKRVString, Record, CKRVStringNoCaseLess> m_entries;
};

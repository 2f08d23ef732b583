// Option sets written as keyword lists: tables that name a flag character, an option bit or
// a stored value, and the lists or words they give, in table order.
#pragma once
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "core/string/KRVString.h"

struct FlagKeyword {
  char flag;
  const char* keyword;
};
struct BitKeyword {
  uint32_t bit;
  const char* keyword;
};
struct ValueKeyword {
  uint32_t value;
  const char* keyword;
};

// Appends the keyword of every entry whose character `flags` holds.
inline void AddFlagKeywords(const char* flags, std::span<const FlagKeyword> table, std::vector<CKRVString>* out) {
  for (const FlagKeyword& entry : table)
    if (std::strchr(flags, entry.flag)) out->emplace_back(entry.keyword);
}
// Appends the keyword of every entry whose bit `bits` holds.
inline void AddBitKeywords(uint32_t bits, std::span<const BitKeyword> table, std::vector<CKRVString>* out) {
  for (const BitKeyword& entry : table)
    if (bits & entry.bit) out->emplace_back(entry.keyword);
}
// The keyword of the first entry whose bit `bits` holds; `otherwise` when none does.
inline const char* FirstBitKeyword(uint32_t bits, std::span<const BitKeyword> table, const char* otherwise) {
  for (const BitKeyword& entry : table)
    if (bits & entry.bit) return entry.keyword;
  return otherwise;
}
// The keyword of the entry for `value`; `otherwise` (may be null) when the table has none.
inline const char* ValueKeywordOf(uint32_t value, std::span<const ValueKeyword> table, const char* otherwise) {
  for (const ValueKeyword& entry : table)
    if (entry.value == value) return entry.keyword;
  return otherwise;
}
